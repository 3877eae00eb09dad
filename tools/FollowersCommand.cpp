#include "tools/FollowersCommand.h"

#include "common/InputError.h"
#include "stats/FairDraw.h"
#include "stats/Followers.h"
#include "tools/ChanceText.h"
#include "tools/CommandLine.h"
#include "tools/Console.h"
#include "tools/StatsArchive.h"
#include "tools/StatsAsked.h"

#include <algorithm>
#include <cmath>

namespace quintavio {

namespace {

// The options of `followers`, each declared once: the declaration lists them, run() reads them.
namespace option {
const Command::Option wheel{.name = QStringLiteral("wheel"),
                           .valueName = QStringLiteral("WHEEL"),
                           .description = QStringLiteral("The wheel: BA CA FI GE MI NA PA RM TO VE or its name, RN or "
                                                         "TT (a number out on any of the ten)."),
                           .required = true};
const Command::Option within{.name = QStringLiteral("within"),
                            .valueName = QStringLiteral("K"),
                            .description = QStringLiteral("The draws after each exit of the spia that make its "
                                                          "window, from 1 to 1000000. Default: 1.")};
const Command::Option top{.name = QStringLiteral("top"),
                         .valueName = QStringLiteral("T"),
                         .description = QStringLiteral("Only the first T numbers.")};
const Command::Option chance{.name = QStringLiteral("chance"),
                            .description = QStringLiteral(
                                "Beside each count what a fair draw gives if the number were independent of the "
                                "spia: the expected count, the lift (count / expected) and z; the text says how "
                                "many pairs were examined and how many of them chance alone puts at |z| >= 3.")};
const Command::Option csv = Command::csvOption(QStringLiteral("wheel,spia,number,count,windows (and "
                                                              "expected,lift,z with --chance)"));
} // namespace option

// The longest window: far more draws than the whole history holds, and far from the
// end of an int when added to a draw's index.
constexpr int kMostWithin = 1000000;

// The lift of a count over its expectation; empty when nothing is expected (no window).
QString liftText(int count, const stats::Expectation &e)
{
    return e.expected > 0 ? chance_text::csvFixed(count / e.expected) : QString();
}

} // namespace

FollowersCommand::FollowersCommand()
    : Command({.name = QStringLiteral("followers"),
               .aliases = {QStringLiteral("spia")},
               .summary = QStringLiteral("The numeri spia: how often each number came out in the draws after a "
                                         "number on a wheel."),
               .description = QStringLiteral(
                   "For each draw of the wheel in the period where the spia came out, the window of the wheel's "
                   "next K draws; for each number, the windows in which it came out on the wheel at least once, "
                   "most frequent first."),
               .options = QList<Option>{option::wheel, option::within} + periodOptions()
                          + QList<Option>{option::top, option::chance, option::csv},
               .arguments = {{.name = QStringLiteral("N"), .description = QStringLiteral("The spia, 1 to 90.")}},
               .notes = QStringLiteral(
                   "A window is counted only when it is over inside the period: an exit of the spia among the "
                   "period's last K draws of the wheel opens a window not yet closed, which is left out. A number "
                   "counts once per window, however many of its draws it came out in; the spia itself is among the "
                   "numbers. windows is how many windows were counted.")})
{
}

namespace {

// What was asked: the spia on one wheel, its window, the period and how the rows are shown.
struct FollowersAsked
{
    int wheel = 0;
    int spia = 0;
    int within = 1;
    int top = -1; // the rows shown; -1 every row
    stats::Period period;
    bool chance = false;
    bool csv = false;
};

FollowersAsked readAsked(const CommandLine &line)
{
    FollowersAsked asked;
    const std::vector<int> wheels = line.wheels(option::wheel, {});
    if (wheels.size() != 1)
        throw InputError(QStringLiteral("--wheel: followers are counted on one wheel (or TT) at a time"));
    asked.wheel = wheels.front();
    bool ok = false;
    asked.spia = line.arguments().value(0).toInt(&ok);
    if (!ok || asked.spia < 1 || asked.spia > highestNumber)
        throw InputError(QStringLiteral("the spia \"%1\" is not a number from 1 to 90").arg(line.arguments().value(0)));
    asked.within = line.isSet(option::within) ? line.number(option::within, 1, kMostWithin) : 1;
    asked.top = statsAsked::topRows(line, option::top);
    asked.period = line.period();
    asked.chance = line.isSet(option::chance);
    asked.csv = line.isSet(option::csv);
    return asked;
}

// The followers counted, how many rows are shown, and a fair draw's expectation of a count.
struct FollowersFound
{
    stats::Followers followers;
    std::size_t shown = 0;
    stats::Expectation fair;
};

FollowersFound computeFollowers(const stats::IndexedHistory &history, stats::DrawRange range, const FollowersAsked &asked)
{
    FollowersFound found;
    found.followers = stats::followersOf(history, asked.wheel, asked.spia, asked.within, range);
    const std::size_t rows = found.followers.rows.size();
    found.shown = asked.top < 0 ? rows : std::min(rows, std::size_t(asked.top));
    found.fair = stats::expectedFollowers(found.followers.windows, asked.within, stats::wheelsTogether(asked.wheel));
    return found;
}

QString csvText(const FollowersFound &found, const FollowersAsked &asked)
{
    const stats::Followers &followers = found.followers;
    QString out = asked.chance ? QStringLiteral("wheel,spia,number,count,windows,expected,lift,z\n")
                               : QStringLiteral("wheel,spia,number,count,windows\n");
    for (std::size_t i = 0; i < found.shown; ++i) {
        const stats::FollowerCount &f = followers.rows[i];
        out += QStringLiteral("%1,%2,%3,%4,%5")
                   .arg(stats::wheelCode(asked.wheel))
                   .arg(asked.spia)
                   .arg(f.number)
                   .arg(f.count)
                   .arg(followers.windows);
        if (asked.chance)
            out += QStringLiteral(",%1,%2,%3")
                       .arg(chance_text::csvFixed(found.fair.expected), liftText(f.count, found.fair),
                            chance_text::csvFixed(found.fair.z(f.count)));
        out += QLatin1Char('\n');
    }
    return out;
}

// The paragraph on chance: what a fair draw expects, and how many pairs deviate by |z| >= 3
// beside how many chance alone gives.
QString chanceText(const FollowersFound &found)
{
    const stats::Followers &followers = found.followers;
    const stats::Expectation &fair = found.fair;
    // Each of the 90 numbers, the spia itself included, makes a pair with the spia.
    const int pairs = int(followers.rows.size());
    const double held = followers.windows > 0 ? fair.expected / followers.windows : 0;
    const int deviating = int(std::count_if(followers.rows.begin(), followers.rows.end(), [&](const stats::FollowerCount &f) {
        return fair.sd > 0 && std::abs(fair.z(f.count)) >= 3;
    }));
    return QStringLiteral("A fair draw, each number independent of the spia: %1 expected in each number's count "
                          "(each window holds it with chance %2).\n%3 pairs examined: %4 at |z| >= 3, where "
                          "chance alone gives %5.\n")
        .arg(chance_text::csvFixed(fair.expected), QString::number(held, 'g', 4))
        .arg(pairs)
        .arg(deviating)
        .arg(chance_text::csvFixed(pairs * stats::chanceOfDeviation(followers.windows, held, 3)));
}

QString text(const stats::IndexedHistory &history, stats::DrawRange range, const FollowersFound &found,
             const FollowersAsked &asked)
{
    const stats::Followers &followers = found.followers;
    QString out = statsAsked::wheelHeading(history, asked.wheel, range) + QLatin1Char('\n');
    out += QStringLiteral("Spia %1: out %2, %3 of the next %4 counted")
               .arg(asked.spia)
               .arg(console::counted(followers.spiaExits, QStringLiteral("time")))
               .arg(console::counted(followers.windows, QStringLiteral("window")))
               .arg(console::counted(asked.within, QStringLiteral("draw")));
    if (followers.spiaExits > followers.windows)
        out += QStringLiteral(" (%1 not over yet)").arg(followers.spiaExits - followers.windows);
    out += QLatin1Char('\n');
    if (asked.chance)
        out += chanceText(found);
    out += QStringLiteral("\nNumber  Count  Share of the windows");
    if (asked.chance)
        out += QStringLiteral("  Expected   Lift       z");
    out += QLatin1Char('\n');
    for (std::size_t i = 0; i < found.shown; ++i) {
        const stats::FollowerCount &f = followers.rows[i];
        out += QStringLiteral("%1  %2  %3%")
                   .arg(f.number, 6)
                   .arg(f.count, 5)
                   .arg(followers.windows > 0 ? QString::number(100.0 * f.count / followers.windows, 'f', 1)
                                              : QStringLiteral("-"),
                        6);
        if (asked.chance)
            out += QString(13, QLatin1Char(' ')) // under "Share of the windows"
                   + QStringLiteral("  %1  %2  %3")
                         .arg(chance_text::csvFixed(found.fair.expected), 8)
                         .arg(liftText(f.count, found.fair), 5)
                         .arg(chance_text::csvFixed(found.fair.z(f.count)), 6);
        out += QLatin1Char('\n');
    }
    return out;
}

} // namespace

int FollowersCommand::run(const CommandLine &line) const
{
    const FollowersAsked asked = readAsked(line);
    ArchiveHistory read = readStatsArchive({asked.wheel});
    const stats::IndexedHistory history(std::move(read.draws), stats::IndexedCombinations::Numbers);
    const stats::DrawRange range = history.range(asked.period);
    const FollowersFound found = computeFollowers(history, range, asked);
    console::write((asked.csv ? csvText(found, asked) : text(history, range, found, asked)).toUtf8());
    return 0;
}

} // namespace quintavio
