// Times formations after random draws of the whole history, as the statistics window asks
// for them at every step through the draws:
//  - every class of the catalogue for estratto, ambo and terno on the ten wheels, the
//    national wheel and Tutte (figures of every group from the index), with and without
//    p_delay and p_family;
//  - the most delayed group of 10 numbers for ambo on Tutte (and of 4 on one wheel);
// beside indexing the history and the formations, done once.
//
//   bench_formations [ARCHIVE] [STEPS]
//
// ARCHIVE is an SQLite archive with dates and the national wheel; without it (or given as
// ""), one is built in a temporary folder by importing the three shared files. STEPS
// (default 200) random draws, the same ones on every run (a fixed seed).

#include "stats/Formations.h"
#include "stats/MostDelayedGroup.h"
#include "archive/ArchiveHistory.h"
#include "support/ArchiveFixture.h"
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <random>
#include <vector>

using namespace quintavio;


int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int steps = std::max(1, args.value(2, QStringLiteral("200")).toInt());

    test::TempHome home;
    QString archive = args.value(1);
    if (archive.isEmpty()) {
        archive = home.archivePath();
        if (!bench::importSharedHistory())
            return 1;
    }
    std::optional<ArchiveHistory> readRead = bench::readArchiveAt(archive);
    if (!readRead)
        return 1;
    ArchiveHistory read = std::move(*readRead);

    QElapsedTimer timer;
    timer.start();
    double cpuStart = bench::threadMs();
    const stats::IndexedHistory indexed(std::move(read.draws));
    const double indexMs = bench::elapsedMs(timer), indexCpu = bench::threadMs() - cpuStart;
    timer.restart();
    cpuStart = bench::threadMs();
    const stats::FormationIndex formations(indexed);
    const double formationsMs = bench::elapsedMs(timer), formationsCpu = bench::threadMs() - cpuStart;
    const int draws = indexed.drawCount();
    if (draws == 0) {
        std::fprintf(stderr, "the archive holds no draw\n");
        return 1;
    }

    std::vector<int> everyClass(stats::formationClasses().size());
    for (std::size_t c = 0; c < everyClass.size(); ++c)
        everyClass[c] = int(c);
    std::vector<int> twelve;
    for (int w = 0; w <= stats::kTutte; ++w)
        twelve.push_back(w);

    std::mt19937 random(20260211);
    std::uniform_int_distribution<int> anyDraw(0, draws - 1);
    std::vector<double> classes, classesCpu, chance, chanceCpu, ten, tenCpu, four, fourCpu;
    long long checksum = 0; // keeps the work from being optimised away
    for (int i = 0; i < steps; ++i) {
        const int draw = anyDraw(random);
        stats::FormationAsk ask;
        ask.classes = everyClass;
        ask.wheels = twelve;
        ask.range = stats::DrawRange{0, draw};
        for (bool withChance : {false, true}) {
            ask.chance = withChance;
            timer.restart();
            double cpu = bench::threadMs();
            for (int sorte = 1; sorte <= 3; ++sorte) {
                ask.sorte = sorte;
                checksum += std::ssize(stats::formationRows(formations, ask));
            }
            (withChance ? chance : classes).push_back(bench::elapsedMs(timer));
            (withChance ? chanceCpu : classesCpu).push_back(bench::threadMs() - cpu);
        }
        timer.restart();
        double cpu = bench::threadMs();
        checksum += stats::mostDelayedGroups(indexed, 10, 2, stats::kTutte, stats::DrawRange{0, draw}).delay;
        ten.push_back(bench::elapsedMs(timer));
        tenCpu.push_back(bench::threadMs() - cpu);
        timer.restart();
        cpu = bench::threadMs();
        checksum += stats::mostDelayedGroups(indexed, 4, 2, 0, stats::DrawRange{0, draw}).delay;
        four.push_back(bench::elapsedMs(timer));
        fourCpu.push_back(bench::threadMs() - cpu);
    }

    const auto &first = indexed.history().front();
    const auto &last = indexed.history().back();
    std::printf("archive: %s, %d draws from %s to %s\n", qPrintable(archive), draws,
                qPrintable(first.date.toString(Qt::ISODate)), qPrintable(last.date.toString(Qt::ISODate)));
    std::printf("once, milliseconds                                    wall   processor\n");
    std::printf("  indexing the numbers and the ambi               %8.1f    %8.1f\n", indexMs, indexCpu);
    std::printf("  indexing every class's groups, sortes 1-5       %8.1f    %8.1f\n", formationsMs, formationsCpu);
    std::printf("per draw, %d random draws, milliseconds     wall: median     mean    worst   "
                "processor: median     mean    worst\n",
                steps);
    auto line = [](const char *what, const std::vector<double> &wall, const std::vector<double> &cpu) {
        const bench::Spread w = bench::spread(wall), c = bench::spread(cpu);
        std::printf("  %-44s %8.3f %8.3f %8.3f   %17.3f %8.3f %8.3f\n", what, w.median, w.mean, w.worst, c.median,
                    c.mean, c.worst);
    };
    line("every class, sortes 1-3, 12 wheels", classes, classesCpu);
    line("the same with p_delay and p_family", chance, chanceCpu);
    line("most delayed 10 for ambo on Tutte", ten, tenCpu);
    line("most delayed 4 for ambo on Bari", four, fourCpu);
    std::printf("(checksum %lld)\n", checksum);
    return 0;
}
