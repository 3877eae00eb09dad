#pragma once

#include <QByteArray>
#include <QSqlDatabase>

namespace quintavio {

// A digest (SHA-256, hexadecimal) of what the archive holds: every row of the ten wheel
// tables and of `nazionale`, in the order the program reads them, with their dates, read
// in one transaction. Any change to the draws gives another fingerprint, whatever the
// file's times or the server; nothing else (the file's size, its journal mode, a
// checkpoint) changes it. Throws ArchiveError when the database refuses a read.
QByteArray archiveFingerprint(const QSqlDatabase &db);

} // namespace quintavio
