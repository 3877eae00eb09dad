#pragma once

#include <QSqlDatabase>

struct sqlite3;

namespace quintavio {

// One transaction for reading the archive, so that every table read inside it shows the
// same state of the archive (one snapshot), even while another program writes to it:
// the statistics never mix Bari before an update with Venezia after it.
//
// SQLite: a deferred transaction whose snapshot is taken at once by a first read; a
// writer's commit made afterwards stays invisible to it (WAL), or waits until it ends
// (rollback journal). A server: REPEATABLE READ, READ ONLY, the standard isolation that
// gives PostgreSQL's snapshot for the whole transaction. Nothing is written; the
// transaction is rolled back when the object goes.
class ReadTransaction
{
public:
    // Throws ArchiveError when the database refuses to begin it, with the locked-archive
    // message when another program holds the archive past the lock wait.
    explicit ReadTransaction(const QSqlDatabase &db);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction &) = delete;
    ReadTransaction &operator=(const ReadTransaction &) = delete;

private:
    void beginSqlite();
    void beginServer();

    QSqlDatabase m_db;
    sqlite3 *m_handle = nullptr;
    bool m_open = false;
};

} // namespace quintavio
