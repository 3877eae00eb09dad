#include "tools/TabelloneCommand.h"

#include "common/InputError.h"
#include "stats/FairDraw.h"
#include "stats/FigureDecimals.h"
#include "stats/IndexedHistory.h"
#include "stats/Tabellone.h"
#include "tools/AmbiTables.h"
#include "tools/ChanceText.h"
#include "tools/CommandLine.h"
#include "tools/Console.h"
#include "tools/StatsArchive.h"
#include "tools/StatsAsked.h"

#include <map>

namespace quintavio {

namespace {

// The options of `tabellone`, each declared once: the declaration lists them, run() reads them.
namespace option {
const Command::Option wheel = Command::wheelOption(QStringLiteral("the ten and RN"));
const Command::Option chance{.name = QStringLiteral("chance"),
                             .description = QStringLiteral(
                                 "Beside each row what a fair draw gives: the chance that a given number is absent "
                                 "as many draws running (\"1 in X\") and how many numbers stand in the row on "
                                 "average (90 p q^d; 90 q^n never out).")};
const Command::Option csv = Command::csvOption(QStringLiteral("wheel,delay,number,position,sincroni (and "
                                                              "p_delay,expected_in_row with --chance)"));
const Command::Option ambi{.name = QStringLiteral("ambi"),
                           .description = QStringLiteral(
                               "The ambi sincroni instead of the numbers, as CSV wheel,delay,ambo,sincroni: each "
                               "wheel's 4005 ambi by delay, highest first; sincroni is how many ambi share the "
                               "ambo's row, out in the same draw and not since (0 for ambi never out).")};
const Command::Option &top = Command::topRowsOption();
} // namespace option

// The numbers a fair draw puts in a row: at least three significant digits, so that a
// high row's 0.0036 is not written 0.00.
QString expectedText(double expected)
{
    return QString::number(expected, 'f', stats::decimalsShowing(expected));
}

// One wheel's rows with the numbers they hold.
struct WheelRows
{
    int wheel = 0;
    int draws = 0;
    std::vector<stats::TabelloneRow> rows;
};

// A fair draw beside a row of one wheel: the chance that a given number is absent `delay`
// draws running, and how many numbers the row holds on average after the wheel's draws.
QString csvChance(const stats::TabelloneRow &row, int draws)
{
    return QStringLiteral(",%1,%2")
        .arg(chance_text::csvChance(stats::delayChance(1, row.delay)),
             expectedText(stats::expectedInTabelloneRow(row.delay, draws)));
}

QString csv(const std::vector<WheelRows> &wheels, bool chance)
{
    QString out = chance ? QStringLiteral("wheel,delay,number,position,sincroni,p_delay,expected_in_row\n")
                         : QStringLiteral("wheel,delay,number,position,sincroni\n");
    for (const WheelRows &w : wheels) {
        const QString code = stats::wheelCode(w.wheel);
        for (const stats::TabelloneRow &row : w.rows) {
            const QString end = (chance ? csvChance(row, w.draws) : QString()) + QLatin1Char('\n');
            for (int n : row.neverOut)
                out += QStringLiteral("%1,%2,%3,,0").arg(code).arg(row.delay).arg(n) + end;
            for (int p = 0; p < numbersPerWheel; ++p) {
                if (const int n = row.byPosition[std::size_t(p)])
                    out += QStringLiteral("%1,%2,%3,%4,%5").arg(code).arg(row.delay).arg(n).arg(p + 1).arg(row.count) + end;
            }
        }
    }
    return out;
}

// The grid: a row per delay that occurs on any wheel asked, highest first; five columns
// per wheel, each number in the column of its last position, "*" after the numbers of a
// row that holds two or more on its wheel (the sincroni); a blank before each number keeps
// a mark from touching the next number ("38* 87*"). With `chance`, after the wheels
// the chance of the row's delay for a given number and the numbers a fair draw puts in
// the row of one wheel (90 p q^d, for a wheel with more than d draws).
QString grid(const std::vector<WheelRows> &wheels, bool chance)
{
    std::map<int, std::vector<const stats::TabelloneRow *>, std::greater<>> byDelay;
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        for (const stats::TabelloneRow &row : wheels[i].rows) {
            if (row.lastDraw < 0)
                continue;
            auto &cells = byDelay[row.delay];
            cells.resize(wheels.size(), nullptr);
            cells[i] = &row;
        }
    }
    QString out = QStringLiteral("Delay");
    for (const WheelRows &w : wheels)
        out += QStringLiteral(" | %1").arg(stats::wheelCode(w.wheel), -20);
    if (chance)
        out += QStringLiteral(" | %1  %2").arg(QStringLiteral("Chance of the delay"), -19).arg(QStringLiteral("Expected"));
    out += QStringLiteral("\n     ");
    for (std::size_t i = 0; i < wheels.size(); ++i)
        out += QStringLiteral(" |   1   2   3   4   5 ");
    if (chance)
        out += QStringLiteral(" | %1  %2").arg(QString(), -19).arg(QStringLiteral("per wheel"));
    out += QLatin1Char('\n');
    for (const auto &[delay, cells] : byDelay) {
        out += QStringLiteral("%1").arg(delay, 5);
        for (const stats::TabelloneRow *row : cells) {
            out += QStringLiteral(" | ");
            for (int p = 0; p < numbersPerWheel; ++p) {
                const int n = row ? row->byPosition[std::size_t(p)] : 0;
                if (n == 0)
                    out += QStringLiteral("  . ");
                else
                    out += QStringLiteral(" %1").arg(n, 2) + (row->count >= 2 ? QLatin1Char('*') : QLatin1Char(' '));
            }
        }
        if (chance)
            out += QStringLiteral(" | %1  %2")
                       .arg(chance_text::oneIn(stats::delayChance(1, delay)), -19)
                       .arg(expectedText(stats::expectedInTabelloneRow(delay, delay + 1)), 9);
        out += QLatin1Char('\n');
    }
    return out;
}

QString sincroniLine(const WheelRows &w)
{
    const stats::TabelloneRow *top = stats::highestSincroniRow(w.rows);
    const QString name = QStringLiteral("%1 %2").arg(stats::wheelCode(w.wheel), stats::wheelName(w.wheel));
    if (!top)
        return QStringLiteral("  %1: none").arg(name);
    QStringList numbers;
    for (int n : top->byPosition) {
        if (n)
            numbers << QString::number(n);
    }
    return QStringLiteral("  %1: delay %2, %3 sincrona %4").arg(name).arg(top->delay).arg(stats::sincroniName(top->count), numbers.join(QLatin1Char(' ')));
}

} // namespace

TabelloneCommand::TabelloneCommand()
    : Command({.name = QStringLiteral("tabellone"),
               .summary = QStringLiteral("The tabellone analitico: the numbers of each wheel in rows by delay and in "
                                         "the column of their last position, the sincroni marked."),
               .description = QStringLiteral(
                   "The tabellone analitico of the state asked: one row per delay that occurs, highest first, and "
                   "five columns per wheel; each number stands in the row of its delay and in the column of the "
                   "position (1 to 5) it held in the last draw it came out in. Numbers never out in the period are "
                   "listed first, without a position."),
               .options = QList<Option>{option::wheel} + periodOptions()
                          + QList<Option>{option::chance, option::csv, option::ambi, option::top},
               .notes = QStringLiteral(
                   "Sincroni: the numbers in one row of a wheel came out in the same draw and have not come out "
                   "since. A row of 2, 3, 4 or 5 numbers is a coppia, terzina, quartina or cinquina sincrona; the "
                   "table marks its numbers with \"*\", and the last lines name each wheel's highest such row. In "
                   "the CSV, sincroni is how many numbers share the number's row on its wheel (1 when alone; 0 for "
                   "a number never out, which shares no draw).\nTutte is not a wheel of the tabellone.")})
{
}

int TabelloneCommand::run(const CommandLine &line) const
{
    std::vector<int> eleven;
    for (int w = 0; w < wheelsWithNational; ++w)
        eleven.push_back(w);
    const std::vector<int> wheels = line.wheels(option::wheel, eleven);
    if (std::find(wheels.begin(), wheels.end(), stats::kTutte) != wheels.end())
        throw InputError(QStringLiteral("--wheel: Tutte has no tabellone; ask for the ten wheels and RN by name"));
    const stats::Period period = line.period();
    if (line.isSet(option::ambi)) {
        if (line.isSet(option::chance))
            throw InputError(QStringLiteral("--chance goes with the numbers' tabellone, not with --ambi"));
        const int top = statsAsked::topRows(line, option::top);
        ArchiveHistory read = readStatsArchive(wheels);
        const stats::IndexedHistory history(std::move(read.draws));
        console::write(ambiSincroniCsv(history, wheels, history.range(period), top));
        return 0;
    }
    if (line.isSet(option::top))
        throw InputError(QStringLiteral("--top goes with --ambi"));

    ArchiveHistory read = readStatsArchive(wheels);
    const stats::IndexedHistory history(std::move(read.draws), stats::IndexedCombinations::Numbers);
    const stats::DrawRange range = history.range(period);
    std::vector<WheelRows> tables;
    for (int wheel : wheels) {
        WheelRows w;
        w.wheel = wheel;
        w.draws = history.wheelDraws(wheel, range);
        w.rows = stats::tabelloneRows(history.wheelState(wheel, range));
        tables.push_back(std::move(w));
    }
    const bool chance = line.isSet(option::chance);
    if (line.isSet(option::csv)) {
        console::write(csv(tables, chance).toUtf8());
        return 0;
    }
    QString out = QStringLiteral("Tabellone analitico %1\n").arg(statsAsked::stateName(history, range));
    for (const WheelRows &w : tables)
        out += statsAsked::wheelHeading(history, w.wheel, range) + QLatin1Char('\n');
    out += QLatin1Char('\n');
    for (const WheelRows &w : tables) {
        for (const stats::TabelloneRow &row : w.rows) {
            if (row.lastDraw >= 0)
                continue;
            QStringList numbers;
            for (int n : row.neverOut)
                numbers << QString::number(n);
            out += QStringLiteral("Never out on %1 (delay %2): %3\n")
                       .arg(stats::wheelCode(w.wheel))
                       .arg(row.delay)
                       .arg(numbers.join(QLatin1Char(' ')));
            if (chance)
                out += QStringLiteral("  a given number: %1; a fair draw leaves %2 numbers never out\n")
                           .arg(chance_text::oneIn(stats::delayChance(1, row.delay)),
                                expectedText(stats::expectedInTabelloneRow(row.delay, w.draws)));
        }
    }
    out += grid(tables, chance);
    out += QStringLiteral("\nHighest row of sincroni:\n");
    for (const WheelRows &w : tables)
        out += sincroniLine(w) + QLatin1Char('\n');
    console::write(out.toUtf8());
    return 0;
}

} // namespace quintavio
