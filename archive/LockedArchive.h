#pragma once

#include <QString>

namespace quintavio {

// How long a run waits for another program to let go of the archive before saying that
// it is locked, on SQLite as on a server.
inline constexpr int kArchiveLockWaitMs = 2000;

// True when the database's reason for refusing a statement is a lock that another
// program holds (SQLite's "database is locked", a server's lock timeout).
inline bool isLockReason(const QString &reason)
{
    return reason.contains(QLatin1String("locked"), Qt::CaseInsensitive)
           || reason.contains(QLatin1String("lock timeout"), Qt::CaseInsensitive);
}

// The message of a run refused because another program holds the archive, with the
// database's reason.
inline QString lockedArchiveMessage(const QString &reason)
{
    return QStringLiteral("The archive is locked by another program (%1). Try again once that program has "
                          "let it go.")
        .arg(reason);
}

} // namespace quintavio
