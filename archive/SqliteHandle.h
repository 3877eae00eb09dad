#pragma once

#include <QSqlDatabase>

struct sqlite3;

namespace quintavio {

// The SQLite connection beneath a Qt connection, for bulk reads and writes where building
// a QVariant for every value would cost more than the work itself. It shares the Qt
// connection's transaction.
class SqliteHandle
{
public:
    // The handle, or null when the database is not an open SQLite one.
    static sqlite3 *of(const QSqlDatabase &db);
};

} // namespace quintavio
