#include "archive/AliasConnection.h"

#include "archive/Alias.h"

namespace quintavio {

AliasConnection::AliasConnection(const QString &connectionName)
    : m_connection(connectionName)
    , m_db(openAlias(connectionName))
{
}

AliasConnection::~AliasConnection()
{
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
}

} // namespace quintavio
