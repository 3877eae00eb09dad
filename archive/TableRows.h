#pragma once

#include "archive/Alias.h"
#include "archive/SqliteCell.h"
#include "common/DrawRules.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace quintavio {

// One row of a wheel table as stored: ANNO, CONCORSO, E1..E5 and DATA. The statistics, the
// check, the fingerprint and the import all read the rows in this form, and the import
// writes them in it.
struct TableRow
{
    // ANNO, CONCORSO, E1..E5: each the number, kEmptyCell or kNotWholeNumber.
    using Cells = std::array<int, 7>;

    Cells cells{};
    QDate date; // DATA read as YYYY-MM-DD (anything after the day, such as a time, is ignored)
    // DATA as stored when it is anything but a date written YYYY-MM-DD and nothing more (a
    // time after the day, or no date at all); empty otherwise.
    QString irregularDate;
    qint64 rowid = 0; // SQLite's rowid, when asked for; 0 otherwise and on a server

    // DATA as stored when it is not empty and holds no date written YYYY-MM-DD.
    QString badDate() const { return date.isValid() ? QString() : irregularDate; }
    // True when both rows hold the same ANNO, CONCORSO, numbers and DATA, wherever they are.
    bool sameContent(const TableRow &other) const
    {
        return cells == other.cells && date == other.date && irregularDate == other.irregularDate;
    }
};

// A wheel table of an open archive read whole, in the order the program shows its rows:
// stored order in SQLite, by ANNO and CONCORSO on a server.
// E1..E5 of a row's cells, kEmptyCell and kNotWholeNumber as they are: for checkFive.
inline Five fiveOfRow(const TableRow::Cells &cells)
{
    return {cells[2], cells[3], cells[4], cells[5], cells[6]};
}

struct TableRows
{
    QString name;                // as the program's queries write it: "bari" .. "nazionale"
    bool exists = false;
    QStringList missingColumns;  // of ANNO, CONCORSO, E1..E5; the rows are not read then
    bool hasDates = false;       // the column DATA exists
    std::vector<TableRow> rows;

    bool readable() const { return exists && missingColumns.isEmpty(); }
};

// Whether the rows are read with their rowids (SQLite only: a server has none).
enum class TableRowids { Omitted, Included };

// The database refused a table's rows. The message is the reading's own: the
// locked-archive message for a lock that another program holds, otherwise the table and
// the database's reason. The import tells the refusal in its words, `detailedMessage`:
// the table and SQLite's reason, or the server's error with the driver's description.
class TableReadRefused : public ArchiveError
{
public:
    TableReadRefused(const QString &message, const QString &detailedMessage)
        : ArchiveError(message)
        , detailedMessage(detailedMessage)
    {
    }
    QString detailedMessage;
};

// The table of wheel 0..9, or of the national wheel (nationalWheelIndex), as the program's queries
// write it: "bari" .. "venezia", "nazionale".
QString wheelTableName(int wheel);
// The table's name as the database keeps it among `tables` (servers may fold the case),
// empty when it is missing.
QString storedTableName(const QStringList &tables, const QString &wanted);
// The columns ANNO, CONCORSO, E1..E5 that a table's record lacks (empty when it has them all).
QStringList missingDrawColumns(const QSqlRecord &record);

// The one reading of a wheel table's rows, for every caller: the table of wheel 0..9, or
// of the national wheel (nationalWheelIndex), with the table list of the database (db.tables(),
// read once by the caller inside its transaction). Throws TableReadRefused when the
// database refuses the read.
TableRows readTableRows(const QSqlDatabase &db, const QStringList &tables, int wheel,
                        TableRowids rowids = TableRowids::Omitted);

} // namespace quintavio
