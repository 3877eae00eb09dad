#pragma once

#include <QSqlDatabase>
#include <QString>

namespace quintavio {

// A connection of its own to the archive another connection is open on: the same
// database with the same options (for SQLite the same file, never created, and the same
// wait for a lock), under a name no other connection has. A transaction on it never
// mixes with the other connection's work: the statistics read on one while the draw table
// writes corrections on its own. It belongs to the thread that makes it, and is closed
// and forgotten when it goes.
class OwnConnection
{
public:
    // Opens it beside the connection named `connectionName`; `purpose` goes into its name
    // ("statistiche"). Throws ArchiveError when the database refuses it.
    OwnConnection(const QString &connectionName, const QString &purpose);
    ~OwnConnection();
    OwnConnection(const OwnConnection &) = delete;
    OwnConnection &operator=(const OwnConnection &) = delete;

    QSqlDatabase database() const { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
};

} // namespace quintavio
