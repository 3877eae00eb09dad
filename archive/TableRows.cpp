/*
 * Loads a whole wheel table into memory, from SQLite or from a server, in one common form.
 * readTableRows() finds the table's stored name, checks its columns and builds the select;
 * readStoredRows() runs it, through SQLite's own interface or through a Qt query, and hands each
 * row to a callback that appends it. Both paths rely on the same column positions: the seven draw
 * columns first, then DATA when present, then the rowid when asked for. A missing table or column
 * is reported in the result, a refused read by an exception.
 */
#include "archive/TableRows.h"

#include "archive/Alias.h"
#include "archive/DatabaseReason.h"
#include "archive/LockedArchive.h"
#include "archive/SqliteHandle.h"
#include "archive/TableNames.h"
#include "common/WheelNames.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

#include <functional>

namespace quintavio {

namespace {

// DATA of a stored row: SQLite's text (null when empty), or a server's value as text
// (`text`) or as a date (`date`).
struct StoredDate
{
    // Borrowed, not owned: the bytes belong to the statement's current row or to a local buffer,
    // so they must be used before the next row is read.
    const char *text = nullptr;
    qsizetype length = 0;
    QDate date;
};

// Why the database refused to read a table: SQLite's message, or the server's error.
struct RowsRefusal
{
    // Needed beside the two reasons because only the one for the path taken is filled in.
    bool refused = false;
    QString sqliteReason;
    QSqlError serverError;
};

// ANNO, CONCORSO, E1..E5.
QStringList drawColumns()
{
    QStringList columns{latin1Text(yearColumn), latin1Text(drawColumn)};
    for (std::string_view column : numberColumns)
        columns << latin1Text(column);
    return columns;
}

// "YYYY-MM-DD" (anything after the day, such as a time, is ignored).
QDate parseIsoDate(const char *text, qsizetype length)
{
    // Ten characters are the least that hold a full date, so the fixed positions read below are
    // within the text.
    if (!text || length < 10 || text[4] != '-' || text[7] != '-')
        return {};
    int v[3] = {0, 0, 0};
    // In "2001-03-07" the year starts at 0, the month at 5 and the day at 8.
    const int starts[3] = {0, 5, 8};
    const int lengths[3] = {4, 2, 2};
    for (int part = 0; part < 3; ++part) {
        for (int i = 0; i < lengths[part]; ++i) {
            const char c = text[starts[part] + i];
            if (c < '0' || c > '9')
                return {};
            v[part] = v[part] * 10 + (c - '0');
        }
    }
    // Digits that form no real day, such as 2001-02-30, give an invalid QDate, which callers test
    // for.
    return QDate(v[0], v[1], v[2]);
}

// Keeps the original text whenever it is not exactly a valid ten-character date. "2001-03-07
// 20:00" yields both the date and the irregular text; "unknown" yields only the text; empty text
// yields neither.
void setDate(TableRow &row, const char *text, qsizetype length)
{
    row.date = parseIsoDate(text, length);
    if (length > 0 && (length != 10 || !row.date.isValid()))
        row.irregularDate = QString::fromUtf8(text, length);
}

// Throws with two wordings: a message for the user, replaced by the locked archive's own when the
// reason is a lock, and a detailed one that keeps the table name and reason in either case.
[[noreturn]] void readRefused(const QString &table, const QString &reason, const QString &detailedReason)
{
    const QString detailed = QStringLiteral("Cannot read the table %1: %2").arg(table, detailedReason);
    if (isLockReason(reason))
        throw TableReadRefused(lockedArchiveMessage(reason), detailed);
    throw TableReadRefused(QStringLiteral("Cannot read the table %1: %2").arg(table, reason), detailed);
}

// A table's row as the program keeps it, from the row as stored.
void addRow(TableRows &table, const TableRow::Cells &cells, const StoredDate &stored, qint64 rowid)
{
    TableRow row;
    row.cells = cells;
    row.rowid = rowid;
    // A value the server already typed as a date needs no parsing and leaves no irregular text.
    if (stored.date.isValid())
        row.date = stored.date;
    else if (stored.text)
        setDate(row, stored.text, stored.length);
    table.rows.push_back(row);
}

// Runs `sql`, which selects ANNO, CONCORSO, E1..E5, then DATA when `withDate`, then SQLite's
// rowid when `withRowid`; `row` receives each row's cells (the number, kEmptyCell or
// kNotWholeNumber), its DATA and its rowid (0 on a server), in the order the statement
// gives them.
RowsRefusal readStoredRows(const QSqlDatabase &db, const QString &sql, bool withDate, bool withRowid,
                           const std::function<void(const TableRow::Cells &cells, const StoredDate &date,
                                                    qint64 rowid)> &row)
{
    RowsRefusal refusal;
    TableRow::Cells cells{};
    if (sqlite3 *handle = SqliteHandle::of(db)) {
        sqlite3_stmt *statement = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        int status = sqlite3_prepare_v2(handle, utf8.constData(), int(utf8.size()), &statement, nullptr);
        if (status == SQLITE_OK)
            status = sqlite3_step(statement);
        // Columns 0 to 6 are the draw and DATA takes 7 when selected, so the rowid is at 8 with it
        // and at 7 without.
        const int rowidColumn = withDate ? 8 : 7;
        for (; status == SQLITE_ROW; status = sqlite3_step(statement)) {
            for (int i = 0; i < 7; ++i)
                cells[std::size_t(i)] = sqliteCell(statement, i);
            StoredDate date;
            // A null DATA leaves the text pointer null, which addRow() takes as no date at all.
            if (withDate && sqlite3_column_type(statement, 7) != SQLITE_NULL) {
                date.text = reinterpret_cast<const char *>(sqlite3_column_text(statement, 7));
                date.length = sqlite3_column_bytes(statement, 7);
            }
            row(cells, date, withRowid ? sqlite3_column_int64(statement, rowidColumn) : 0);
        }
        // Also reached when the prepare failed; the statement is then null and finalizing it does
        // nothing.
        sqlite3_finalize(statement);
        // Any status but SQLITE_DONE means the rows stopped early, even if some were already
        // handed over.
        if (status != SQLITE_DONE) {
            refusal.refused = true;
            refusal.sqliteReason = QString::fromUtf8(sqlite3_errmsg(handle));
        }
        return refusal;
    }
    QSqlQuery query(db);
    // Rows are read once in order, so the driver need not cache those already passed.
    query.setForwardOnly(true);
    if (!query.exec(sql)) {
        refusal.refused = true;
        refusal.serverError = query.lastError();
        return refusal;
    }
    while (query.next()) {
        for (int i = 0; i < 7; ++i) {
            const QVariant value = query.value(i);
            bool ok = false;
            const int n = value.toInt(&ok);
            // Null is tested first, so that an empty cell is not taken for the number 0.
            cells[std::size_t(i)] = value.isNull() ? kEmptyCell : ok ? n : kNotWholeNumber;
        }
        StoredDate date;
        // Declared outside the block below because the date points into it until the callback
        // returns.
        QByteArray text;
        if (withDate) {
            const QVariant value = query.value(7);
            if (value.isNull()) {
            } else if (value.metaType().id() == QMetaType::QDate || value.metaType().id() == QMetaType::QDateTime) {
                date.date = value.toDate();
            } else {
                text = value.toString().toUtf8();
                date.text = text.constData();
                date.length = text.size();
            }
        }
        row(cells, date, 0);
    }
    // next() returns false both at the end and on an error, so the two are told apart here.
    if (query.lastError().isValid()) {
        refusal.refused = true;
        refusal.serverError = query.lastError();
    }
    return refusal;
}

} // namespace

// The wheel must be the national index or a valid index into wheelTables; no range check is made.
QString wheelTableName(int wheel)
{
    return latin1Text(wheel == nationalWheelIndex ? nationalWheelTable : wheelTables[std::size_t(wheel)]);
}

// An exact match wins wherever it stands in the list; otherwise the last name differing only in
// case is returned, or an empty string when there is none. With "BARI" and "bari" stored, "bari"
// gives "bari".
QString storedTableName(const QStringList &tables, const QString &wanted)
{
    QString found;
    for (const QString &table : tables) {
        if (table == wanted)
            return table;
        if (table.compare(wanted, Qt::CaseInsensitive) == 0)
            found = table;
    }
    return found;
}

QStringList missingDrawColumns(const QSqlRecord &record)
{
    QStringList missing;
    for (const QString &column : drawColumns()) {
        if (record.indexOf(column) < 0)
            missing << column;
    }
    return missing;
}

TableRows readTableRows(const QSqlDatabase &db, const QStringList &tables, int wheel, TableRowids rowids)
{
    TableRows table;
    table.name = wheelTableName(wheel);
    const QString stored = storedTableName(tables, table.name);
    table.exists = !stored.isEmpty();
    if (!table.exists)
        return table;
    const QSqlRecord record = db.record(stored);
    table.missingColumns = missingDrawColumns(record);
    // Without all seven columns the select would fail, so the result names the missing ones and
    // holds no rows.
    if (!table.missingColumns.isEmpty())
        return table;
    QStringList columns = drawColumns();
    // DATA is optional: without it the rows are still read, with no date.
    table.hasDates = record.indexOf(latin1Text(dateColumn)) >= 0;
    if (table.hasDates)
        columns << latin1Text(dateColumn);
    const bool onSqlite = SqliteHandle::of(db) != nullptr;
    const bool withRowids = onSqlite && rowids == TableRowids::Included;
    if (withRowids)
        columns << QStringLiteral("rowid");
    // The name is quoted as stored, not as wanted, because a server may treat names as
    // case-sensitive.
    const QString quoted = db.driver()->escapeIdentifier(stored, QSqlDriver::TableName);
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), quoted);
    // No ordering clause in SQLite: the rows in the table's stored order, as the program
    // reads them. A server keeps no order of its own: the draws by year and number.
    if (!onSqlite)
        sql += QStringLiteral(" ORDER BY %1, %2").arg(latin1Text(yearColumn), latin1Text(drawColumn));
    const RowsRefusal refusal =
        readStoredRows(db, sql, table.hasDates, withRowids,
                       [&table](const TableRow::Cells &cells, const StoredDate &date, qint64 rowid) {
                           addRow(table, cells, date, rowid);
                       });
    // Throwing drops the partly filled table, so callers do not receive a truncated one.
    if (refusal.refused) {
        if (onSqlite)
            readRefused(table.name, refusal.sqliteReason, refusal.sqliteReason);
        readRefused(table.name, databaseReason(refusal.serverError), refusal.serverError.text());
    }
    return table;
}

} // namespace quintavio
