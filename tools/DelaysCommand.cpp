#include "tools/DelaysCommand.h"

#include "common/InputError.h"
#include "stats/Combination.h"
#include "stats/Delays.h"
#include "stats/FairDraw.h"
#include "stats/PeriodCounts.h"
#include "stats/WinChance.h"
#include "tools/ChanceText.h"
#include "tools/CommandLine.h"
#include "tools/Console.h"
#include "tools/StatsArchive.h"

#include <charconv>
#include <cstdio>
#include <optional>

namespace quintavio {

namespace {

// Appends the decimal digits of a non-negative number.
char *putNumber(char *at, int n)
{
    return std::to_chars(at, at + 12, n).ptr;
}

// One CSV row, written by hand: the whole ambi table is 48,000 rows.
void appendCsvRow(QByteArray &out, const QByteArray &code, const stats::DelayFigures &f)
{
    char line[96];
    char *at = std::copy(code.begin(), code.end(), line);
    *at++ = ',';
    for (int i = 0; i < f.combination.size(); ++i) {
        if (i > 0)
            *at++ = '-';
        at = putNumber(at, f.combination.at(i));
    }
    for (int value : {f.delay, f.maxDelay, f.frequency}) {
        *at++ = ',';
        at = putNumber(at, value);
    }
    *at++ = ',';
    if (f.lastDate.isValid()) {
        int year = 0, month = 0, day = 0;
        f.lastDate.getDate(&year, &month, &day);
        at += std::snprintf(at, 16, "%04d-%02d-%02d", year, month, day);
    }
    *at++ = '\n';
    out.append(line, at - line);
}

// What a fair draw gives beside one row of delays: the chance of its delay, its expected
// frequency and the frequency's z.
struct RowChance
{
    double delayChance = 0;
    stats::Expectation frequency;
};

RowChance rowChance(const stats::DelayFigures &f, int wheel, const stats::PeriodCounts &counts)
{
    const int sorte = f.combination.size();
    return {stats::delayChance(sorte, f.delay, stats::wheelsTogether(wheel)),
            stats::expectedFrequency(sorte, counts.draws)};
}

void appendCsvChance(QByteArray &out, const RowChance &chance, int frequency)
{
    out.chop(1); // the row's newline
    out += ',' + chance_text::csvChance(chance.delayChance).toLatin1() + ','
           + chance_text::csvFixed(chance.frequency.expected).toLatin1() + ','
           + chance_text::csvFixed(chance.frequency.z(frequency)).toLatin1() + '\n';
}

// The combinations asked, each once in the order given; all numbers, or all ambi with
// --ambi, when none is given.
std::vector<stats::Combination> askedCombinations(const CommandLine &line)
{
    std::vector<stats::Combination> combinations;
    for (const QString &text : line.arguments()) {
        QString why;
        const std::optional<stats::Combination> c = stats::Combination::parse(text, &why);
        if (!c)
            throw InputError(why);
        if (std::find(combinations.begin(), combinations.end(), *c) == combinations.end())
            combinations.push_back(*c);
    }
    const bool ambi = line.isSet(QStringLiteral("ambi"));
    if (!combinations.empty() && ambi)
        throw InputError(QStringLiteral("--ambi asks for all the ambi: give either --ambi or combinations"));
    if (combinations.empty())
        combinations = stats::Combination::all(ambi ? 2 : 1);
    return combinations;
}

// The heading of a wheel's table: the period of its own draws in the history (a bound
// the user set is shown as set) and how many draws count.
QByteArray heading(const stats::WheelDelays &result, const stats::Period &period, const stats::History &history)
{
    const QDate firstHeld = history.empty() ? QDate() : history.front().date;
    const QDate lastHeld = history.empty() ? QDate() : history.back().date;
    const QDate from = period.from.isValid() ? period.from : result.firstDate.isValid() ? result.firstDate : firstHeld;
    const QDate until = period.until.isValid() ? period.until : result.lastDate.isValid() ? result.lastDate : lastHeld;
    const QString draws = console::counted(result.draws, QStringLiteral("draw"));
    return QStringLiteral("%1 %2: %3 to %4, %5\n")
        .arg(stats::wheelCode(result.wheel), stats::wheelName(result.wheel), from.toString(Qt::ISODate),
             until.toString(Qt::ISODate),
             result.wheel == stats::kTutte ? draws + QStringLiteral(" of the ten wheels, each counted once")
                                           : draws + QStringLiteral(" of the wheel"))
        .toUtf8();
}

// The table of one wheel; with `counts`, a fair draw's figures beside each row.
QByteArray textTable(const stats::WheelDelays &result, std::size_t shown, const stats::PeriodCounts *counts)
{
    int width = int(qstrlen("Combination"));
    for (std::size_t r = 0; r < shown; ++r)
        width = std::max(width, int(result.rows[r].combination.text().size()));
    QString out = QStringLiteral("%1  %2  %3  %4  %5")
                      .arg(QStringLiteral("Combination"), -width)
                      .arg(QStringLiteral("Delay"), 6)
                      .arg(QStringLiteral("Max delay"), 9)
                      .arg(QStringLiteral("Frequency"), 9)
                      .arg(QStringLiteral("Last date"), counts ? -10 : 0);
    if (counts)
        out += QStringLiteral("  %1  %2  %3").arg(QStringLiteral("Chance of the delay"), -19).arg(QStringLiteral("Expected"), 8).arg(QStringLiteral("z"), 6);
    out += QLatin1Char('\n');
    for (std::size_t r = 0; r < shown; ++r) {
        const stats::DelayFigures &f = result.rows[r];
        out += QStringLiteral("%1  %2  %3  %4  %5")
                   .arg(f.combination.text(), -width)
                   .arg(f.delay, 6)
                   .arg(f.maxDelay, 9)
                   .arg(f.frequency, 9)
                   .arg(f.lastDate.isValid() ? f.lastDate.toString(Qt::ISODate) : QStringLiteral("never"), counts ? -10 : 0);
        if (counts) {
            const RowChance c = rowChance(f, result.wheel, *counts);
            out += QStringLiteral("  %1  %2  %3")
                       .arg(chance_text::oneIn(c.delayChance), -19)
                       .arg(chance_text::csvFixed(c.frequency.expected), 8)
                       .arg(chance_text::csvFixed(c.frequency.z(f.frequency)), 6);
        }
        out += QLatin1Char('\n');
    }
    return out.toUtf8();
}

} // namespace

DelaysCommand::DelaysCommand()
    : Command({.name = QStringLiteral("delays"),
               .aliases = {QStringLiteral("ritardi")},
               .summary = QStringLiteral("Delay, maximum delay, frequency and last date of numbers (or ambi, terni "
                                         "...) per wheel, the longest delay first."),
               .description = QStringLiteral("Delay, maximum delay, frequency and last date of numbers, ambi, terni "
                                             "... on each wheel asked, over the draws of the period, the longest delay "
                                             "first."),
               .options = QList<Option>{wheelOption(QStringLiteral("each of the ten"))} + periodOptions()
                          + QList<Option>{{.name = QStringLiteral("ambi"),
                                           .description = QStringLiteral("All 4005 ambi instead of all 90 numbers.")},
                                          {.name = QStringLiteral("top"),
                                           .valueName = QStringLiteral("N"),
                                           .description = QStringLiteral("Only the first N rows of each wheel.")},
                                          {.name = QStringLiteral("chance"),
                                           .description = QStringLiteral(
                                               "Beside each figure what a fair draw gives: the chance of such a delay "
                                               "(\"1 in X\"), the expected frequency and its z; in each wheel's "
                                               "heading the numbers' uniformity (chi-square x 89/85 and its p-value).")},
                                          csvOption(QStringLiteral("wheel,combination,delay,max_delay,frequency,last_date "
                                                                   "(and p_delay,expected,z with --chance)"))},
               .arguments = {{.name = QStringLiteral("COMBINATION"),
                              .description = QStringLiteral("A number (53), an ambo (25-90), a terno (1-2-3) ... up to "
                                                            "five numbers."),
                              .optional = true,
                              .repeatable = true}},
               .notes = QStringLiteral("Delay: the wheel's draws in the period since the combination last came out (0 "
                                       "when it came out in the last one; all the wheel's draws when it never did). "
                                       "Draws in which the wheel was not drawn do not count. Newspapers' \"colpi\" are "
                                       "the delay plus one.")})
{
}

int DelaysCommand::run(const CommandLine &line) const
{
    std::vector<int> tenWheels;
    for (int w = 0; w < wheelCount; ++w)
        tenWheels.push_back(w);
    const std::vector<int> wheels = line.wheels(QStringLiteral("wheel"), tenWheels);
    const stats::Period period = line.period();
    const int top = line.isSet(QStringLiteral("top")) ? line.positiveNumber(QStringLiteral("top")) : -1;
    const std::vector<stats::Combination> combinations = askedCombinations(line);

    const ArchiveHistory history = readStatsArchive(wheels);
    const bool csv = line.isSet(QStringLiteral("csv"));
    const bool chance = line.isSet(QStringLiteral("chance"));
    QByteArray out;
    if (csv)
        out += chance ? "wheel,combination,delay,max_delay,frequency,last_date,p_delay,expected,z\n"
                      : "wheel,combination,delay,max_delay,frequency,last_date\n";
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        const int wheel = wheels[i];
        const stats::WheelDelays result = stats::computeDelays(history.draws, wheel, period, combinations);
        const std::size_t shown = top < 0 ? result.rows.size() : std::min(result.rows.size(), std::size_t(top));
        const stats::PeriodCounts counts = chance ? stats::countPeriod(history.draws, wheel, period) : stats::PeriodCounts();
        if (csv) {
            const QByteArray code = stats::wheelCode(wheel).toLatin1();
            out.reserve(out.size() + qsizetype(shown) * (chance ? 64 : 40));
            for (std::size_t r = 0; r < shown; ++r) {
                appendCsvRow(out, code, result.rows[r]);
                if (chance)
                    appendCsvChance(out, rowChance(result.rows[r], wheel, counts), result.rows[r].frequency);
            }
        } else {
            if (i > 0)
                out += '\n';
            out += heading(result, period, history.draws);
            if (chance)
                out += QStringLiteral("Uniformity of the numbers%1: %2\n")
                           .arg(wheel == stats::kTutte ? QStringLiteral(" (times out on the ten)") : QString(),
                                chance_text::uniformityText(stats::uniformity(counts.timesOut)))
                           .toUtf8();
            out += textTable(result, shown, chance ? &counts : nullptr);
        }
        console::write(out);
        out.clear();
    }
    return 0;
}

} // namespace quintavio
