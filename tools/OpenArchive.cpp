#include "tools/OpenArchive.h"

#include "archive/Alias.h"
#include "common/Error.h"

#include <QSqlError>

namespace quintavio {

OpenArchive::OpenArchive()
    : m_connection(QStringLiteral("quintavio-archive"))
{
    const QString alias = QString::fromLatin1(kAliasName);
    if (!odbcDataSourceDefined(alias)) {
        m_db = openAlias(m_connection);
        return;
    }
    // Qt's ODBC driver takes the bare data source name (it adds "DSN=" itself); the
    // data source carries the server, the database and the user.
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_connection);
    m_db.setDatabaseName(alias);
    if (!m_db.open())
        throw Error(QStringLiteral("Cannot open the archive \"%1\" (ODBC data source %1): %2")
                        .arg(alias, m_db.lastError().text()));
}

OpenArchive::~OpenArchive()
{
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
}

} // namespace quintavio
