#include "archive/WheelTable.h"

#include "archive/SqliteHandle.h"
#include "archive/TableNames.h"
#include "common/Error.h"
#include "common/WheelNames.h"

#include <QDateTime>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

namespace quintavio {

namespace {

} // namespace

WheelTable::WheelTable(const QSqlDatabase &db, int wheel)
    : m_db(db)
    , m_wheel(wheel)
{
    // Servers may keep the names in another case (PostgreSQL folds them to lower case).
    m_storedName = storedTableName(m_db.tables(QSql::Tables), name());
}

QString WheelTable::name() const
{
    return wheelTableName(m_wheel);
}

QString WheelTable::wheelName() const
{
    return latin1Text(wheelOfDraw(m_wheel).name);
}

bool WheelTable::onServer() const
{
    return SqliteHandle::of(m_db) == nullptr;
}

bool WheelTable::hasDateColumn() const
{
    return exists() && m_db.record(m_storedName).indexOf(latin1Text(dateColumn)) >= 0;
}

void WheelTable::addDateColumn()
{
    QSqlQuery query(m_db);
    const QString sql = QStringLiteral("ALTER TABLE %1 ADD %2 %3")
                            .arg(name(), latin1Text(dateColumn), onServer() ? QStringLiteral("DATE") : QStringLiteral("TEXT"));
    if (!query.exec(sql))
        throw Error(QStringLiteral("Cannot add the column %1 to the table %2: %3")
                            .arg(latin1Text(dateColumn), name(), query.lastError().text()));
}

QStringList WheelTable::missingColumns() const
{
    return missingDrawColumns(m_db.record(m_storedName));
}

QStringList WheelTable::otherColumns() const
{
    QStringList used{latin1Text(yearColumn), latin1Text(drawColumn), latin1Text(dateColumn)};
    for (std::string_view column : numberColumns)
        used << latin1Text(column);
    const QSqlRecord record = m_db.record(m_storedName);
    QStringList others;
    for (int i = 0; i < record.count(); ++i) {
        if (!used.contains(record.fieldName(i), Qt::CaseInsensitive))
            others << m_db.driver()->escapeIdentifier(record.fieldName(i), QSqlDriver::FieldName);
    }
    return others;
}

QString WheelTable::rowidColumn() const
{
    if (onServer() || !exists())
        return {};
    // A single primary key column declared INTEGER is SQLite's rowid under another name.
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(m_db.driver()->escapeIdentifier(m_storedName, QSqlDriver::TableName))))
        throw Error(QStringLiteral("Cannot read the columns of the table %1: %2").arg(name(), query.lastError().text()));
    QString key;
    int keys = 0;
    while (query.next()) {
        if (query.value(5).toInt() == 0)
            continue;
        ++keys;
        if (query.value(2).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
            key = query.value(1).toString();
    }
    return keys == 1 ? key : QString();
}

std::vector<std::vector<QVariant>> WheelTable::readValues(const QStringList &columns,
                                                          const std::vector<TableRow> &tableRows) const
{
    std::vector<std::vector<QVariant>> rows;
    const QString list = columns.join(QStringLiteral(", "));
    if (sqlite3 *handle = SqliteHandle::of(m_db)) {
        // Each value with its storage class, found by rowid (an index on a column of the
        // user's may give the rows in another order).
        QHash<qint64, std::size_t> byRowid;
        for (std::size_t i = 0; i < tableRows.size(); ++i)
            byRowid.insert(tableRows[i].rowid, i);
        rows.resize(tableRows.size());
        const QByteArray sql = QStringLiteral("SELECT rowid, %1 FROM %2").arg(list, name()).toUtf8();
        sqlite3_stmt *statement = nullptr;
        int status = sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &statement, nullptr);
        if (status == SQLITE_OK)
            status = sqlite3_step(statement);
        for (; status == SQLITE_ROW; status = sqlite3_step(statement)) {
            const auto at = byRowid.constFind(sqlite3_column_int64(statement, 0));
            if (at == byRowid.cend())
                continue;
            std::vector<QVariant> &row = rows[*at];
            for (int i = 1; i <= int(columns.size()); ++i) {
                switch (sqlite3_column_type(statement, i)) {
                case SQLITE_NULL:
                    row.emplace_back();
                    break;
                case SQLITE_INTEGER:
                    row.emplace_back(qlonglong(sqlite3_column_int64(statement, i)));
                    break;
                case SQLITE_FLOAT:
                    row.emplace_back(sqlite3_column_double(statement, i));
                    break;
                case SQLITE_BLOB:
                    row.emplace_back(QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, i)),
                                                sqlite3_column_bytes(statement, i)));
                    break;
                default:
                    row.emplace_back(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, i)),
                                                       sqlite3_column_bytes(statement, i)));
                }
            }
        }
        sqlite3_finalize(statement);
        if (status != SQLITE_DONE)
            throw Error(QStringLiteral("Cannot read the table %1: %2")
                                .arg(name(), QString::fromUtf8(sqlite3_errmsg(handle))));
        return rows;
    }
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3, %4")
                        .arg(list, name(), latin1Text(yearColumn), latin1Text(drawColumn))))
        throw Error(QStringLiteral("Cannot read the table %1: %2").arg(name(), query.lastError().text()));
    while (query.next()) {
        std::vector<QVariant> row;
        for (int i = 0; i < int(columns.size()); ++i)
            row.push_back(query.value(i));
        rows.push_back(std::move(row));
    }
    if (query.lastError().isValid())
        throw Error(QStringLiteral("Cannot read the table %1: %2").arg(name(), query.lastError().text()));
    return rows;
}

QString WheelTable::columnList()
{
    QStringList columns{latin1Text(yearColumn), latin1Text(drawColumn)};
    for (std::string_view column : numberColumns)
        columns << latin1Text(column);
    return columns.join(QStringLiteral(", "));
}

void WheelTable::create()
{
    QStringList columns{latin1Text(yearColumn), latin1Text(drawColumn)};
    for (std::string_view column : numberColumns)
        columns << latin1Text(column);
    QSqlQuery query(m_db);
    const QString sql = QStringLiteral("CREATE TABLE %1 (%2 INTEGER, %3 %4)")
                            .arg(name(), columns.join(QStringLiteral(" INTEGER, ")), latin1Text(dateColumn),
                                 onServer() ? QStringLiteral("DATE") : QStringLiteral("TEXT"));
    if (!query.exec(sql))
        throw Error(QStringLiteral("Cannot create the table %1: %2").arg(name(), query.lastError().text()));
    m_storedName = name();
}

} // namespace quintavio
