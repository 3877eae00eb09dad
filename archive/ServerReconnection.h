#pragma once

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace quintavio {

// The connection to a database server, made again when the server dropped it (it was
// restarted, or the network went away), so that a correction typed while the server was
// gone is written by the first move after it is back. The embedded archive has no
// connection to lose.
class ServerReconnection
{
public:
    // `probeSql` reads the cursor's table without returning a row.
    ServerReconnection(const QSqlDatabase &db, const QString &probeSql);

    // True when a statement failed because the connection to the server is gone. A
    // server's driver tells of it in words of its own, so the connection is put to the
    // test instead: the probe fails only when the server is gone.
    bool connectionLost();

    // Closes and opens the connection again; the reason when the server cannot be
    // reached, nothing when it is connected again. The connection is shared by the ten
    // cursors: all of them go on over the new one.
    std::optional<QString> reconnect();

private:
    QSqlDatabase m_db;
    QString m_probeSql;
};

} // namespace quintavio
