/*
 * Counts winning fives as whole integers and divides once, then carries the resulting chance over
 * many draws through logarithms. The functions over time take that chance as drawChance and treat
 * every wheel draw as independent.
 */
#include "stats/WinChance.h"

#include "common/Wheels.h"
#include "stats/Combination.h"

#include <cmath>

namespace quintavio::stats {

double sorteWinChance(int numbersPlayed, int sorte)
{
    // Past these bounds no win is possible, or highestNumber - numbersPlayed would go negative.
    if (sorte < 1 || sorte > numbersPerWheel || numbersPlayed < sorte || numbersPlayed > highestNumber)
        return 0;
    long long ways = 0;
    // With 3 numbers played for sorte 3, the term j = 3 is 1 x C(87, 2) = 3741 fives.
    for (int j = sorte; j <= numbersPerWheel; ++j)
        ways += binomial(numbersPlayed, j) * binomial(highestNumber - numbersPlayed, numbersPerWheel - j);
    return double(ways) / double(binomial(highestNumber, numbersPerWheel));
}

namespace {

// (1 - P) ^ wheelDraws, and 1 minus it, without losing a small P.
double missAll(double drawChance, double wheelDraws)
{
    return std::exp(wheelDraws * std::log1p(-drawChance));
}

double winAny(double drawChance, double wheelDraws)
{
    // log1p(-1) is minus infinity, and times 0 draws it would give NaN, so certainty is answered
    // first.
    if (drawChance >= 1)
        return wheelDraws > 0 ? 1 : 0;
    return -std::expm1(wheelDraws * std::log1p(-drawChance));
}

} // namespace

double winChanceWithin(double drawChance, int wheels, int colpi)
{
    if (wheels < 1 || colpi < 1 || drawChance <= 0)
        return 0;
    return winAny(drawChance, double(wheels) * colpi);
}

double firstWinAtColpo(double drawChance, int wheels, int colpo)
{
    if (wheels < 1 || colpo < 1 || drawChance <= 0)
        return 0;
    if (drawChance >= 1)
        return colpo == 1 ? 1 : 0;
    // On 2 wheels, colpo 3 means 4 draws missed and then a win in the next 2; at colpo 1 the first
    // factor is 1.
    return missAll(drawChance, double(wheels) * (colpo - 1)) * winAny(drawChance, wheels);
}

} // namespace quintavio::stats
