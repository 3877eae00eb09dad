#pragma once

#include "archive/SqliteCell.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace quintavio {

// One row of a wheel table as read: ANNO, CONCORSO, E1..E5 as cells (the number,
// kEmptyCell or kNotWholeNumber) and its DATA.
struct TableRow
{
    std::array<int, 7> cells{};
    QDate date;       // DATA read as YYYY-MM-DD (a time after the day is ignored)
    QString badDate;  // DATA as stored when it is not empty and not written YYYY-MM-DD
};

// A wheel table of an open archive read whole, in the order the program shows its rows:
// stored order in SQLite, by ANNO and CONCORSO on a server.
struct TableRows
{
    QString name;                // as the program's queries write it: "bari" .. "nazionale"
    bool exists = false;
    QStringList missingColumns;  // of ANNO, CONCORSO, E1..E5; the rows are not read then
    bool hasDates = false;       // the column DATA exists
    std::vector<TableRow> rows;

    bool readable() const { return exists && missingColumns.isEmpty(); }
};

// The table of wheel 0..9, or of the national wheel (wheelCount), with the table list of
// the database (db.tables(), read once by the caller inside its transaction). Throws
// ArchiveError when the database refuses the read (the locked-archive message for a lock).
TableRows readTableRows(const QSqlDatabase &db, const QStringList &tables, int wheel);

// "bari" .. "venezia", "nazionale".
QString wheelTableName(int wheel);

} // namespace quintavio
