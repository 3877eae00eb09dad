#include "archive/ArchiveChangeDetector.h"

#include "archive/SqliteHandle.h"
#include "archive/TableNames.h"

#include <QSqlDriver>
#include <QSqlRecord>
#include <QStringList>

#include <sqlite3.h>

namespace quintavio {

namespace {

QString tableName(std::string_view name)
{
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

} // namespace

ArchiveChangeDetector::ArchiveChangeDetector(const QString &connectionName)
    : m_connection(connectionName, QStringLiteral("cambiamenti"))
    , m_handle(SqliteHandle::of(m_connection.database()))
{
    if (m_handle) {
        // A look never waits: a lock held elsewhere means a change is on its way, which the
        // next look sees.
        sqlite3_busy_timeout(m_handle, 0);
    } else {
        const QSqlDatabase db = m_connection.database();
        const bool postgres = db.driver()->dbmsType() == QSqlDriver::PostgreSQL;
        const QStringList existing = db.tables(QSql::Tables);
        QStringList parts;
        std::array<std::string_view, wheelsWithNational> tables{};
        std::copy(wheelTables.begin(), wheelTables.end(), tables.begin());
        tables[nationalWheelIndex] = nationalWheelTable;
        for (std::string_view name : tables) {
            const QString table = tableName(name);
            if (!existing.contains(table, Qt::CaseInsensitive))
                continue;
            parts << (postgres ? QStringLiteral("select count(*), coalesce(sum(xmin::text::bigint), 0) from %1").arg(table)
                               : QStringLiteral("select count(*), sum(E1), sum(E2), sum(E3), sum(E4), sum(E5), "
                                                "sum(CONCORSO) from %1")
                                     .arg(table));
        }
        m_serverQuery = parts.join(QStringLiteral(" union all "));
    }
    m_known = currentMark().value_or(QByteArray());
}

ArchiveChangeDetector::~ArchiveChangeDetector()
{
    sqlite3_finalize(m_dataVersion);
}

bool ArchiveChangeDetector::changedSinceLastLook()
{
    const std::optional<QByteArray> mark = currentMark();
    if (!mark || *mark == m_known)
        return false;
    m_known = *mark;
    return true;
}

std::optional<QByteArray> ArchiveChangeDetector::currentMark()
{
    return m_handle ? sqliteMark() : serverMark();
}

std::optional<QByteArray> ArchiveChangeDetector::sqliteMark()
{
    // Prepared at the first look that can read the archive's schema.
    if (!m_dataVersion && sqlite3_prepare_v2(m_handle, "PRAGMA data_version", -1, &m_dataVersion, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_dataVersion);
        m_dataVersion = nullptr;
        return std::nullopt;
    }
    std::optional<QByteArray> mark;
    if (sqlite3_step(m_dataVersion) == SQLITE_ROW)
        mark = QByteArray::number(sqlite3_column_int64(m_dataVersion, 0));
    sqlite3_reset(m_dataVersion);
    return mark;
}

std::optional<QByteArray> ArchiveChangeDetector::serverMark()
{
    if (m_serverQuery.isEmpty())
        return std::nullopt;
    QSqlQuery query(m_connection.database());
    query.setForwardOnly(true);
    if (!query.exec(m_serverQuery))
        return std::nullopt;
    QByteArray mark;
    while (query.next()) {
        for (int i = 0; i < query.record().count(); ++i)
            mark += query.value(i).toByteArray() + ' ';
        mark += '\n';
    }
    return mark;
}

} // namespace quintavio
