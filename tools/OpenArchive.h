#pragma once

#include <QSqlDatabase>
#include <QString>

namespace quintavio {

// The archive behind the alias, opened for the length of one command. Throws Error when
// it cannot be opened.
class OpenArchive
{
public:
    OpenArchive();
    ~OpenArchive();
    OpenArchive(const OpenArchive &) = delete;
    OpenArchive &operator=(const OpenArchive &) = delete;

    const QSqlDatabase &database() const { return m_db; }

private:
    QString m_connection;
    QSqlDatabase m_db;
};

} // namespace quintavio
