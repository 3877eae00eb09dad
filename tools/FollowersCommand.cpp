#include "tools/FollowersCommand.h"

#include "common/InputError.h"
#include "stats/Followers.h"
#include "tools/CommandLine.h"
#include "tools/Console.h"
#include "tools/StatsArchive.h"
#include "tools/StatsAsked.h"

namespace quintavio {

FollowersCommand::FollowersCommand()
    : Command({.name = QStringLiteral("followers"),
               .aliases = {QStringLiteral("spia")},
               .summary = QStringLiteral("The numeri spia: how often each number came out in the draws after a "
                                         "number on a wheel."),
               .description = QStringLiteral(
                   "For each draw of the wheel in the period where the spia came out, the window of the wheel's "
                   "next K draws; for each number, the windows in which it came out on the wheel at least once, "
                   "most frequent first."),
               .options = QList<Option>{{.name = QStringLiteral("wheel"),
                                         .valueName = QStringLiteral("WHEEL"),
                                         .description = QStringLiteral(
                                             "The wheel: BA CA FI GE MI NA PA RM TO VE or its name, RN or TT (a "
                                             "number out on any of the ten)."),
                                         .required = true},
                                        {.name = QStringLiteral("within"),
                                         .valueName = QStringLiteral("K"),
                                         .description = QStringLiteral("The draws after each exit of the spia that "
                                                                       "make its window. Default: 1.")}}
                          + periodOptions()
                          + QList<Option>{{.name = QStringLiteral("top"),
                                           .valueName = QStringLiteral("T"),
                                           .description = QStringLiteral("Only the first T numbers.")},
                                          csvOption(QStringLiteral("wheel,spia,number,count,windows"))},
               .arguments = {{.name = QStringLiteral("N"), .description = QStringLiteral("The spia, 1 to 90.")}},
               .notes = QStringLiteral(
                   "A window is counted only when it is over inside the period: an exit of the spia among the "
                   "period's last K draws of the wheel opens a window not yet closed, which is left out. A number "
                   "counts once per window, however many of its draws it came out in; the spia itself is among the "
                   "numbers. windows is how many windows were counted.")})
{
}

int FollowersCommand::run(const CommandLine &line) const
{
    const std::vector<int> wheels = line.wheels(QStringLiteral("wheel"), {});
    if (wheels.size() != 1)
        throw InputError(QStringLiteral("--wheel: followers are counted on one wheel (or TT) at a time"));
    const int wheel = wheels.front();
    bool ok = false;
    const int spia = line.arguments().value(0).toInt(&ok);
    if (!ok || spia < 1 || spia > highestNumber)
        throw InputError(QStringLiteral("the spia \"%1\" is not a number from 1 to 90").arg(line.arguments().value(0)));
    const int within = line.isSet(QStringLiteral("within")) ? line.positiveNumber(QStringLiteral("within")) : 1;
    const int top = line.isSet(QStringLiteral("top")) ? line.positiveNumber(QStringLiteral("top")) : -1;
    const stats::Period period = line.period();

    ArchiveHistory read = readStatsArchive(wheels);
    const stats::IndexedHistory history(std::move(read.draws), stats::IndexedCombinations::Numbers);
    const stats::DrawRange range = history.range(period);
    const stats::Followers followers = stats::followersOf(history, wheel, spia, within, range);
    const std::size_t shown = top < 0 ? followers.rows.size() : std::min(followers.rows.size(), std::size_t(top));
    QString out;
    if (line.isSet(QStringLiteral("csv"))) {
        out = QStringLiteral("wheel,spia,number,count,windows\n");
        for (std::size_t i = 0; i < shown; ++i)
            out += QStringLiteral("%1,%2,%3,%4,%5\n")
                       .arg(stats::wheelCode(wheel))
                       .arg(spia)
                       .arg(followers.rows[i].number)
                       .arg(followers.rows[i].count)
                       .arg(followers.windows);
        console::write(out.toUtf8());
        return 0;
    }
    out = statsAsked::wheelHeading(history, wheel, range) + QLatin1Char('\n');
    out += QStringLiteral("Spia %1: out %2, %3 of the next %4 counted")
               .arg(spia)
               .arg(console::counted(followers.spiaExits, QStringLiteral("time")))
               .arg(console::counted(followers.windows, QStringLiteral("window")))
               .arg(console::counted(within, QStringLiteral("draw")));
    if (followers.spiaExits > followers.windows)
        out += QStringLiteral(" (%1 not over yet)").arg(followers.spiaExits - followers.windows);
    out += QStringLiteral("\n\nNumber  Count  Share of the windows\n");
    for (std::size_t i = 0; i < shown; ++i) {
        const stats::FollowerCount &f = followers.rows[i];
        out += QStringLiteral("%1  %2  %3%\n")
                   .arg(f.number, 6)
                   .arg(f.count, 5)
                   .arg(followers.windows > 0 ? QString::number(100.0 * f.count / followers.windows, 'f', 1)
                                              : QStringLiteral("-"),
                        6);
    }
    console::write(out.toUtf8());
    return 0;
}

} // namespace quintavio
