// Times the proof of systems of 40 numbers with five of them out (every one of the
// 658,008 5-sets checked), and reports the size the reduced search reaches within a time
// limit for a table of cases beside the lower bound.
//
//   bench_systems [proof [RUNS]]         the proofs, median of RUNS (default 7)
//   bench_systems search [SECONDS]       the table of cases, SECONDS each (default 10)
//   bench_systems ambi [SECONDS]         10 to 30 numbers in terzine, quartine and
//                                        cinquine guaranteeing the ambo, SECONDS each
//                                        (default 10)
// Without arguments: the proofs, then the table of cases.

#include "stats/Combination.h"
#include "stats/CoveringSearch.h"
#include "stats/LottoSystem.h"
#include "stats/SystemProof.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace quintavio::stats;

namespace {

std::vector<int> firstNumbers(int count)
{
    std::vector<int> numbers;
    for (int n = 1; n <= count; ++n)
        numbers.push_back(n);
    return numbers;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double proofMs(const LottoSystem &system, int guarantee, int ifOut, int runs, bool *proved)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const SystemProof proof = proveSystem(system, guarantee, ifOut);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        *proved = proof.proved();
    }
    return median(times);
}

void proofs(int runs)
{
    std::printf("proof of 40 numbers, five out (%lld 5-sets), median of %d runs:\n", binomial(40, 5), runs);
    const LottoSystem integral = integralSystem(firstNumbers(40), 5);
    bool proved = false;
    double ms = proofMs(integral, 5, 5, runs, &proved);
    std::printf("  integral cinquine (%zu blocks), cinquina guaranteed   %8.1f ms  %s\n", integral.blocks.size(), ms,
                proved ? "proved" : "NOT PROVED");
    CoveringSearchOptions options;
    options.limit = std::chrono::milliseconds(3000);
    const LottoSystem ambi = findReducedSystem(firstNumbers(40), 5, 2, 5, options).system;
    ms = proofMs(ambi, 2, 5, runs, &proved);
    std::printf("  reduced cinquine (%zu blocks), ambo if five out        %8.1f ms  %s\n", ambi.blocks.size(), ms,
                proved ? "proved" : "NOT PROVED");
    const LottoSystem terni = findReducedSystem(firstNumbers(40), 5, 3, 5, options).system;
    ms = proofMs(terni, 3, 5, runs, &proved);
    std::printf("  reduced cinquine (%zu blocks), terno if five out       %8.1f ms  %s\n", terni.blocks.size(), ms,
                proved ? "proved" : "NOT PROVED");
}

struct Case
{
    int numbers, blockSize, guarantee, ifOut;
};

void searches(const std::vector<Case> &cases, double seconds)
{
    std::printf("reduced search, %.0f s each: numbers K T P  blocks  bound (method)  integral  proof\n", seconds);
    for (const Case &c : cases) {
        CoveringSearchOptions options;
        options.limit = std::chrono::milliseconds(qint64(seconds * 1000));
        const ReducedSystem reduced = findReducedSystem(firstNumbers(c.numbers), c.blockSize, c.guarantee, c.ifOut, options);
        const SystemLowerBound bound = systemLowerBound(c.numbers, c.blockSize, c.guarantee, c.ifOut);
        const bool proved = proveSystem(reduced.system, c.guarantee, c.ifOut).proved();
        const char *how = reduced.method == ReductionMethod::Steiner ? " Steiner" : "";
        std::printf("  %2d %2d %d %d  %6zu  %5lld (%s)  %8lld  %s%s\n", c.numbers, c.blockSize, c.guarantee, c.ifOut,
                    reduced.system.blocks.size(), bound.blocks, qPrintable(bound.method),
                    binomial(c.numbers, c.blockSize), proved ? "proved" : "NOT PROVED", how);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    if (mode.isEmpty() || mode == QLatin1String("proof"))
        proofs(std::max(1, args.value(2, QStringLiteral("7")).toInt()));
    const double seconds = std::max(0.1, args.value(2, QStringLiteral("10")).toDouble());
    if (mode.isEmpty() || mode == QLatin1String("search")) {
        searches({{10, 3, 2, 2}, {15, 4, 2, 2}, {20, 5, 2, 2}, {30, 5, 2, 2}, {40, 5, 2, 2}, {12, 4, 3, 3},
                  {16, 5, 3, 3}, {20, 6, 3, 3}, {12, 6, 4, 4}, {20, 5, 2, 3}, {30, 5, 2, 5}},
                 mode.isEmpty() ? 10 : seconds);
    }
    if (mode == QLatin1String("ambi")) {
        std::vector<Case> cases;
        for (int k : {3, 4, 5}) {
            for (int n = 10; n <= 30; ++n)
                cases.push_back({n, k, 2, 2});
        }
        searches(cases, seconds);
    }
    return 0;
}
