#include "archive/HeldRows.h"

#include "archive/Alias.h"
#include "archive/DatabaseReason.h"
#include "archive/TableNames.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace quintavio {

HeldRows::HeldRows(const QSqlDatabase &db, const QString &selectSql, const QString &table, const QSqlIndex &key,
                   const QString &where)
    : m_db(db)
    , m_table(table)
    , m_where(where)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(selectSql))
        throw ArchiveError(QStringLiteral("%1: %2").arg(where, databaseReason(query.lastError())));
    m_columns = query.record();
    for (int i = 0; i < key.count(); ++i) {
        const int column = m_columns.indexOf(key.fieldName(i));
        if (column >= 0)
            m_keyColumns.push_back(column);
    }
    const int count = m_columns.count();
    while (query.next()) {
        Row row(static_cast<size_t>(count));
        for (int c = 0; c < count; ++c)
            row[static_cast<size_t>(c)] = query.value(c);
        m_rows.push_back(std::move(row));
    }
    if (query.lastError().isValid())
        throw ArchiveError(QStringLiteral("%1: %2").arg(where, databaseReason(query.lastError())));
}

void HeldRows::move(RowStep step)
{
    if (m_rows.empty())
        return;
    switch (step) {
    case RowStep::First:
        m_index = 0;
        break;
    case RowStep::Last:
        m_index = m_rows.size() - 1;
        break;
    case RowStep::Prior:
        if (m_index > 0)
            --m_index;
        break;
    case RowStep::Next:
        if (m_index + 1 < m_rows.size())
            ++m_index;
        break;
    }
}

void HeldRows::moveToDraw(qint64 year, qint64 number)
{
    const int yearAt = m_columns.indexOf(QLatin1String(yearColumn));
    const int numberAt = m_columns.indexOf(QLatin1String(drawColumn));
    m_index = 0;
    if (yearAt < 0 || numberAt < 0)
        return;
    for (size_t i = m_rows.size(); i-- > 0;) {
        const qint64 y = m_rows[i][size_t(yearAt)].toLongLong();
        const qint64 n = m_rows[i][size_t(numberAt)].toLongLong();
        if (y < year || (y == year && n <= number)) {
            m_index = i;
            return;
        }
    }
}

bool HeldRows::reread()
{
    if (m_rows.empty() || m_keyColumns.empty())
        return false;
    QSqlDriver *driver = m_db.driver();
    QStringList conditions;
    for (int c : m_keyColumns)
        conditions << driver->escapeIdentifier(m_columns.fieldName(c), QSqlDriver::FieldName) + QStringLiteral(" = ?");
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    // The table is named as the queries name it, so that a server that folds unquoted
    // names finds the same table.
    if (!query.prepare(QStringLiteral("select * from %1 where %2").arg(m_table, conditions.join(QStringLiteral(" and ")))))
        throw ArchiveError(QStringLiteral("%1: %2").arg(m_where, databaseReason(query.lastError())));
    const Row &row = m_rows[m_index];
    for (int c : m_keyColumns)
        query.addBindValue(row[static_cast<size_t>(c)]);
    if (!query.exec())
        throw ArchiveError(QStringLiteral("%1: %2").arg(m_where, databaseReason(query.lastError())));
    if (!query.next()) {
        if (query.lastError().isValid())
            throw ArchiveError(QStringLiteral("%1: %2").arg(m_where, databaseReason(query.lastError())));
        return false;
    }
    // A table whose columns changed meanwhile: its rows no longer fit those held.
    if (query.record().count() != m_columns.count())
        return false;
    Row fresh(row.size());
    for (int c = 0; c < m_columns.count(); ++c)
        fresh[static_cast<size_t>(c)] = query.value(c);
    m_rows[m_index] = std::move(fresh);
    return true;
}

void HeldRows::rowWritten(const Row &row)
{
    m_rows[m_index] = row;
    // Read back in the form the database stored it, where the row can be found by its key.
    reread();
}

} // namespace quintavio
