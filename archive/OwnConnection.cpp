#include "archive/OwnConnection.h"

#include "archive/Alias.h"
#include "archive/DatabaseReason.h"

#include <QSqlError>

#include <atomic>

namespace quintavio {

namespace {
std::atomic<int> connectionsMade{0};
} // namespace

OwnConnection::OwnConnection(const QString &connectionName, const QString &purpose)
    : m_name(QStringLiteral("%1 (%2 %3)").arg(connectionName, purpose).arg(++connectionsMade))
{
    // The overload by name may be called from any thread.
    m_db = QSqlDatabase::cloneDatabase(connectionName, m_name);
    if (!m_db.isValid() || !m_db.open()) {
        const QString reason = m_db.isValid() ? databaseReason(m_db.lastError())
                                              : QStringLiteral("no connection named %1").arg(connectionName);
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw ArchiveError(QStringLiteral("Cannot open a second connection to the archive: %1").arg(reason));
    }
}

OwnConnection::~OwnConnection()
{
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

} // namespace quintavio
