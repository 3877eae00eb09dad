#include "tools/CheckCommand.h"

#include "archive/Alias.h"
#include "archive/AliasConnection.h"
#include "archive/ArchiveCheck.h"
#include "common/MessageDate.h"
#include "tools/Console.h"
#include "tools/DemoArchive.h"

#include <QDir>

namespace quintavio {

namespace {

constexpr int kFindingsShown = 50;

// The draws that lack a wheel drawn in their time, after the verdict.
void printGaps(const QStringList &gaps)
{
    if (gaps.isEmpty())
        return;
    console::printLine(QStringLiteral("Wheels empty though drawn in their time, on %1:")
                           .arg(console::counted(gaps.size(), QStringLiteral("draw"))));
    for (const QString &gap : gaps.mid(0, kFindingsShown))
        console::printLine(QStringLiteral("  ") + gap);
    if (gaps.size() > kFindingsShown)
        console::printLine(QStringLiteral("  ... and %1 more").arg(gaps.size() - kFindingsShown));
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
                   "the ten. Lists what is wrong; exit status 1 when anything is. Lists after the verdict the draws "
                   "where a wheel drawn in their time is empty.")})
{
}

int CheckCommand::run(const CommandLine &) const
{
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
        printGaps(result.gaps);
        return 0;
    }
    console::printLine(QStringLiteral("The archive %1 is not sound: %2 finding(s).").arg(where).arg(result.findings.size()));
    for (const QString &finding : result.findings.mid(0, kFindingsShown))
        console::printLine(QStringLiteral("  ") + finding);
    if (result.findings.size() > kFindingsShown)
        console::printLine(QStringLiteral("  ... and %1 more").arg(result.findings.size() - kFindingsShown));
    printGaps(result.gaps);
    return 1;
}

} // namespace quintavio
