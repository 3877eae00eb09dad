#include "archive/ServerConnectionLoss.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariant>

#include <optional>

#include <sql.h>
#include <sqlext.h>

namespace quintavio {

namespace {

// The ODBC driver's own verdict on the connection: true or false, or nullopt when the
// connection is no ODBC one or its driver does not answer.
std::optional<bool> odbcConnectionDead(const QSqlDatabase &db)
{
    if (db.driverName() != QLatin1String("QODBC") || !db.driver())
        return std::nullopt;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || handle.metaType() != QMetaType::fromType<SQLHANDLE>())
        return std::nullopt;
    const auto connection = *static_cast<const SQLHANDLE *>(handle.constData());
    if (!connection)
        return std::nullopt;
    SQLUINTEGER dead = SQL_CD_FALSE;
    const SQLRETURN status = SQLGetConnectAttr(connection, SQL_ATTR_CONNECTION_DEAD, &dead, SQL_IS_UINTEGER, nullptr);
    if (!SQL_SUCCEEDED(status))
        return std::nullopt;
    return dead == SQL_CD_TRUE;
}

} // namespace

bool serverConnectionLost(const QSqlDatabase &db)
{
    if (db.driverName() == QLatin1String("QSQLITE"))
        return false;
    if (!db.isOpen())
        return true;
    if (const std::optional<bool> dead = odbcConnectionDead(db))
        return *dead;
    QSqlQuery probe(db);
    return !probe.exec(QStringLiteral("SELECT 1"));
}

} // namespace quintavio
