#include "tools/RecordsCommand.h"

#include "stats/FairDraw.h"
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
        return length > 0 ? chance_text::csvFixed(expectedRuns(length)) : QString();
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

int RecordsCommand::run(const CommandLine &line) const
{
    const std::vector<int> wheels = statsAsked::wheelsOrTheTen(line, option::wheel);
    const stats::Period period = line.period();
    const int top = statsAsked::topRows(line, option::top);
    const bool given = !line.arguments().isEmpty();
    const std::vector<stats::Combination> combinations = statsAsked::combinations(line, option::ambi);
    const stats::RunCounting counting = line.isSet(option::closedRuns) ? stats::RunCounting::ClosedRuns
                                                                                 : stats::RunCounting::AllRuns;

    ArchiveHistory read = readStatsArchive(wheels);
    const stats::IndexedHistory history = statsAsked::indexed(std::move(read.draws), combinations);
    const stats::DrawRange range = history.range(period);
    const bool csv = line.isSet(option::csv);
    const bool chance = line.isSet(option::chance);
    if (csv)
        console::write(chance ? "wheel,combination,run,last_before,ended,p_delay,expected_runs\n"
                              : "wheel,combination,run,last_before,ended\n");
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        const int wheel = wheels[i];
        const std::vector<stats::CombinationRun> runs =
            given ? stats::runsByLength(history, wheel, combinations, range, counting)
                  : stats::longestRuns(history, wheel, combinations, range, counting);
        const std::size_t shown = top < 0 ? runs.size() : std::min(runs.size(), std::size_t(top));
        const RunsChance fair(combinations, history.wheelDraws(wheel, range), wheel, counting);
        auto date = [&](const stats::CombinationRun &r, int draw) {
            return draw < 0 ? QString() : statsAsked::dateText(history.exitDate(wheel, r.combination, draw));
        };
        QString out;
        if (csv) {
            for (std::size_t r = 0; r < shown; ++r) {
                QStringList fields{stats::wheelCode(wheel), runs[r].combination.text(),
                                   QString::number(runs[r].run.length), date(runs[r], runs[r].run.lastBefore),
                                   date(runs[r], runs[r].run.ended)};
                if (chance)
                    fields << chance_text::csvChance(fair.delayChance(runs[r].combination, runs[r].run.length))
                           << fair.expectedRunsText(runs[r].run.length);
                out += console::csvLine(fields);
            }
            console::write(out.toUtf8());
            continue;
        }
        if (i > 0)
            out += QLatin1Char('\n');
        out += statsAsked::wheelHeading(history, wheel, range) + QLatin1Char('\n');
        int width = int(qstrlen("Combination"));
        for (std::size_t r = 0; r < shown; ++r)
            width = std::max(width, int(runs[r].combination.text().size()));
        out += QStringLiteral("%1  %2  %3  %4")
                   .arg(QStringLiteral("Combination"), -width)
                   .arg(QStringLiteral("Run"), 6)
                   .arg(QStringLiteral("Last before"), -11)
                   .arg(QStringLiteral("Ended"), chance ? -13 : 0);
        if (chance)
            out += QStringLiteral("  %1  %2").arg(QStringLiteral("Chance of the run"), -19).arg(QStringLiteral("Expected runs"));
        out += QLatin1Char('\n');
        for (std::size_t r = 0; r < shown; ++r) {
            const stats::CombinationRun &run = runs[r];
            out += QStringLiteral("%1  %2  %3  %4")
                       .arg(run.combination.text(), -width)
                       .arg(run.run.length, 6)
                       .arg(run.run.lastBefore < 0 ? QStringLiteral("-") : date(run, run.run.lastBefore), -11)
                       .arg(run.run.ended < 0 ? QStringLiteral("still running") : date(run, run.run.ended),
                            chance ? -13 : 0);
            if (chance)
                out += QStringLiteral("  %1  %2")
                           .arg(chance_text::oneIn(fair.delayChance(run.combination, run.run.length)), -19)
                           .arg(fair.expectedRunsText(run.run.length), 13);
            out += QLatin1Char('\n');
        }
        console::write(out.toUtf8());
    }
    return 0;
}

} // namespace quintavio
