#pragma once

#include "archive/OwnConnection.h"

#include <QByteArray>
#include <QSqlQuery>
#include <QString>

#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace quintavio {

// Tells, cheaply enough to ask at every step of the draw table, whether the archive's
// draws may have changed since the last look: an import by another program, a correction
// written back by it, a correction of the draw table. It looks on a connection of its own.
// SQLite: the file's data version (PRAGMA data_version), which moves with every commit of
// any other connection; it never waits for a lock (a look that meets one tells nothing,
// and the next look sees the commit). A server: the count of every wheel table's rows
// with, on PostgreSQL, the sum of the rows' creating transactions (xmin, new on every
// insert and update), elsewhere the sums of the draw columns.
class ArchiveChangeDetector
{
public:
    // Watches the archive open on the connection named `connectionName`; the archive as it
    // is now is the one known. Throws ArchiveError when no second connection opens.
    explicit ArchiveChangeDetector(const QString &connectionName);
    ~ArchiveChangeDetector();
    ArchiveChangeDetector(const ArchiveChangeDetector &) = delete;
    ArchiveChangeDetector &operator=(const ArchiveChangeDetector &) = delete;

    // True when the archive changed since the last call (or since it was made); the
    // archive as it is now becomes the one known. False when it cannot tell just now.
    bool changedSinceLastLook();

private:
    // The archive's mark now: the data version, or the server's counts and sums; nothing
    // when it cannot be read just now.
    std::optional<QByteArray> currentMark();
    std::optional<QByteArray> sqliteMark();
    std::optional<QByteArray> serverMark();

    OwnConnection m_connection;
    sqlite3 *m_handle = nullptr;
    sqlite3_stmt *m_dataVersion = nullptr;
    QString m_serverQuery;
    QByteArray m_known;
};

} // namespace quintavio
