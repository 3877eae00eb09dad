// Times the search for the figures of ciclometria on the whole history in memory: every
// regular figure (diametrali, terzina simmetrica, pentagono, esagono, ennagono, decagono)
// and the rettangolo on each of the ten wheels; the same on the ten numbers of each of
// the 45 couples of wheels; and the distance table of the ten.
//
//   bench_figures [ARCHIVE] [RUNS]
//
// ARCHIVE is an SQLite archive with dates; without it (or given as ""), one is built in a
// temporary folder by importing the three shared files. RUNS defaults to 21; medians are
// reported.

#include "stats/Ciclometria.h"
#include "stats/CircleFigures.h"
#include "archive/ArchiveHistory.h"
#include "support/ArchiveFixture.h"
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QSqlDatabase>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

using namespace quintavio;

namespace {


// The median wall time of `runs` runs of `work`, and in `cpuMs` the median processor time.
double medianWallAndCpu(int runs, const std::function<void()> &work, double *cpuMs)
{
    std::vector<double> cpu;
    const double wall = bench::medianMs(runs, [&] {
        const double start = bench::threadMs();
        work();
        cpu.push_back(bench::threadMs() - start);
    });
    std::sort(cpu.begin(), cpu.end());
    *cpuMs = cpu[cpu.size() / 2];
    return wall;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runs = std::max(1, args.value(2, QStringLiteral("21")).toInt());

    test::TempHome home;
    const QString archive = home.archivePath();
    if (!bench::prepareArchive(archive, args.value(1)))
        return 1;

    std::optional<ArchiveHistory> historyRead = bench::readArchiveAt(archive);
    if (!historyRead)
        return 1;
    ArchiveHistory history = std::move(*historyRead);

    const std::array<int, wheelCount> ten{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const std::vector<stats::CircleFigure> figures = stats::CircleFigure::regularAndRectangle();
    long long oneWheel = 0, couples = 0;
    double oneWheelCpu = 0, couplesCpu = 0, distancesCpu = 0;
    const double oneWheelMs = medianWallAndCpu(runs, [&] {
        oneWheel = 0;
        for (const stats::CircleFigure &figure : figures)
            oneWheel += (long long)stats::searchFigures(history.draws, figure, ten, {}).occurrences.size();
    }, &oneWheelCpu);
    const double couplesMs = medianWallAndCpu(std::max(3, runs / 3), [&] {
        couples = 0;
        for (const stats::CircleFigure &figure : figures) {
            for (int a = 0; a < wheelCount; ++a) {
                for (int b = a + 1; b < wheelCount; ++b)
                    couples += (long long)stats::searchFiguresOnPair(history.draws, figure, a, b, {}).occurrences.size();
            }
        }
    }, &couplesCpu);
    long long pairs = 0;
    const double distancesMs = medianWallAndCpu(runs, [&] {
        pairs = 0;
        for (int wheel : ten) {
            for (const stats::DistanceRow &row : stats::computeDistanceTable(history.draws, wheel, {}).rows)
                pairs += row.pairs;
        }
    }, &distancesCpu);

    std::printf("history: %zu draws, %s to %s\n", history.draws.size(),
                qPrintable(history.draws.front().date.toString(Qt::ISODate)),
                qPrintable(history.draws.back().date.toString(Qt::ISODate)));
    std::printf("median milliseconds, wall and processor (the history in memory):\n");
    std::printf("  6 regular figures + rettangolo, each of the ten wheels (%lld found)   %8.2f %8.2f   (target 100)\n",
                oneWheel, oneWheelMs, oneWheelCpu);
    std::printf("  the same on the ten numbers of the 45 couples of wheels (%lld found)  %8.2f %8.2f\n", couples,
                couplesMs, couplesCpu);
    std::printf("  the distance table of each of the ten wheels (%lld pairs)           %8.2f %8.2f\n", pairs,
                distancesMs, distancesCpu);
    return 0;
}
