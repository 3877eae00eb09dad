#include "tools/ProfileCommand.h"

#include "common/InputError.h"
#include "stats/FairDraw.h"
#include "stats/Profile.h"
#include "stats/ProfileChance.h"
#include "stats/TypedInput.h"
#include "tools/ChanceText.h"
#include "tools/CommandLine.h"
#include "tools/Console.h"
#include "tools/StatsArchive.h"
#include "tools/StatsAsked.h"


namespace quintavio {

namespace {

// The options of `profile`, each declared once: the declaration lists them, run() reads them.
namespace option {
const Command::Option chance{.name = QStringLiteral("chance"),
                             .description = QStringLiteral(
                                 "Beside the figures what a fair draw gives: z beside each frequency and its "
                                 "expectation (times out on TT too), the chance of the delay and of each positional "
                                 "delay (\"1 in X\").")};
const Command::Option csv = Command::csvOption(QStringLiteral("figure,key,value,expected,last_before,ended (and "
                                                              "z,p_delay with --chance)"));
} // namespace option

const char *const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};

QString fixed(double value)
{
    return QString::number(value, 'f', 2);
}

using stats::ProfileChance;

// With `chance`, the columns z and p_delay at the end.
QString csv(const stats::CombinationProfile &p, const stats::IndexedHistory &history, bool chance)
{
    const stats::Combination &c = p.combination;
    auto date = [&](int draw) { return draw < 0 ? QString() : statsAsked::dateText(history.exitDate(p.wheel, c, draw)); };
    QString out = chance ? QStringLiteral("figure,key,value,expected,last_before,ended,z,p_delay\n")
                         : QStringLiteral("figure,key,value,expected,last_before,ended\n");
    auto row = [&](const QString &figure, const QString &key, const QString &value, const QString &expected = {},
                   const QString &lastBefore = {}, const QString &ended = {}, const QString &z = {},
                   const QString &pDelay = {}) {
        QStringList fields{figure, key, value, expected, lastBefore, ended};
        if (chance)
            fields << z << pDelay;
        out += console::csvLine(fields);
    };
    // A count beside its expectation: the expected value always, z with --chance.
    auto counted = [&](const QString &figure, const QString &key, int value, const stats::Expectation &e) {
        row(figure, key, QString::number(value), fixed(e.expected), {}, {},
            chance ? chance_text::csvFixed(e.z(value)) : QString());
    };
    auto delay = [&](const QString &figure, const QString &key, int value, double pDelay) {
        row(figure, key, QString::number(value), {}, {}, {}, {}, chance ? chance_text::csvChance(pDelay) : QString());
    };
    const ProfileChance fair(p);
    row(QStringLiteral("draws"), {}, QString::number(p.draws));
    delay(QStringLiteral("delay"), {}, p.figures.delay, fair.delayChance(p.figures.delay));
    row(QStringLiteral("max_delay"), {}, QString::number(p.figures.maxDelay));
    row(QStringLiteral("max_closed_run"), {}, QString::number(p.longestClosedRun));
    counted(QStringLiteral("frequency"), {}, p.figures.frequency, fair.frequency);
    if (chance)
        counted(QStringLiteral("times_out"), {}, p.figures.timesOut, fair.timesOut);
    else
        row(QStringLiteral("times_out"), {}, QString::number(p.figures.timesOut));
    row(QStringLiteral("last_date"), {}, statsAsked::dateText(p.figures.lastDate));
    if (c.size() == 1) {
        for (int i = 0; i < numbersPerWheel; ++i)
            counted(QStringLiteral("position"), QString::number(i + 1), p.byPosition[std::size_t(i)], fair.inPosition);
        for (int i = 0; i < numbersPerWheel; ++i) {
            const stats::DelayFigures &f = p.positional[std::size_t(i)];
            delay(QStringLiteral("positional_delay"), QString::number(i + 1), f.delay, fair.positionalDelayChance(f.delay));
            row(QStringLiteral("positional_max_delay"), QString::number(i + 1), QString::number(f.maxDelay));
        }
    }
    for (int m = 0; m < 12; ++m) {
        row(QStringLiteral("month_draws"), QString::number(m + 1), QString::number(p.drawsByMonth[std::size_t(m)]));
        counted(QStringLiteral("month"), QString::number(m + 1), p.byMonth[std::size_t(m)], fair.byMonth[std::size_t(m)]);
    }
    for (std::size_t i = 0; i < p.runs.size(); ++i)
        row(QStringLiteral("run"), QString::number(i + 1), QString::number(p.runs[i].length), {},
            date(p.runs[i].lastBefore), date(p.runs[i].ended));
    return out;
}

QString text(const stats::CombinationProfile &p, const stats::IndexedHistory &history, stats::DrawRange range,
             const ProfileChance *chance)
{
    const stats::Combination &c = p.combination;
    auto date = [&](int draw) { return statsAsked::dateText(history.exitDate(p.wheel, c, draw)); };
    auto z = [&](int value, const stats::Expectation &e) {
        return chance ? QStringLiteral("  %1").arg(chance_text::csvFixed(e.z(value)), 6) : QString();
    };
    QString out = QStringLiteral("Profile of %1 on %2\n").arg(c.text(), statsAsked::wheelHeading(history, p.wheel, range));
    out += QStringLiteral("Delay %1").arg(p.figures.delay);
    if (chance)
        out += QStringLiteral(" (a fair draw: %1)").arg(chance_text::oneIn(chance->delayChance(p.figures.delay)));
    out += QStringLiteral(", maximum delay %1 (closed runs only: %2), last out %3\n")
               .arg(p.figures.maxDelay)
               .arg(p.longestClosedRun)
               .arg(statsAsked::dateText(p.figures.lastDate));
    out += QStringLiteral("Frequency %1, a fair draw's expectation %2").arg(p.figures.frequency).arg(fixed(p.expectedFrequency));
    if (chance)
        out += QStringLiteral(", z %1").arg(chance_text::csvFixed(chance->frequency.z(p.figures.frequency)));
    if (p.wheel == stats::kTutte) {
        out += QStringLiteral("; times out on the ten %1").arg(p.figures.timesOut);
        if (chance)
            out += QStringLiteral(", expected %1, z %2")
                       .arg(chance_text::csvFixed(chance->timesOut.expected),
                            chance_text::csvFixed(chance->timesOut.z(p.figures.timesOut)));
    }
    out += QLatin1Char('\n');
    if (c.size() == 1) {
        out += QStringLiteral("\nPosition  Frequency  Expected  Delay  Max delay");
        out += chance ? QStringLiteral("       z  Chance of the delay\n") : QStringLiteral("\n");
        for (int i = 0; i < numbersPerWheel; ++i) {
            const stats::DelayFigures &f = p.positional[std::size_t(i)];
            out += QStringLiteral("%1  %2  %3  %4  %5")
                       .arg(i + 1, 8)
                       .arg(p.byPosition[std::size_t(i)], 9)
                       .arg(fixed(p.expectedByPosition[std::size_t(i)]), 8)
                       .arg(f.delay, 5)
                       .arg(f.maxDelay, 9);
            if (chance)
                out += z(p.byPosition[std::size_t(i)], chance->inPosition)
                       + QStringLiteral("  ") + chance_text::oneIn(chance->positionalDelayChance(f.delay));
            out += QLatin1Char('\n');
        }
    }
    out += QStringLiteral("\nMonth      Draws  Frequency  Expected");
    out += chance ? QStringLiteral("       z\n") : QStringLiteral("\n");
    for (int m = 0; m < 12; ++m)
        out += QStringLiteral("%1  %2  %3  %4")
                   .arg(QLatin1String(kMonths[m]), -9)
                   .arg(p.drawsByMonth[std::size_t(m)], 5)
                   .arg(p.byMonth[std::size_t(m)], 9)
                   .arg(fixed(p.expectedByMonth[std::size_t(m)]), 8)
               + (chance ? z(p.byMonth[std::size_t(m)], chance->byMonth[std::size_t(m)]) : QString()) + QLatin1Char('\n');
    out += QStringLiteral("\nRuns, oldest first:\n   Run  Last before  Ended\n");
    for (const stats::Run &run : p.runs)
        out += QStringLiteral("%1  %2  %3\n")
                   .arg(run.length, 6)
                   .arg(run.lastBefore < 0 ? QStringLiteral("-") : date(run.lastBefore), -11)
                   .arg(run.ended < 0 ? QStringLiteral("still running") : date(run.ended));
    return out;
}

} // namespace

ProfileCommand::ProfileCommand()
    : Command({.name = QStringLiteral("profile"),
               .aliases = {QStringLiteral("scheda")},
               .summary = QStringLiteral("The profile (scheda) of a number or combination on one wheel: every run, "
                                         "frequency by position and by month, delays."),
               .description = QStringLiteral(
                   "The profile of one combination on one wheel or Tutte over the period: the current delay, the "
                   "maximum (all runs, and closed runs only), the frequency and a fair draw's expectation, the "
                   "frequency and the delay by position (numbers only: the estratto determinato), the frequency "
                   "by month of the year, and every run with the dates around it."),
               .options = periodOptions() + QList<Option>{option::chance, option::csv},
               .arguments = {{.name = QStringLiteral("WHEEL"),
                              .description = QStringLiteral("A wheel by code or name (NA, Napoli), RN or TT.")},
                             {.name = QStringLiteral("COMBINATION"),
                              .description = QStringLiteral("A number (53), an ambo (25-90) ... up to five numbers.")}},
               .notes = QStringLiteral(
                   "CSV figures: draws, delay, max_delay, max_closed_run, frequency (with expected), times_out, "
                   "last_date; for a number position and positional_delay, positional_max_delay by position 1-5; "
                   "month_draws and month by month 1-12; run by its place, oldest first, with last_before and "
                   "ended.\nExpected: a combination of s numbers comes out in one draw of one wheel with chance "
                   "C(90-s, 5-s)/C(90, 5), a number in a given position with 1/90; on Tutte a draw that drew k of "
                   "the ten holds it with 1 - (1 - p)^k. A combination that never came out on the wheel in the "
                   "period is refused (status 2).")})
{
}

int ProfileCommand::run(const CommandLine &line) const
{
    const QStringList arguments = line.arguments();
    int wheel = -1;
    try {
        wheel = stats::parseTypedWheel(arguments.value(0));
    } catch (const InputError &e) {
        throw InputError(QStringLiteral("WHEEL: %1").arg(e.message()));
    }
    const stats::Combination combination = stats::Combination::parse(arguments.value(1));
    const stats::Period period = line.period();

    ArchiveHistory read = readStatsArchive({wheel});
    const stats::IndexedHistory history = statsAsked::indexed(std::move(read.draws), {combination});
    const stats::DrawRange range = history.range(period);
    const stats::CombinationProfile profile = stats::profileOf(history, wheel, combination, range);
    if (profile.figures.frequency == 0)
        throw InputError(QStringLiteral("%1 never came out on %2 in the period asked (%3): there is no profile to "
                                        "show")
                             .arg(combination.text(), stats::wheelName(wheel),
                                  console::counted(profile.draws, QStringLiteral("draw"))));
    const ProfileChance fair(profile);
    const ProfileChance *chance = line.isSet(option::chance) ? &fair : nullptr;
    console::write((line.isSet(option::csv) ? csv(profile, history, chance != nullptr) : text(profile, history, range, chance))
                       .toUtf8());
    return 0;
}

} // namespace quintavio
