#include "archive/ReadTransaction.h"

#include "archive/Alias.h"
#include "archive/DatabaseReason.h"
#include "archive/LockedArchive.h"
#include "archive/SqliteHandle.h"

#include <QSqlDriver>
#include <QSqlQuery>

#include <sqlite3.h>

namespace quintavio {

namespace {

[[noreturn]] void refused(const QString &reason)
{
    if (isLockReason(reason))
        throw ArchiveError(lockedArchiveMessage(reason));
    throw ArchiveError(QStringLiteral("Cannot read the archive in one transaction: %1").arg(reason));
}

} // namespace

ReadTransaction::ReadTransaction(const QSqlDatabase &db)
    : m_db(db)
    , m_handle(SqliteHandle::of(db))
{
    if (m_handle)
        beginSqlite();
    else
        beginServer();
}

ReadTransaction::~ReadTransaction()
{
    if (!m_open)
        return;
    if (m_handle)
        sqlite3_exec(m_handle, "ROLLBACK", nullptr, nullptr, nullptr);
    else
        m_db.rollback();
}

void ReadTransaction::beginSqlite()
{
    // The connection's own busy wait (the alias sets kArchiveLockWaitMs) applies.
    char *error = nullptr;
    int status = sqlite3_exec(m_handle, "BEGIN", nullptr, nullptr, &error);
    if (status == SQLITE_OK) {
        m_open = true;
        // A deferred transaction takes its snapshot at its first read: take it now, so that
        // a lock held by a writer is told here rather than half-way through the tables.
        status = sqlite3_exec(m_handle, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &error);
    }
    if (status == SQLITE_OK)
        return;
    const QString reason = QString::fromUtf8(error ? error : sqlite3_errstr(status));
    sqlite3_free(error);
    if (status == SQLITE_BUSY || status == SQLITE_LOCKED)
        throw ArchiveError(lockedArchiveMessage(reason));
    refused(reason);
}

void ReadTransaction::beginServer()
{
    if (!m_db.transaction())
        refused(databaseReason(m_db.lastError()));
    m_open = true;
    QSqlQuery query(m_db);
    // The first statement of the transaction, before any read takes its snapshot.
    if (!query.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY")))
        refused(databaseReason(query.lastError()));
    if (m_db.driver()->dbmsType() == QSqlDriver::PostgreSQL
        && !query.exec(QStringLiteral("SET LOCAL lock_timeout = '%1ms'").arg(kArchiveLockWaitMs)))
        refused(databaseReason(query.lastError()));
}

} // namespace quintavio
