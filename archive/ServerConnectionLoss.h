#pragma once

#include "common/Error.h"

#include <QSqlDatabase>
#include <QString>

namespace quintavio {

// A run that stopped because the connection to the archive's server broke: the server
// was stopped or restarted, its administrator ended the session, or the network went away.
// The message names that cause, what became of the archive and what to do.
class ServerConnectionLoss : public Error
{
public:
    using Error::Error;
};

// True when the connection to a database server is gone. The embedded archive has no
// connection to lose. A server's driver tells of a broken connection in words of its own
// (a statement's failure, an internal savepoint that failed, the connection "lost"), so
// the connection itself is asked: the driver manager's verdict (SQL_ATTR_CONNECTION_DEAD)
// where the driver gives one, otherwise a statement that fails only when the server is gone.
bool serverConnectionLost(const QSqlDatabase &db);

} // namespace quintavio
