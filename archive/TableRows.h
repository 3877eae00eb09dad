#pragma once

#include "archive/SqliteCell.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QSqlError>
#include <QStringList>

#include <functional>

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

// DATA of a stored row: SQLite's text (null when empty), or a server's value as text
// (`text`) or as a date (`date`).
struct StoredDate
{
    const char *text = nullptr;
    qsizetype length = 0;
    QDate date;
};

// Why the database refused to read a table: SQLite's message, or the server's error.
struct RowsRefusal
{
    bool refused = false;
    QString sqliteReason;
    QSqlError serverError;
};

// The one reading of a wheel table's rows, for every caller: `sql` selects ANNO, CONCORSO,
// E1..E5, then DATA when `withDate`, then SQLite's rowid when `withRowid`; `row` receives each
// row's cells (the number, kEmptyCell or kNotWholeNumber), its DATA and its rowid (0 on a
// server), in the order the statement gives them.
RowsRefusal readStoredRows(const QSqlDatabase &db, const QString &sql, bool withDate, bool withRowid,
                           const std::function<void(const std::array<int, 7> &cells, const StoredDate &date,
                                                    qint64 rowid)> &row);

// "bari" .. "venezia", "nazionale".
QString wheelTableName(int wheel);

} // namespace quintavio
