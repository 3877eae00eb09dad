#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace quintavio {

// The demo archive (random draws made by "quintavio-archive demo" for trying the program)
// says what it is in a table of its own, quintavio_demo, holding the day it was made. The
// mark lives in the archive, so it goes wherever the archive is copied; the window and
// every command tell the user, and an import or update replaces a marked archive whole.

// "quintavio_demo"
QString demoArchiveTable();

// Whether the archive is the demo. Reads only the database's list of tables, so that it
// never disturbs a transaction the caller has open.
bool isDemoArchive(const QSqlDatabase &db);

// The day the demo was made; invalid when the archive is not the demo or the day is not
// readable. Throws ArchiveError when the database refuses to give it.
QDate demoArchiveMade(const QSqlDatabase &db);

// Marks the archive as the demo made on `day`. Throws ArchiveError when refused.
void markDemoArchive(const QSqlDatabase &db, const QDate &day);

// Removes the mark, inside the caller's transaction. Throws ArchiveError when refused.
void unmarkDemoArchive(const QSqlDatabase &db);

} // namespace quintavio
