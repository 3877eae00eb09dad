#include "archive/ArchiveTransaction.h"

#include "archive/Alias.h"
#include "archive/DatabaseReason.h"
#include "archive/LockedArchive.h"
#include "archive/SqliteFileLimits.h"
#include "archive/SqliteHandle.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

namespace quintavio {

namespace {

// An import waits a little longer than a reading for another program to let go of the
// archive.
constexpr int kImportLockWaitMs = 3000;
// The server's advisory lock that imports and updates of an archive take in turn: the
// letters "zentovar" read as a number.
constexpr qint64 kImportLockKey = 0x7A656E746F766172;

bool isLockStatus(int status)
{
    return status == SQLITE_BUSY || status == SQLITE_LOCKED;
}

} // namespace

ArchiveTransaction::ArchiveTransaction(const QSqlDatabase &db, Purpose purpose)
    : m_db(db)
    , m_purpose(purpose)
    , m_handle(SqliteHandle::of(db))
{
    // A refusal after the transaction began (a lock met by the first read, a setting the
    // server refused) throws before the object exists, so no destructor would end it:
    // it is rolled back here, and the connection is left as it was found.
    try {
        if (m_handle)
            beginSqlite();
        else
            beginServer();
    } catch (...) {
        rollBack();
        throw;
    }
}

ArchiveTransaction::~ArchiveTransaction()
{
    rollBack();
}

void ArchiveTransaction::rollBack()
{
    if (!m_open)
        return;
    m_open = false;
    if (m_handle)
        sqlite3_exec(m_handle, "ROLLBACK", nullptr, nullptr, nullptr);
    else
        m_db.rollback();
}

void ArchiveTransaction::throwLocked(const QString &reason) const
{
    if (m_purpose == Purpose::Reading)
        throw ArchiveError(lockedArchiveMessage(reason));
    throw ArchiveError(QStringLiteral("The archive is locked by another program (%1); nothing was imported. Try "
                                      "again once that program has let it go.")
                           .arg(reason));
}

void ArchiveTransaction::refused(const QString &refusal, const QString &reason) const
{
    if (isLockReason(reason))
        throwLocked(reason);
    throw ArchiveError(refusal.arg(reason));
}

int ArchiveTransaction::execSqlite(const char *sql, QString &reason)
{
    char *error = nullptr;
    const int status = sqlite3_exec(m_handle, sql, nullptr, nullptr, &error);
    if (status != SQLITE_OK)
        reason = QString::fromUtf8(error ? error : sqlite3_errstr(status));
    sqlite3_free(error);
    return status;
}

void ArchiveTransaction::beginSqlite()
{
    QString reason;
    int status = SQLITE_OK;
    if (m_purpose == Purpose::Reading) {
        // The connection's own busy wait (the alias sets kArchiveLockWaitMs) applies.
        status = execSqlite("BEGIN", reason);
        if (status == SQLITE_OK) {
            m_open = true;
            // A deferred transaction takes its snapshot at its first read: take it now, so
            // that a lock held by a writer is told here rather than half-way through the
            // tables.
            status = execSqlite("SELECT count(*) FROM sqlite_master", reason);
        }
    } else {
        sqlite3_busy_timeout(m_handle, kImportLockWaitMs);
        status = execSqlite("BEGIN IMMEDIATE", reason);
        m_open = status == SQLITE_OK;
    }
    if (status == SQLITE_OK)
        return;
    if (isLockStatus(status))
        throwLocked(reason);
    refused(m_purpose == Purpose::Reading ? QStringLiteral("Cannot read the archive in one transaction: %1")
                                          : QStringLiteral("Cannot begin a transaction on the archive: %1"),
            reason);
}

void ArchiveTransaction::beginServer()
{
    const bool reading = m_purpose == Purpose::Reading;
    const QString refusal = reading ? QStringLiteral("Cannot read the archive in one transaction: %1")
                                    : QStringLiteral("Cannot begin a transaction on the archive: %1");
    if (!m_db.transaction())
        refused(refusal, reading ? databaseReason(m_db.lastError()) : m_db.lastError().text());
    m_open = true;
    const bool postgres = m_db.driver()->dbmsType() == QSqlDriver::PostgreSQL;
    if (reading) {
        // The first statement of the transaction, before any read takes its snapshot.
        execServer(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"), refusal);
        if (postgres)
            execServer(QStringLiteral("SET LOCAL lock_timeout = '%1ms'").arg(kArchiveLockWaitMs), refusal);
        return;
    }
    if (!postgres)
        return;
    // Give up on a lock held elsewhere within the same few seconds, and take turns with
    // every other import or update of the archive: the first holds the archive's own lock
    // until it commits, the others wait.
    const QString taking = QStringLiteral("Cannot take the archive for the import: %1");
    execServer(QStringLiteral("SET LOCAL lock_timeout = '%1ms'").arg(kImportLockWaitMs), taking);
    execServer(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kImportLockKey), taking);
}

void ArchiveTransaction::execServer(const QString &sql, const QString &refusal)
{
    QSqlQuery query(m_db);
    if (query.exec(sql))
        return;
    // A reading tells the server's own words; an import Qt's whole description.
    refused(refusal, m_purpose == Purpose::Reading ? databaseReason(query.lastError()) : query.lastError().text());
}

void ArchiveTransaction::lockTables(const QStringList &tables)
{
    if (m_handle || tables.isEmpty() || m_db.driver()->dbmsType() != QSqlDriver::PostgreSQL)
        return;
    execServer(QStringLiteral("LOCK TABLE %1 IN EXCLUSIVE MODE").arg(tables.join(QStringLiteral(", "))),
               QStringLiteral("Cannot take the archive for the import: %1"));
}

void ArchiveTransaction::commit()
{
    QString reason;
    if (m_handle) {
        const int status = execSqlite("COMMIT", reason);
        if (status == SQLITE_OK) {
            m_open = false;
            return;
        }
        if (isLockStatus(status))
            throwLocked(reason);
    } else if (m_db.commit()) {
        m_open = false;
        return;
    } else {
        reason = m_db.lastError().text();
    }
    if (isLockReason(reason))
        throwLocked(reason);
    throw ArchiveError(QStringLiteral("Cannot commit the import: %1").arg(SqliteFileLimits::writeRefusal(m_db, reason)));
}

} // namespace quintavio
