#include "tools/RecordsCommand.h"

#include "stats/Records.h"
#include "tools/CommandLine.h"
#include "tools/Console.h"
#include "tools/StatsArchive.h"
#include "tools/StatsAsked.h"

namespace quintavio {

RecordsCommand::RecordsCommand()
    : Command({.name = QStringLiteral("records"),
               .aliases = {QStringLiteral("record")},
               .summary = QStringLiteral("The longest runs without numbers (or ambi, terni ...) per wheel, with the "
                                         "date each last came out before the run and the date that ended it."),
               .description = QStringLiteral(
                   "The longest runs of each wheel's draws without a combination, longest first. Without "
                   "combinations, each number (or each ambo with --ambi) with its longest run; with combinations, "
                   "every run of each."),
               .options = QList<Option>{wheelOption(QStringLiteral("each of the ten"))} + periodOptions()
                          + QList<Option>{{.name = QStringLiteral("ambi"),
                                           .description = QStringLiteral("All 4005 ambi instead of all 90 numbers.")},
                                          {.name = QStringLiteral("top"),
                                           .valueName = QStringLiteral("N"),
                                           .description = QStringLiteral("Only the first N rows of each wheel.")},
                                          {.name = QStringLiteral("closed-runs"),
                                           .description = QStringLiteral(
                                               "Only runs that began and ended with an exit inside the period.")},
                                          csvOption(QStringLiteral("wheel,combination,run,last_before,ended"))},
               .arguments = {{.name = QStringLiteral("COMBINATION"),
                              .description = QStringLiteral("A number (53), an ambo (25-90), a terno (1-2-3) ... up to "
                                                            "five numbers."),
                              .optional = true,
                              .repeatable = true}},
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
    std::vector<int> tenWheels;
    for (int w = 0; w < wheelCount; ++w)
        tenWheels.push_back(w);
    const std::vector<int> wheels = line.wheels(QStringLiteral("wheel"), tenWheels);
    const stats::Period period = line.period();
    const int top = line.isSet(QStringLiteral("top")) ? line.positiveNumber(QStringLiteral("top")) : -1;
    const bool given = !line.arguments().isEmpty();
    const std::vector<stats::Combination> combinations = statsAsked::combinations(line);
    const stats::RunCounting counting = line.isSet(QStringLiteral("closed-runs")) ? stats::RunCounting::ClosedRuns
                                                                                 : stats::RunCounting::AllRuns;

    ArchiveHistory read = readStatsArchive(wheels);
    const stats::IndexedHistory history = statsAsked::indexed(std::move(read.draws), combinations);
    const stats::DrawRange range = history.range(period);
    const bool csv = line.isSet(QStringLiteral("csv"));
    if (csv)
        console::write("wheel,combination,run,last_before,ended\n");
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        const int wheel = wheels[i];
        const std::vector<stats::CombinationRun> runs =
            given ? stats::runsByLength(history, wheel, combinations, range, counting)
                  : stats::longestRuns(history, wheel, combinations, range, counting);
        const std::size_t shown = top < 0 ? runs.size() : std::min(runs.size(), std::size_t(top));
        auto date = [&](const stats::CombinationRun &r, int draw) {
            return draw < 0 ? QString() : statsAsked::dateText(history.exitDate(wheel, r.combination, draw));
        };
        QString out;
        if (csv) {
            for (std::size_t r = 0; r < shown; ++r)
                out += console::csvLine({stats::wheelCode(wheel), runs[r].combination.text(),
                                         QString::number(runs[r].run.length), date(runs[r], runs[r].run.lastBefore),
                                         date(runs[r], runs[r].run.ended)});
            console::write(out.toUtf8());
            continue;
        }
        if (i > 0)
            out += QLatin1Char('\n');
        out += statsAsked::wheelHeading(history, wheel, range) + QLatin1Char('\n');
        int width = int(qstrlen("Combination"));
        for (std::size_t r = 0; r < shown; ++r)
            width = std::max(width, int(runs[r].combination.text().size()));
        out += QStringLiteral("%1  %2  %3  %4\n")
                   .arg(QStringLiteral("Combination"), -width)
                   .arg(QStringLiteral("Run"), 6)
                   .arg(QStringLiteral("Last before"), -11)
                   .arg(QStringLiteral("Ended"));
        for (std::size_t r = 0; r < shown; ++r) {
            const stats::CombinationRun &run = runs[r];
            out += QStringLiteral("%1  %2  %3  %4\n")
                       .arg(run.combination.text(), -width)
                       .arg(run.run.length, 6)
                       .arg(run.run.lastBefore < 0 ? QStringLiteral("-") : date(run, run.run.lastBefore), -11)
                       .arg(run.run.ended < 0 ? QStringLiteral("still running") : date(run, run.run.ended));
        }
        console::write(out.toUtf8());
    }
    return 0;
}

} // namespace quintavio
