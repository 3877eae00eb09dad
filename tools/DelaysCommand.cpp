#include "tools/DelaysCommand.h"

#include "common/Error.h"
#include "common/InputError.h"
#include "stats/Combination.h"
#include "stats/DelayChance.h"
#include "stats/Delays.h"
#include "stats/FairDraw.h"
#include "stats/PeriodCounts.h"
#include "stats/WinChance.h"
#include "tools/AmbiTables.h"
#include "tools/ChanceText.h"
#include "tools/CommandLine.h"
#include "tools/Console.h"
#include "tools/StatsArchive.h"
#include "tools/StatsAsked.h"

#include <QLocale>

#include <charconv>
#include <cstdio>

namespace quintavio {

namespace {

// The options of `delays`, each declared once: the declaration lists them, run() reads them.
namespace option {
const Command::Option wheel = Command::wheelOption(QStringLiteral("each of the ten"));
const Command::Option &ambi = Command::ambiOption();
const Command::Option sort{.name = QStringLiteral("sort"),
                           .valueName = QStringLiteral("ORDER"),
                           .description = QStringLiteral(
                               "The order of the rows: delay (the longest first, the default), max (the longest "
                               "maximum delay first), frequency (the most frequent first) or number (the "
                               "combinations in ascending order). Equal rows stay in the order of their delay.")};
const Command::Option &top = Command::topRowsOption();
const Command::Option position{.name = QStringLiteral("position"),
                               .valueName = QStringLiteral("P"),
                               .description = QStringLiteral(
                                   "The estratto determinato: a number counts as out only when it came out in "
                                   "position P (1-5) of the wheel (on TT, of any of the ten). Numbers only.")};
const Command::Option month{.name = QStringLiteral("month"),
                            .valueName = QStringLiteral("M"),
                            .description = QStringLiteral("Only the draws of month M (1-12) of each year count, in "
                                                          "every figure (the statistica del mese).")};
const Command::Option times{.name = QStringLiteral("times"),
                            .description = QStringLiteral(
                                "A column times_out after the others: on TT each of the ten a combination came out "
                                "on counts (the frequency counts a draw once); on one wheel it equals the "
                                "frequency.")};
const Command::Option closedRuns{.name = QStringLiteral("closed-runs"),
                                 .description = QStringLiteral(
                                     "The maximum delay counts only runs that began and ended with an exit inside "
                                     "the period: not the run under way when the period starts nor the one still "
                                     "running.")};
const Command::Option chance{.name = QStringLiteral("chance"),
                             .description = QStringLiteral(
                                 "Beside each figure what a fair draw gives: the chance of such a delay (\"1 in "
                                 "X\"), the expected frequency (times out with --times) and its z; in each wheel's "
                                 "heading the numbers' uniformity (chi-square x 89/85 and its p-value).")};
const Command::Option across{.name = QStringLiteral("across"),
                             .valueName = QStringLiteral("K"),
                             .description = QStringLiteral(
                                 "With --ambi: every ambo by its K-th longest delay among the ten wheels (1-10), "
                                 "absent at least that long on K of them, longest first; CSV "
                                 "combination,across,delay,wheels, the K wheels as NA:1903;MI:1775;...")};
const Command::Option csv = Command::csvOption(QStringLiteral(
    "wheel,combination,delay,max_delay,frequency,last_date (then times_out with --times, and p_delay,expected,z "
    "with --chance)"));
} // namespace option

// Appends the decimal digits of a non-negative number.
char *putNumber(char *at, int n)
{
    return std::to_chars(at, at + 12, n).ptr;
}

// What was asked: the wheels, the period, the combinations and how the table shows them.
struct DelaysAsked
{
    std::vector<int> wheels;
    stats::Period period;
    std::vector<stats::Combination> combinations;
    stats::DelayOrder order = stats::DelayOrder::Delay;
    int top = -1;           // the rows of each wheel; -1 every row
    stats::DelayCounting counting;
    int month = 0;          // 1-12: only the draws of that month of the year; 0 every month
    bool timesOut = false;  // the times_out column
    bool chance = false;    // a fair draw's figures beside each row
    bool csv = false;
};

// One wheel's table as computed: its rows in the order asked, how many are shown, and
// the period's counts for a fair draw's figures (empty without --chance).
struct WheelTable
{
    stats::WheelDelays result;
    std::size_t shown = 0;
    stats::PeriodCounts counts;
};

// One CSV row, written by hand: the whole ambi table is 48,000 rows.
void appendCsvRow(QByteArray &out, const QByteArray &code, const stats::DelayFigures &f, bool timesOut)
{
    char line[112];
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
    if (timesOut) {
        *at++ = ',';
        at = putNumber(at, f.timesOut);
    }
    *at++ = '\n';
    out.append(line, at - line);
}

stats::DelayRowChance rowChance(const stats::DelayFigures &f, int wheel, const stats::PeriodCounts &counts,
                                const DelaysAsked &asked)
{
    return stats::delayRowChance(f, wheel, counts, asked.counting, asked.timesOut);
}

void appendCsvChance(QByteArray &out, const stats::DelayRowChance &chance)
{
    out.chop(1); // the row's newline
    out += ',' + chance_text::csvChance(chance.delayChance).toLatin1() + ','
           + chance_text::csvFixed(chance.expectation.expected).toLatin1() + ','
           + chance_text::csvFixed(chance.expectation.z(chance.observed)).toLatin1() + '\n';
}

// The heading of a wheel's table: the first and last of the wheel's own draws that count
// and how many they are; the month and the position when asked.
QByteArray heading(const stats::WheelDelays &result, const DelaysAsked &asked)
{
    const QString name = stats::wheelCode(result.wheel) + QLatin1Char(' ') + stats::wheelName(result.wheel);
    const QString month = asked.month > 0 ? QStringLiteral(" in %1").arg(QLocale::c().monthName(asked.month))
                                          : QString();
    const QString drawsOf = result.wheel == stats::kTutte ? QStringLiteral(" of the ten wheels") : QStringLiteral(" of the wheel");
    QString text;
    if (result.draws == 0)
        text = QStringLiteral("%1: no draws%2%3 in the period").arg(name, drawsOf, month);
    else
        text = QStringLiteral("%1: %2 to %3, %4%5%6%7")
                   .arg(name, result.firstDate.toString(Qt::ISODate), result.lastDate.toString(Qt::ISODate),
                        console::counted(result.draws, QStringLiteral("draw")), drawsOf, month,
                        result.wheel == stats::kTutte ? QStringLiteral(", each counted once") : QString());
    if (asked.counting.position > 0)
        text += QStringLiteral("; out only in position %1 (estratto determinato)").arg(asked.counting.position);
    if (asked.counting.runs == stats::RunCounting::ClosedRuns)
        text += QStringLiteral("; maximum delay of closed runs only");
    return (text + QLatin1Char('\n')).toUtf8();
}

// The table of one wheel; with `counts`, a fair draw's figures beside each row.
QByteArray textTable(const stats::WheelDelays &result, std::size_t shown, const DelaysAsked &asked,
                     const stats::PeriodCounts *counts)
{
    int width = int(qstrlen("Combination"));
    for (std::size_t r = 0; r < shown; ++r)
        width = std::max(width, int(result.rows[r].combination.text().size()));
    QString out = QStringLiteral("%1  %2  %3  %4")
                      .arg(QStringLiteral("Combination"), -width)
                      .arg(QStringLiteral("Delay"), 6)
                      .arg(QStringLiteral("Max delay"), 9)
                      .arg(QStringLiteral("Frequency"), 9);
    if (asked.timesOut)
        out += QStringLiteral("  %1").arg(QStringLiteral("Times out"), 9);
    out += QStringLiteral("  %1").arg(QStringLiteral("Last date"), counts ? -10 : 0);
    if (counts)
        out += QStringLiteral("  %1  %2  %3").arg(QStringLiteral("Chance of the delay"), -19).arg(QStringLiteral("Expected"), 8).arg(QStringLiteral("z"), 6);
    out += QLatin1Char('\n');
    for (std::size_t r = 0; r < shown; ++r) {
        const stats::DelayFigures &f = result.rows[r];
        out += QStringLiteral("%1  %2  %3  %4")
                   .arg(f.combination.text(), -width)
                   .arg(f.delay, 6)
                   .arg(f.maxDelay, 9)
                   .arg(f.frequency, 9);
        if (asked.timesOut)
            out += QStringLiteral("  %1").arg(f.timesOut, 9);
        out += QStringLiteral("  %1").arg(f.lastDate.isValid() ? f.lastDate.toString(Qt::ISODate) : QStringLiteral("never"),
                                          counts ? -10 : 0);
        if (counts) {
            const stats::DelayRowChance c = rowChance(f, result.wheel, *counts, asked);
            out += QStringLiteral("  %1  %2  %3")
                       .arg(chance_text::oneIn(c.delayChance), -19)
                       .arg(chance_text::csvFixed(c.expectation.expected), 8)
                       .arg(chance_text::csvFixed(c.expectation.z(c.observed)), 6);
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
               .options = QList<Option>{option::wheel} + periodOptions()
                          + QList<Option>{option::ambi, option::sort, option::top, option::position, option::month,
                                          option::times, option::closedRuns, option::chance, option::across,
                                          option::csv},
               .arguments = {combinationsArgument()},
               .notes = QStringLiteral(
                   "Delay: the wheel's draws in the period since the combination last came out (0 when it came out "
                   "in the last one; all the wheel's draws when it never did). Draws in which the wheel was not "
                   "drawn do not count. Newspapers' \"colpi\" are the delay plus one.\nMaximum delay: the longest "
                   "run of the wheel's draws without the combination; by default every run of the period counts, "
                   "the one already under way when the period starts and the one still running included; with "
                   "--closed-runs only runs between two exits inside the period (0 with fewer than two exits).\n"
                   "With --month M the period's draws of other months do not exist for any figure: the delay is "
                   "counted in draws of month M.")})
{
}

namespace {

DelaysAsked readAsked(const CommandLine &line)
{
    DelaysAsked asked;
    asked.wheels = statsAsked::wheelsOrTheTen(line, option::wheel);
    asked.period = line.period();
    asked.top = statsAsked::topRows(line, option::top);
    if (line.isSet(option::sort)) {
        try {
            asked.order = stats::parseDelayOrder(line.value(option::sort));
        } catch (const InputError &e) {
            throw InputError(QStringLiteral("--sort ") + e.message());
        }
    }
    if (line.isSet(option::position))
        asked.counting.position = line.number(option::position, 1, numbersPerWheel);
    if (line.isSet(option::month))
        asked.month = line.number(option::month, 1, 12);
    if (line.isSet(option::closedRuns))
        asked.counting.runs = stats::RunCounting::ClosedRuns;
    asked.timesOut = line.isSet(option::times);
    asked.chance = line.isSet(option::chance);
    asked.csv = line.isSet(option::csv);
    asked.combinations = statsAsked::combinations(line, option::ambi);
    if (asked.counting.position > 0
        && std::any_of(asked.combinations.begin(), asked.combinations.end(),
                       [](const stats::Combination &c) { return c.size() > 1; }))
        throw InputError(QStringLiteral("--position counts numbers only: a combination of two numbers or more has no "
                                        "single position"));
    return asked;
}

WheelTable computeTable(const stats::History &draws, int wheel, const DelaysAsked &asked)
{
    WheelTable table;
    table.result = stats::computeDelays(draws, wheel, asked.period, asked.combinations, asked.counting);
    if (asked.order != stats::DelayOrder::Delay)
        stats::sortDelays(table.result.rows, asked.order);
    const std::size_t rows = table.result.rows.size();
    table.shown = asked.top < 0 ? rows : std::min(rows, std::size_t(asked.top));
    if (asked.chance)
        table.counts = stats::countPeriod(draws, wheel, asked.period);
    return table;
}

QByteArray csvHeader(const DelaysAsked &asked)
{
    QByteArray out = "wheel,combination,delay,max_delay,frequency,last_date";
    if (asked.timesOut)
        out += ",times_out";
    if (asked.chance)
        out += ",p_delay,expected,z";
    return out + '\n';
}

QByteArray csvRows(const WheelTable &table, const DelaysAsked &asked)
{
    const int wheel = table.result.wheel;
    const QByteArray code = stats::wheelCode(wheel).toLatin1();
    QByteArray out;
    out.reserve(qsizetype(table.shown) * (asked.chance ? 64 : 40));
    for (std::size_t r = 0; r < table.shown; ++r) {
        appendCsvRow(out, code, table.result.rows[r], asked.timesOut);
        if (asked.chance)
            appendCsvChance(out, rowChance(table.result.rows[r], wheel, table.counts, asked));
    }
    return out;
}

// The wheel's heading, the numbers' uniformity with --chance, and the table.
QByteArray textSection(const WheelTable &table, const DelaysAsked &asked)
{
    QByteArray out = heading(table.result, asked);
    if (asked.chance)
        out += QStringLiteral("Uniformity of the numbers%1: %2\n")
                   .arg(table.result.wheel == stats::kTutte ? QStringLiteral(" (times out on the ten, every position)")
                                                            : QStringLiteral(" (times out, every position)"),
                        chance_text::uniformityText(stats::uniformity(table.counts.timesOut)))
                   .toUtf8();
    // A wheel without draws in the period (not drawn yet) has its heading alone.
    if (table.result.draws > 0)
        out += textTable(table.result, table.shown, asked, asked.chance ? &table.counts : nullptr);
    return out;
}

} // namespace

int DelaysCommand::run(const CommandLine &line) const
{
    if (line.isSet(option::across))
        return runAcross(line);
    const DelaysAsked asked = readAsked(line);
    ArchiveHistory history = readStatsArchive(asked.wheels);
    if (asked.month > 0)
        history.draws = stats::drawsInMonth(history.draws, asked.month);
    // A period with no draw at all (before the first, after the last) has nothing to
    // count: a failure said plainly, not a table of numbers "never" out.
    if (std::none_of(history.draws.begin(), history.draws.end(), [&](const Draw &d) { return asked.period.holds(d.date); }))
        throw Error(history.draws.empty()
                        ? QStringLiteral("there are no draws in the archive%1").arg(asked.month > 0 ? QStringLiteral(" in that month") : QString())
                        : QStringLiteral("there are no draws in the period asked: the archive's draws%1 run from %2 to %3")
                              .arg(asked.month > 0 ? QStringLiteral(" of that month") : QString(),
                                   history.draws.front().date.toString(Qt::ISODate),
                                   history.draws.back().date.toString(Qt::ISODate)));
    if (asked.csv)
        console::write(csvHeader(asked));
    for (std::size_t i = 0; i < asked.wheels.size(); ++i) {
        const WheelTable table = computeTable(history.draws, asked.wheels[i], asked);
        if (asked.csv)
            console::write(csvRows(table, asked));
        else
            console::write((i > 0 ? QByteArray("\n") : QByteArray()) + textSection(table, asked));
    }
    return 0;
}

int DelaysCommand::runAcross(const CommandLine &line) const
{
    const int across = line.number(option::across, 1, wheelCount);
    if (!line.isSet(option::ambi) || !line.arguments().isEmpty())
        throw InputError(QStringLiteral("--across ranks every ambo: give it with --ambi and no combinations"));
    if (line.isSet(option::wheel))
        throw InputError(QStringLiteral("--across looks at the ten wheels together: leave --wheel out"));
    const stats::Period period = line.period();
    const int top = statsAsked::topRows(line, option::top);
    std::vector<int> ten;
    for (int w = 0; w < wheelCount; ++w)
        ten.push_back(w);
    ArchiveHistory read = readStatsArchive(ten);
    const stats::IndexedHistory history(std::move(read.draws));
    console::write(ambiAcrossCsv(history, across, history.range(period), top));
    return 0;
}

} // namespace quintavio
