/*
 * Borrows the raw SQLite connection from the driver of an open Qt connection; the Qt connection
 * remains its owner.
 */
#include "archive/SqliteHandle.h"

#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

namespace quintavio {

sqlite3 *SqliteHandle::of(const QSqlDatabase &db)
{
    if (db.driverName() != QLatin1String("QSQLITE") || !db.isOpen())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // The type name is checked first because the cast below is unchecked.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.data());
}

} // namespace quintavio
