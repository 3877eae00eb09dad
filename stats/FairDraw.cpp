#include "stats/FairDraw.h"

#include "stats/Combination.h"

#include <algorithm>
#include <cmath>

namespace quintavio::stats {

namespace {

// log q_s, for powers of q_s that keep their precision.
double logAbsence(int sorte)
{
    return std::log1p(-sorteChance(sorte));
}

double binomialSd(double trials, double chance)
{
    return std::sqrt(std::max(0.0, trials * chance * (1 - chance)));
}

} // namespace

double sorteChance(int sorte)
{
    if (sorte < 1 || sorte > numbersPerWheel)
        return 0;
    return double(binomial(numbersPerWheel, sorte)) / double(binomial(highestNumber, sorte));
}

double sorteAbsence(int sorte)
{
    if (sorte < 1 || sorte > numbersPerWheel)
        return 1;
    const long long all = binomial(highestNumber, sorte);
    return double(all - binomial(numbersPerWheel, sorte)) / double(all);
}

int wheelsTogether(int wheel)
{
    return wheel == kTutte ? wheelCount : 1;
}

double absenceChance(int sorte, double wheelDraws)
{
    if (wheelDraws <= 0)
        return 1;
    return std::exp(wheelDraws * logAbsence(sorte));
}

ExitChance ExitChance::ofSorte(int sorte)
{
    return {sorteChance(sorte), stats::logAbsence(sorte)};
}

ExitChance ExitChance::inPosition()
{
    const double p = 1.0 / highestNumber;
    return {p, std::log1p(-p)};
}

double delayChance(int sorte, int delay, int wheelsPerDraw)
{
    return delayChance(ExitChance::ofSorte(sorte), delay, wheelsPerDraw);
}

double delayChance(const ExitChance &exit, int delay, int wheelsPerDraw)
{
    const double wheelDraws = double(delay) * wheelsPerDraw;
    return wheelDraws <= 0 ? 1 : std::exp(wheelDraws * exit.logAbsence);
}

double Expectation::z(double observed) const
{
    return sd > 0 ? (observed - expected) / sd : 0;
}

WheelsPerDraw WheelsPerDraw::uniform(long long drawCount, int wheels)
{
    WheelsPerDraw result;
    result.draws[std::size_t(std::clamp(wheels, 0, wheelCount))] = drawCount;
    return result;
}

long long WheelsPerDraw::drawCount() const
{
    long long total = 0;
    for (std::size_t k = 1; k < draws.size(); ++k)
        total += draws[k];
    return total;
}

long long WheelsPerDraw::wheelDraws() const
{
    long long total = 0;
    for (std::size_t k = 1; k < draws.size(); ++k)
        total += draws[k] * static_cast<long long>(k);
    return total;
}

Expectation expectedFrequency(int sorte, const WheelsPerDraw &draws)
{
    return expectedFrequency(ExitChance::ofSorte(sorte), draws);
}

Expectation expectedFrequency(const ExitChance &exit, const WheelsPerDraw &draws)
{
    double mean = 0;
    double variance = 0;
    for (std::size_t k = 1; k < draws.draws.size(); ++k) {
        if (draws.draws[k] == 0)
            continue;
        // Out in a draw of k wheels: 1 - q^k, written -expm1(k log q) to keep small chances.
        const double out = -std::expm1(double(k) * exit.logAbsence);
        mean += double(draws.draws[k]) * out;
        variance += double(draws.draws[k]) * out * (1 - out);
    }
    return {mean, std::sqrt(variance)};
}

Expectation expectedTimesOut(int sorte, long long wheelDraws)
{
    return expectedTimesOut(ExitChance::ofSorte(sorte), wheelDraws);
}

Expectation expectedTimesOut(const ExitChance &exit, long long wheelDraws)
{
    return {double(wheelDraws) * exit.chance, binomialSd(double(wheelDraws), exit.chance)};
}

double expectedRuns(int sorte, int length, long long draws, int wheelsPerDraw, bool closedOnly)
{
    length = std::max(length, 1);
    if (length > draws)
        return 0;
    const double logQ = double(wheelsPerDraw) * logAbsence(sorte);
    const double absentRun = std::exp(double(length) * logQ); // Q^length
    const double q = std::exp(logQ);
    const double out = -std::expm1(logQ);                      // P = 1 - Q
    if (!closedOnly)
        return absentRun * (1 + double(draws - length) * out);
    const long long m = draws - length - 1;
    if (m < 1 || out <= 0)
        return 0;
    // Exit at draw i, absent the next `length`, out again by the period's end:
    // P Q^length sum over j = 1..m of (1 - Q^j).
    const double geometric = q * -std::expm1(double(m) * logQ) / out;
    return out * absentRun * (double(m) - geometric);
}

double expectedInTabelloneRow(int delay, long long draws)
{
    if (delay < 0 || delay > draws)
        return 0;
    const double absent = absenceChance(1, delay);
    if (delay == draws)
        return highestNumber * absent;
    return highestNumber * sorteChance(1) * absent;
}

Expectation expectedFollowers(long long windows, int within, int wheelsPerDraw)
{
    const double held = -std::expm1(double(within) * wheelsPerDraw * logAbsence(1));
    return {double(windows) * held, binomialSd(double(windows), held)};
}

double chanceOfDeviation(long long trials, double chance, double zAtLeast)
{
    if (trials <= 0 || chance <= 0 || chance >= 1)
        return 0;
    const double n = double(trials);
    const double mean = n * chance;
    const double sd = binomialSd(n, chance);
    const double logChance = std::log(chance);
    const double logMiss = std::log1p(-chance);
    const double logAll = std::lgamma(n + 1);
    // The binomial probabilities of the counts far enough either side, summed exactly.
    // A count exactly at the threshold counts as reaching it.
    const double reach = zAtLeast * sd * (1 - 1e-12);
    double total = 0;
    for (long long x = 0; x <= trials; ++x) {
        const double k = double(x);
        if (std::abs(k - mean) < reach)
            continue;
        total += std::exp(logAll - std::lgamma(k + 1) - std::lgamma(n - k + 1) + k * logChance
                          + (n - k) * logMiss);
    }
    return std::min(total, 1.0);
}

} // namespace quintavio::stats
