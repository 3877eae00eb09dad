#include "tools/LocateCommand.h"

#include "archive/Alias.h"
#include "common/Error.h"
#include "tools/Console.h"

#include <QDir>

namespace quintavio {

LocateCommand::LocateCommand()
    : Command({.name = QStringLiteral("locate"),
               .summary = QStringLiteral("Print where the alias leads; exit status 1 when there is no archive."),
               .description = QStringLiteral("Prints where the alias \"zentovar\" leads: the ODBC data source zentovar "
                                             "with its driver, or the SQLite file ~/zentovar/zentovar.db. Exit status 1 "
                                             "when there is no archive.")})
{
}

int LocateCommand::run(const CommandLine &) const
{
    const QString where = describeAlias();
    if (where.isEmpty())
        throw Error(QStringLiteral("There is no archive: no ODBC data source named %1 is defined and %2 does not exist")
                        .arg(QLatin1String(kAliasName), QDir::toNativeSeparators(sqliteArchivePath())));
    console::printLine(QDir::toNativeSeparators(where));
    return 0;
}

} // namespace quintavio
