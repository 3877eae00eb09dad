#pragma once

#include "archive/ArchiveError.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace quintavio {

// The database alias through which the archive is reached.
inline constexpr char kAliasName[] = "zentovar";

// Where the embedded archive lives: ~/zentovar/zentovar.db (throws ArchiveError when
// there is no home folder).
QString sqliteArchivePath();

// What stands at the embedded archive's path when it is no file an archive can be read
// from or created at: a symbolic link to nothing, a folder, a FIFO, a device or a socket,
// worded for the user ("... is a folder, not an archive file"). Nothing when nothing is
// there, or a regular file (directly or through a link).
std::optional<QString> archivePathProblem(const QString &path);

// True when unixODBC defines a data source of this name, as its own configuration
// interface answers (user or system odbc.ini, ODBCINI, ODBCSYSINI).
bool odbcDataSourceDefined(const QString &name);

// Describes where the alias leads without opening anything: "ODBC data source zentovar"
// or the SQLite file's path; empty when neither exists.
QString describeAlias();

// Opens the archive behind the alias under the given Qt connection name: the ODBC data
// source `zentovar` when one is defined, otherwise the existing SQLite file, opened
// read-write and never created. Throws ArchiveError naming the alias and the places
// looked at when neither can be opened, or what stands at the file's path instead.
QSqlDatabase openAlias(const QString &connectionName);

} // namespace quintavio
