#include "archive/TableRows.h"

#include "archive/Alias.h"
#include "archive/DatabaseReason.h"
#include "archive/LockedArchive.h"
#include "archive/SqliteHandle.h"
#include "archive/TableNames.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

namespace quintavio {

namespace {

QString latin1(std::string_view s)
{
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

// The table's name as the database keeps it (servers may fold the case), empty if missing.
QString storedName(const QStringList &tables, const QString &wanted)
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

// "YYYY-MM-DD" (anything after the day, such as a time, is ignored).
QDate parseIsoDate(const char *text, qsizetype length)
{
    if (!text || length < 10 || text[4] != '-' || text[7] != '-')
        return {};
    int v[3] = {0, 0, 0};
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
    return QDate(v[0], v[1], v[2]);
}

void setDate(TableRow &row, const char *text, qsizetype length)
{
    row.date = parseIsoDate(text, length);
    if (!row.date.isValid() && length > 0)
        row.badDate = QString::fromUtf8(text, length);
}

[[noreturn]] void readRefused(const QString &table, const QString &reason)
{
    if (isLockReason(reason))
        throw ArchiveError(lockedArchiveMessage(reason));
    throw ArchiveError(QStringLiteral("Cannot read the table %1: %2").arg(table, reason));
}

void readSqlite(sqlite3 *handle, const QString &sql, TableRows &table)
{
    sqlite3_stmt *statement = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    int status = sqlite3_prepare_v2(handle, utf8.constData(), int(utf8.size()), &statement, nullptr);
    if (status == SQLITE_OK)
        status = sqlite3_step(statement);
    for (; status == SQLITE_ROW; status = sqlite3_step(statement)) {
        TableRow row;
        for (int i = 0; i < 7; ++i)
            row.cells[std::size_t(i)] = sqliteCell(statement, i);
        if (table.hasDates && sqlite3_column_type(statement, 7) != SQLITE_NULL)
            setDate(row, reinterpret_cast<const char *>(sqlite3_column_text(statement, 7)),
                    sqlite3_column_bytes(statement, 7));
        table.rows.push_back(row);
    }
    sqlite3_finalize(statement);
    if (status != SQLITE_DONE)
        readRefused(table.name, QString::fromUtf8(sqlite3_errmsg(handle)));
}

void readQuery(const QSqlDatabase &db, const QString &sql, TableRows &table)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(sql))
        readRefused(table.name, databaseReason(query.lastError()));
    while (query.next()) {
        TableRow row;
        for (int i = 0; i < 7; ++i) {
            const QVariant value = query.value(i);
            bool ok = false;
            const int n = value.toInt(&ok);
            row.cells[std::size_t(i)] = value.isNull() ? kEmptyCell : ok ? n : kNotWholeNumber;
        }
        if (table.hasDates) {
            const QVariant date = query.value(7);
            if (date.isNull()) {
            } else if (date.metaType().id() == QMetaType::QDate || date.metaType().id() == QMetaType::QDateTime) {
                row.date = date.toDate();
            } else {
                const QByteArray text = date.toString().toUtf8();
                setDate(row, text.constData(), text.size());
            }
        }
        table.rows.push_back(row);
    }
    if (query.lastError().isValid())
        readRefused(table.name, databaseReason(query.lastError()));
}

} // namespace

QString wheelTableName(int wheel)
{
    return latin1(wheel == wheelCount ? nationalWheelTable : wheelTables[std::size_t(wheel)]);
}

TableRows readTableRows(const QSqlDatabase &db, const QStringList &tables, int wheel)
{
    TableRows table;
    table.name = wheelTableName(wheel);
    const QString stored = storedName(tables, table.name);
    table.exists = !stored.isEmpty();
    if (!table.exists)
        return table;
    const QSqlRecord record = db.record(stored);
    QStringList columns{latin1(yearColumn), latin1(drawColumn)};
    for (std::string_view column : numberColumns)
        columns << latin1(column);
    for (const QString &column : columns) {
        if (record.indexOf(column) < 0)
            table.missingColumns << column;
    }
    if (!table.missingColumns.isEmpty())
        return table;
    table.hasDates = record.indexOf(latin1(dateColumn)) >= 0;
    if (table.hasDates)
        columns << latin1(dateColumn);
    const QString quoted = db.driver()->escapeIdentifier(stored, QSqlDriver::TableName);
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), quoted);
    if (sqlite3 *handle = SqliteHandle::of(db)) {
        // No ordering clause: the rows in the table's stored order, as the program reads them.
        readSqlite(handle, sql, table);
    } else {
        // A server keeps no order of its own: the draws by year and number.
        sql += QStringLiteral(" ORDER BY %1, %2").arg(latin1(yearColumn), latin1(drawColumn));
        readQuery(db, sql, table);
    }
    return table;
}

} // namespace quintavio
