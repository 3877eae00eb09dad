#pragma once

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace quintavio {

// What SQLite's own words leave unsaid about the file of an embedded archive.
namespace SqliteFileLimits {

// The longest path of a database file that SQLite opens: its limit on a path, less the
// room it keeps for the name of the journal beside the file ("-journal").
qsizetype longestPath();

// Nothing when SQLite can open a database at `path`; otherwise the facts and the mend, worded
// to follow "the path ... is": "523 bytes long with its symbolic links followed, past the
// 504 bytes of path that SQLite opens. Give it a shorter path: ...". SQLite follows the
// links, so a folder linked from nearer the root shortens the path, unless the path built
// up to that link is already too long.
std::optional<QString> pathTooLong(const QString &path);

// SQLite calls every write refused by the file system "attempt to write a readonly
// database". For a write that `db`, an open embedded archive, refused with `reason`, the
// cause as the user can mend it: a folder this user cannot write (SQLite writes its
// journal beside the archive), the archive file itself, or a read-only file system.
// Any other reason, or another kind of database, comes back unchanged.
QString writeRefusal(const QSqlDatabase &db, const QString &reason);

} // namespace SqliteFileLimits

} // namespace quintavio
