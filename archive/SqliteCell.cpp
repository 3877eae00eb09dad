/*
 * Turns one column of a statement's current row into an int, choosing by the storage class SQLite
 * reports, with two reserved values standing for empty and unusable cells.
 */
#include "archive/SqliteCell.h"

#include <QString>

#include <sqlite3.h>

namespace quintavio {

int sqliteCell(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        return kEmptyCell;
    case SQLITE_INTEGER: {
        const sqlite3_int64 n = sqlite3_column_int64(statement, column);
        // Compared in 64 bits before narrowing: 3000000000 gives kNotWholeNumber, and a stored
        // INT_MIN cannot pass for kEmptyCell.
        return n > kNotWholeNumber && n <= INT_MAX ? int(n) : kNotWholeNumber;
    }
    default: {
        // Text or a real number: read as Qt would show it.
        bool ok = false;
        const int n = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)))
                          .toInt(&ok);
        return ok ? n : kNotWholeNumber;
    }
    }
}

} // namespace quintavio
