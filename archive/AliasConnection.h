#pragma once

#include <QSqlDatabase>
#include <QString>

namespace quintavio {

// The archive behind the alias, opened under a connection name of its own for as long as
// the object lives (one command of the tool, one reading of the statistics), then closed
// and its connection removed. The one way the tool and the windows open the alias.
class AliasConnection
{
public:
    // Opens the alias (openAlias); throws ArchiveError when it leads nowhere.
    explicit AliasConnection(const QString &connectionName);
    ~AliasConnection();
    AliasConnection(const AliasConnection &) = delete;
    AliasConnection &operator=(const AliasConnection &) = delete;

    const QSqlDatabase &database() const { return m_db; }

private:
    QString m_connection;
    QSqlDatabase m_db;
};

} // namespace quintavio
