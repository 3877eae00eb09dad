#include "tools/RecordsCommand.h"

#include "stats/FairDraw.h"
#include "stats/FigureDecimals.h"
#include "stats/Records.h"
#include "tools/ChanceText.h"
#include "tools/CommandLine.h"
#include "tools/Console.h"
#include "tools/StatsArchive.h"
#include "tools/StatsAsked.h"

namespace quintavio {

namespace {

// The options of `records`, each declared once: the declaration lists them, run() reads them.
namespace option {
const Command::Option wheel = Command::wheelOption(QStringLiteral("each of the ten"));
const Command::Option &ambi = Command::ambiOption();
const Command::Option &top = Command::topRowsOption();
const Command::Option closedRuns{.name = QStringLiteral("closed-runs"),
                                 .description = QStringLiteral(
                                     "Only runs that began and ended with an exit inside the period.")};
const Command::Option chance{.name = QStringLiteral("chance"),
                             .description = QStringLiteral(
                                 "Beside each run what a fair draw gives: the chance that a given combination is "
                                 "absent as many draws running (\"1 in X\"), and the expected number of runs at "
                                 "least as long among all the combinations asked over the wheel's draws.")};
const Command::Option csv = Command::csvOption(QStringLiteral("wheel,combination,run,last_before,ended (and "
                                                              "p_delay,expected_runs with --chance)"));
} // namespace option

// What a fair draw gives beside the runs of one wheel: for a run of length d, the chance
// that a given combination of its size is absent d draws running, and the expected number
// of runs of at least d among all the combinations asked over the wheel's draws.
class RunsChance
{
public:
    RunsChance(const std::vector<stats::Combination> &combinations, long long draws, int wheel,
               stats::RunCounting counting)
        : m_draws(draws)
        , m_together(stats::wheelsTogether(wheel))
        , m_closedOnly(counting == stats::RunCounting::ClosedRuns)
    {
        for (const stats::Combination &c : combinations)
            ++m_bySize[std::size_t(c.size())];
    }

    double delayChance(const stats::Combination &c, int length) const
    {
        return stats::delayChance(c.size(), length, m_together);
    }

    // As text; empty for a run of 0 draws, which every exit followed by another makes.
    QString expectedRunsText(int length) const
    {
        if (length <= 0)
            return QString();
        const double expected = expectedRuns(length);
        return QString::number(expected, 'f', stats::decimalsShowing(expected));
    }

    double expectedRuns(int length) const
    {
        double total = 0;
        for (int size = 1; size <= numbersPerWheel; ++size) {
            if (m_bySize[std::size_t(size)] > 0)
                total += double(m_bySize[std::size_t(size)])
                         * stats::expectedRuns(size, length, m_draws, m_together, m_closedOnly);
        }
        return total;
    }

private:
    long long m_draws = 0;
    int m_together = 1;
    bool m_closedOnly = false;
    std::array<long long, numbersPerWheel + 1> m_bySize{};
};

} // namespace

RecordsCommand::RecordsCommand()
    : Command({.name = QStringLiteral("records"),
               .aliases = {QStringLiteral("record")},
               .summary = QStringLiteral("The longest runs without numbers (or ambi, terni ...) per wheel, with the "
                                         "date each last came out before the run and the date that ended it."),
               .description = QStringLiteral(
                   "The longest runs of each wheel's draws without a combination, longest first. Without "
                   "combinations, each number (or each ambo with --ambi) with its longest run; with combinations, "
                   "every run of each."),
               .options = QList<Option>{option::wheel} + periodOptions()
                          + QList<Option>{option::ambi, option::top, option::closedRuns, option::chance, option::csv},
               .arguments = {combinationsArgument()},
               .notes = QStringLiteral(
                   "A run is the wheel's draws in a row without the combination. last_before is the date it last "
                   "came out before the run, empty when the run starts with the period (the period cut it, or it "
                   "had not come out since the archive's first draw); ended is the date of the draw that ended it, "
                   "empty while it is still running. Of equal runs of one combination the earliest is its record. "
                   "Newspapers' \"colpi\" of a record are the run plus one.")})
{
}

namespace {

// What was asked: the wheels, the period, the combinations and how the runs are shown.
struct RecordsAsked
{
    std::vector<int> wheels;
    stats::Period period;
    std::vector<stats::Combination> combinations;
    bool given = false; // combinations given as arguments: every run of each
    int top = -1;       // the rows of each wheel; -1 every row
    stats::RunCounting counting = stats::RunCounting::AllRuns;
    bool chance = false;
    bool csv = false;
};

RecordsAsked readAsked(const CommandLine &line)
{
    RecordsAsked asked;
    asked.wheels = statsAsked::wheelsOrTheTen(line, option::wheel);
    asked.period = line.period();
    asked.top = statsAsked::topRows(line, option::top);
    asked.given = !line.arguments().isEmpty();
    asked.combinations = statsAsked::combinations(line, option::ambi);
    if (line.isSet(option::closedRuns))
        asked.counting = stats::RunCounting::ClosedRuns;
    asked.csv = line.isSet(option::csv);
    asked.chance = line.isSet(option::chance);
    return asked;
}

// One wheel's runs, longest first, how many are shown, and a fair draw's figures.
struct WheelRuns
{
    int wheel = 0;
    std::vector<stats::CombinationRun> runs;
    std::size_t shown = 0;
    RunsChance fair;
};

WheelRuns computeRuns(const stats::IndexedHistory &history, int wheel, stats::DrawRange range, const RecordsAsked &asked)
{
    std::vector<stats::CombinationRun> runs =
        asked.given ? stats::runsByLength(history, wheel, asked.combinations, range, asked.counting)
                    : stats::longestRuns(history, wheel, asked.combinations, range, asked.counting);
    const std::size_t shown = asked.top < 0 ? runs.size() : std::min(runs.size(), std::size_t(asked.top));
    return {wheel, std::move(runs), shown,
            RunsChance(asked.combinations, history.wheelDraws(wheel, range), wheel, asked.counting)};
}

// The date of a run's bounding exit; empty for none (-1).
QString exitDate(const stats::IndexedHistory &history, int wheel, const stats::CombinationRun &r, int draw)
{
    return draw < 0 ? QString() : statsAsked::dateText(history.exitDate(wheel, r.combination, draw));
}

QString csvRows(const stats::IndexedHistory &history, const WheelRuns &w, bool chance)
{
    QString out;
    for (std::size_t r = 0; r < w.shown; ++r) {
        const stats::CombinationRun &run = w.runs[r];
        QStringList fields{stats::wheelCode(w.wheel), run.combination.text(), QString::number(run.run.length),
                           exitDate(history, w.wheel, run, run.run.lastBefore),
                           exitDate(history, w.wheel, run, run.run.ended)};
        if (chance)
            fields << chance_text::csvChance(w.fair.delayChance(run.combination, run.run.length))
                   << w.fair.expectedRunsText(run.run.length);
        out += console::csvLine(fields);
    }
    return out;
}

// The wheel's heading and its table of runs.
QString textSection(const stats::IndexedHistory &history, stats::DrawRange range, const WheelRuns &w, bool chance)
{
    QString out = statsAsked::wheelHeading(history, w.wheel, range) + QLatin1Char('\n');
    int width = int(qstrlen("Combination"));
    for (std::size_t r = 0; r < w.shown; ++r)
        width = std::max(width, int(w.runs[r].combination.text().size()));
    out += QStringLiteral("%1  %2  %3  %4")
               .arg(QStringLiteral("Combination"), -width)
               .arg(QStringLiteral("Run"), 6)
               .arg(QStringLiteral("Last before"), -11)
               .arg(QStringLiteral("Ended"), chance ? -13 : 0);
    if (chance)
        out += QStringLiteral("  %1  %2").arg(QStringLiteral("Chance of the run"), -19).arg(QStringLiteral("Expected runs"));
    out += QLatin1Char('\n');
    for (std::size_t r = 0; r < w.shown; ++r) {
        const stats::CombinationRun &run = w.runs[r];
        out += QStringLiteral("%1  %2  %3  %4")
                   .arg(run.combination.text(), -width)
                   .arg(run.run.length, 6)
                   .arg(run.run.lastBefore < 0 ? QStringLiteral("-") : exitDate(history, w.wheel, run, run.run.lastBefore), -11)
                   .arg(run.run.ended < 0 ? QStringLiteral("still running") : exitDate(history, w.wheel, run, run.run.ended),
                        chance ? -13 : 0);
        if (chance)
            out += QStringLiteral("  %1  %2")
                       .arg(chance_text::oneIn(w.fair.delayChance(run.combination, run.run.length)), -19)
                       .arg(w.fair.expectedRunsText(run.run.length), 13);
        out += QLatin1Char('\n');
    }
    return out;
}

} // namespace

int RecordsCommand::run(const CommandLine &line) const
{
    const RecordsAsked asked = readAsked(line);
    ArchiveHistory read = readStatsArchive(asked.wheels);
    const stats::IndexedHistory history = statsAsked::indexed(std::move(read.draws), asked.combinations);
    const stats::DrawRange range = history.range(asked.period);
    if (asked.csv)
        console::write(asked.chance ? "wheel,combination,run,last_before,ended,p_delay,expected_runs\n"
                                    : "wheel,combination,run,last_before,ended\n");
    for (std::size_t i = 0; i < asked.wheels.size(); ++i) {
        const WheelRuns runs = computeRuns(history, asked.wheels[i], range, asked);
        if (asked.csv)
            console::write(csvRows(history, runs, asked.chance).toUtf8());
        else
            console::write(((i > 0 ? QStringLiteral("\n") : QString()) + textSection(history, range, runs, asked.chance)).toUtf8());
    }
    return 0;
}

} // namespace quintavio
