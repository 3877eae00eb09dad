#include "tools/CheckCommand.h"

#include "archive/Alias.h"
#include "archive/AliasConnection.h"
#include "archive/ArchiveCheck.h"
#include "common/MessageDate.h"
#include "tools/CommandLine.h"
#include "tools/Console.h"
#include "tools/DemoArchive.h"

#include <QDir>

#include <algorithm>

namespace quintavio {

namespace {

constexpr int kFindingsShown = 50;

// The options of `check`, each declared once: the declaration lists them, run() reads them.
namespace option {
const Command::Option all{.name = QStringLiteral("all"),
                          .description = QStringLiteral("List every finding and every gap, not the first 50 of each.")};
} // namespace option

// Lines of a list under its heading: the first kFindingsShown, or all of them with --all.
void printListed(const QStringList &lines, bool all)
{
    const qsizetype shown = all ? lines.size() : std::min<qsizetype>(lines.size(), kFindingsShown);
    for (const QString &line : lines.mid(0, shown))
        console::printLine(QStringLiteral("  ") + line);
    if (lines.size() > shown)
        console::printLine(QStringLiteral("  ... and %1 more (--all lists them all)").arg(lines.size() - shown));
}

// The draws that lack a wheel drawn in their time, after the verdict: the war years'
// gaps, which the official history itself has, apart from the rest.
void printGaps(const CheckResult &result, bool all)
{
    if (!result.gaps.isEmpty()) {
        console::printLine(QStringLiteral("Wheels empty though drawn in their time, on %1:")
                               .arg(console::counted(result.gaps.size(), QStringLiteral("draw"))));
        printListed(result.gaps, all);
    }
    if (!result.knownGaps.isEmpty()) {
        console::printLine(QStringLiteral("Known gaps of the official history, the war years 1943 to 1946, wheels empty "
                                          "on %1:")
                               .arg(console::counted(result.knownGaps.size(), QStringLiteral("draw"))));
        printListed(result.knownGaps, all);
    }
}

} // namespace

CheckCommand::CheckCommand()
    : Command({.name = QStringLiteral("check"),
               .summary = QStringLiteral("Check that the archive is sound; list what is wrong, with exit status 1."),
               .description = QStringLiteral(
                   "Checks that the archive is sound: the eleven tables with ANNO, CONCORSO, E1..E5, DATA; the same "
                   "draws in the same order in all ten; numbers from 1 to 90 or empty, none repeated within a wheel's "
                   "draw; every row dated, the draws in date order, CONCORSO by the rule; no draw stored as two (two "
                   "draws at most three days apart with no wheel drawn in both); the national wheel's rows on draws of "
                   "the ten; no two wheels of a draw holding the same five numbers. Lists what is wrong; exit status 1 "
                   "when anything is. Lists after the verdict the draws where a wheel drawn in their time is empty, "
                   "the known gaps of the war years (1943 to 1946) apart from the rest. Each list shows its first 50 "
                   "lines unless --all is given."),
               .options = {option::all}})
{
}

int CheckCommand::run(const CommandLine &line) const
{
    const bool all = line.isSet(option::all);
    const QString where = QDir::toNativeSeparators(describeAlias());
    AliasConnection archive(QStringLiteral("quintavio-archive"));
    if (const QString demo = DemoArchive::notice(archive.database()); !demo.isEmpty())
        console::printLine(demo);
    const CheckResult result = ArchiveCheck::run(archive.database());
    if (result.findings.isEmpty()) {
        if (result.draws == 0) {
            console::printLine(QStringLiteral("The archive %1 is sound: the tables are present and empty.").arg(where));
            return 0;
        }
        QString national;
        if (result.nationalDraws > 0)
            national = QStringLiteral("; the national wheel on %1 from %2")
                           .arg(console::counted(result.nationalDraws, QStringLiteral("draw")), messageDate(result.firstNational));
        console::printLine(QStringLiteral("The archive %1 is sound: %2 on each of the ten wheels, from %3 to %4%5.")
                               .arg(where, console::counted(result.draws, QStringLiteral("draw")), messageDate(result.firstDate),
                                    messageDate(result.lastDate), national));
        printGaps(result, all);
        return 0;
    }
    console::printLine(QStringLiteral("The archive %1 is not sound: %2 finding(s).").arg(where).arg(result.findings.size()));
    printListed(result.findings, all);
    printGaps(result, all);
    return 1;
}

} // namespace quintavio
