#include "archive/ServerReconnection.h"

#include "archive/DatabaseReason.h"

#include <QSqlError>
#include <QSqlQuery>

namespace quintavio {

ServerReconnection::ServerReconnection(const QSqlDatabase &db, const QString &probeSql)
    : m_db(db)
    , m_probeSql(probeSql)
{
}

bool ServerReconnection::connectionLost()
{
    if (m_db.driverName() == QLatin1String("QSQLITE"))
        return false;
    QSqlQuery probe(m_db);
    return !probe.exec(m_probeSql);
}

std::optional<QString> ServerReconnection::reconnect()
{
    m_db.close();
    if (m_db.open())
        return std::nullopt;
    return databaseReason(m_db.lastError());
}

} // namespace quintavio
