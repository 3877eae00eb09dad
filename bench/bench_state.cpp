// Times the state of the game after random draws of the whole history, as the statistics
// window asks for it at every step through the draws:
//  - numbers: every number on the ten wheels, the national wheel and Tutte (delay, maximum
//    delay, frequency, last date and position, sincroni) and the tabellone of the eleven;
//  - ambi: every ambo on the ten wheels, the national wheel and Tutte (12 x 4005);
// beside reading the archive into memory and indexing it, done once.
//
//   bench_state [ARCHIVE] [STEPS]
//
// ARCHIVE is an SQLite archive with dates and the national wheel; without it (or given as
// ""), one is built in a temporary folder by importing the three shared files. STEPS
// (default 1000) random draws, the same ones on every run (a fixed seed).

#include "stats/IndexedHistory.h"
#include "stats/Tabellone.h"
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
    const int steps = std::max(1, args.value(2, QStringLiteral("1000")).toInt());

    test::TempHome home;
    QString archive = args.value(1);
    if (archive.isEmpty()) {
        archive = home.archivePath();
        if (!bench::importSharedHistory())
            return 1;
    }

    std::vector<double> reads;
    ArchiveHistory read;
    for (int i = 0; i < 3; ++i) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        db.setDatabaseName(archive);
        if (!db.open()) {
            std::fprintf(stderr, "cannot open %s\n", qPrintable(archive));
            return 1;
        }
        QElapsedTimer timer;
        timer.start();
        read = readArchiveHistory(db);
        reads.push_back(bench::elapsedMs(timer));
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    }
    QElapsedTimer timer;
    timer.start();
    double cpuStart = bench::threadMs();
    const stats::IndexedHistory numbersOnly(read.draws, stats::IndexedCombinations::Numbers);
    const double numbersIndexMs = bench::elapsedMs(timer), numbersIndexCpu = bench::threadMs() - cpuStart;
    timer.restart();
    cpuStart = bench::threadMs();
    const stats::IndexedHistory indexed(std::move(read.draws));
    const double indexMs = bench::elapsedMs(timer), indexCpu = bench::threadMs() - cpuStart;
    const int draws = indexed.drawCount();
    if (draws == 0) {
        std::fprintf(stderr, "the archive holds no draw\n");
        return 1;
    }

    std::mt19937 random(20260211);
    std::uniform_int_distribution<int> anyDraw(0, draws - 1);
    std::vector<double> numbers, ambi, numbersCpu, ambiCpu;
    long long checksum = 0; // keeps the work from being optimised away
    for (int i = 0; i < steps; ++i) {
        const int draw = anyDraw(random);
        timer.restart();
        double cpu = bench::threadMs();
        const stats::GameState state = indexed.stateAfter(draw);
        for (int w = 0; w < wheelsWithNational; ++w)
            checksum += std::ssize(stats::tabelloneRows(state.wheels[std::size_t(w)]));
        numbers.push_back(bench::elapsedMs(timer));
        numbersCpu.push_back(bench::threadMs() - cpu);
        timer.restart();
        cpu = bench::threadMs();
        for (int w = 0; w <= stats::kTutte; ++w)
            checksum += indexed.ambiAfter(w, draw).front().delay;
        ambi.push_back(bench::elapsedMs(timer));
        ambiCpu.push_back(bench::threadMs() - cpu);
    }

    const auto &first = indexed.history().front();
    const auto &last = indexed.history().back();
    std::printf("archive: %s, %d draws from %s to %s\n", qPrintable(archive), draws,
                qPrintable(first.date.toString(Qt::ISODate)), qPrintable(last.date.toString(Qt::ISODate)));
    std::printf("once, milliseconds                                    wall   processor\n");
    std::printf("  reading the archive into memory (median of 3)   %8.1f\n", bench::spread(reads).median);
    std::printf("  indexing the numbers                            %8.1f    %8.1f\n", numbersIndexMs, numbersIndexCpu);
    std::printf("  indexing the numbers and the ambi               %8.1f    %8.1f\n", indexMs, indexCpu);
    std::printf("per draw, %d random draws, milliseconds     wall: median     mean    worst   "
                "processor: median     mean    worst\n",
                steps);
    auto line = [](const char *what, const std::vector<double> &wall, const std::vector<double> &cpu) {
        const bench::Spread w = bench::spread(wall), c = bench::spread(cpu);
        std::printf("  %-44s %8.3f %8.3f %8.3f   %17.3f %8.3f %8.3f\n", what, w.median, w.mean, w.worst, c.median,
                    c.mean, c.worst);
    };
    line("every number, 12 wheels, and the tabellone", numbers, numbersCpu);
    line("every ambo, 12 wheels (48,060)", ambi, ambiCpu);
    std::printf("(checksum %lld)\n", checksum);
    return 0;
}
