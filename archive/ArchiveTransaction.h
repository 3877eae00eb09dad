#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace quintavio {

// One transaction on the archive, for reading it or for importing draws into it. Every
// refusal is an ArchiveError in the words of the purpose; a lock that another program
// holds past the wait gives the locked-archive message. A transaction not committed is
// rolled back when the object goes.
class ArchiveTransaction
{
public:
    enum class Purpose {
        // Every table read inside it shows the same state of the archive (one snapshot),
        // even while another program writes to it: the statistics never mix Bari before an
        // update with Venezia after it. SQLite: a deferred transaction whose snapshot is
        // taken at once by a first read; a writer's commit made afterwards stays invisible
        // to it (WAL), or waits until it ends (rollback journal). A server: REPEATABLE READ,
        // READ ONLY, the standard isolation that gives PostgreSQL's snapshot for the whole
        // transaction. Nothing is written.
        Reading,
        // The whole of an import (or an update's merge). SQLite takes the write lock at once,
        // so that a busy archive is reported before anything is read. A server takes turns
        // with every other import of the archive (READ COMMITTED alone would let two of them
        // find the same draws missing and store them twice).
        Importing,
    };

    // Begins the transaction; throws ArchiveError when the database refuses.
    ArchiveTransaction(const QSqlDatabase &db, Purpose purpose);
    ~ArchiveTransaction();
    ArchiveTransaction(const ArchiveTransaction &) = delete;
    ArchiveTransaction &operator=(const ArchiveTransaction &) = delete;

    // Importing on a server: holds the existing tables against every other writer (a
    // correction made in the window meanwhile) until the transaction ends; readers go on.
    void lockTables(const QStringList &tables);
    // Importing: makes the import the archive's. Throws ArchiveError when refused.
    void commit();

    // Throws the refusal of the transaction's work because another program holds the
    // archive, with the database's reason, in the words of the purpose.
    [[noreturn]] void throwLocked(const QString &reason) const;

private:
    // Ends the transaction without keeping anything, when it is open.
    void rollBack();
    void beginSqlite();
    void beginServer();
    // Runs `sql` on the embedded archive: the status, and SQLite's reason when refused.
    int execSqlite(const char *sql, QString &reason);
    // Runs `sql` on the server; a refusal throws `refusal` with the reason.
    void execServer(const QString &sql, const QString &refusal);
    [[noreturn]] void refused(const QString &refusal, const QString &reason) const;

    QSqlDatabase m_db;
    Purpose m_purpose;
    sqlite3 *m_handle = nullptr;
    bool m_open = false;
};

} // namespace quintavio
