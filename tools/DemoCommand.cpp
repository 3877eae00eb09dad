#include "tools/DemoCommand.h"

#include "common/MessageDate.h"
#include "tools/Console.h"
#include "tools/DemoArchive.h"

#include <QDir>
#include <QRandomGenerator>

namespace quintavio {

DemoCommand::DemoCommand()
    : Command({.name = QStringLiteral("demo"),
               .summary = QStringLiteral("Create ~/zentovar/zentovar.db with three years of RANDOM draws (not real "
                                         "results), for trying the program. Refuses to touch an existing archive."),
               .description = QStringLiteral("Creates ~/zentovar/zentovar.db with three years of RANDOM draws, not real "
                                             "Lotto results, for trying the program. An existing archive is left "
                                             "untouched and the command fails.")})
{
}

int DemoCommand::run(const CommandLine &) const
{
    const DemoSummary demo = DemoArchive::create(QDate::currentDate(), *QRandomGenerator::global());
    console::printLine(QStringLiteral("Created the demo archive %1 with %2 draws from %3 to %4.")
                           .arg(QDir::toNativeSeparators(demo.path))
                           .arg(demo.draws)
                           .arg(messageDate(demo.first),
                                messageDate(demo.last)));
    console::printLine(QStringLiteral("The draws are RANDOM numbers, not real Lotto results. To work on the real "
                                      "history, run \"quintavio-archive update\" or \"quintavio-archive import "
                                      "FILE\": either replaces the random draws whole."));
    return 0;
}

} // namespace quintavio
