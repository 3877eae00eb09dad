#include "stats/DiaryLedger.h"

#include "common/Wheels.h"
#include "stats/Combination.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

namespace quintavio::stats {

std::vector<std::pair<long long, double>> colpoWinDistribution(const DiaryPlay &play)
{
    // Combinations out on one wheel: C(m, sorte) with m hypergeometric.
    const double draws = double(binomial(highestNumber, numbersPerWheel));
    std::map<long long, double> wheel;
    for (int m = 0; m <= std::min(play.numbersPlayed, numbersPerWheel); ++m) {
        const double chance = double(binomial(play.numbersPlayed, m))
                              * double(binomial(highestNumber - play.numbersPlayed, numbersPerWheel - m)) / draws;
        wheel[binomial(m, play.sorte)] += chance;
    }
    // Summed over the wheels, each drawn on its own.
    std::map<long long, double> total{{0, 1.0}};
    for (int w = 0; w < play.wheelsPlayed; ++w) {
        std::map<long long, double> next;
        for (const auto &[sum, p] : total) {
            for (const auto &[out, q] : wheel)
                next[sum + out] += p * q;
        }
        total = std::move(next);
    }
    std::map<long long, double> wins;
    for (const auto &[out, p] : total) {
        const long long cents = play.rates ? grossWinCents(*play.rates, play.sorte, play.stakeCents, play.numbersPlayed,
                                                           play.wheelsPlayed, out)
                                           : 0;
        wins[cents] += p;
    }
    wins.try_emplace(0, 0.0);
    return {wins.begin(), wins.end()};
}

namespace {

// q, the chance of no win at a colpo, and the wins above 0 with their chances given a win.
struct WinShape
{
    double none = 1;
    std::vector<std::pair<long long, double>> given;
};

WinShape shapeOf(const DiaryPlay &play)
{
    WinShape shape;
    double won = 0;
    for (const auto &[cents, p] : colpoWinDistribution(play)) {
        if (cents > 0) {
            shape.given.emplace_back(cents, p);
            won += p;
        }
    }
    shape.none = 1 - won;
    for (auto &[cents, p] : shape.given)
        p /= won > 0 ? won : 1;
    return shape;
}

double chanceOfSomeWin(const WinShape &shape, int colpi)
{
    if (colpi <= 0 || shape.given.empty())
        return 0;
    return -std::expm1(double(colpi) * std::log1p(-(1 - shape.none)));
}

} // namespace

double fairMeanWinCents(const DiaryPlay &play)
{
    const WinShape shape = shapeOf(play);
    double mean = 0;
    for (const auto &[cents, p] : shape.given)
        mean += double(cents) * p;
    return chanceOfSomeWin(shape, play.colpiPlayed) * mean;
}

double chanceOfWinningAtLeast(const std::vector<DiaryPlay> &plays, long long grossCents, int rounds, std::uint64_t seed)
{
    if (grossCents <= 0)
        return 1;
    std::vector<WinShape> shapes;
    std::vector<double> someWin;
    std::vector<std::discrete_distribution<std::size_t>> pick;
    for (const DiaryPlay &play : plays) {
        shapes.push_back(shapeOf(play));
        someWin.push_back(chanceOfSomeWin(shapes.back(), play.colpiPlayed));
        std::vector<double> weights;
        for (const auto &[cents, p] : shapes.back().given)
            weights.push_back(p);
        pick.emplace_back(weights.begin(), weights.end());
    }
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> uniform(0, 1);
    long long atLeast = 0;
    for (int round = 0; round < rounds; ++round) {
        long long total = 0;
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            if (someWin[i] > 0 && uniform(random) < someWin[i])
                total += shapes[i].given[pick[i](random)].first;
        }
        atLeast += total >= grossCents;
    }
    return rounds > 0 ? double(atLeast) / rounds : 0;
}

} // namespace quintavio::stats
