#include "stats/MethodChance.h"

#include "common/Wheels.h"
#include "stats/Combination.h"

#include <algorithm>
#include <cmath>

namespace quintavio::stats {

double MethodChance::oneWheel(int numbers, int sorte)
{
    if (numbers < sorte || sorte < 1 || numbers > highestNumber)
        return 0;
    long long favourable = 0;
    for (int j = sorte; j <= std::min(numbers, numbersPerWheel); ++j)
        favourable += binomial(numbers, j) * binomial(highestNumber - numbers, numbersPerWheel - j);
    return double(favourable) / double(binomial(highestNumber, numbersPerWheel));
}

double MethodChance::upperTail(double z)
{
    return 0.5 * std::erfc(z / std::sqrt(2.0));
}

double MethodChance::sidak(double p, int variants)
{
    if (variants < 1)
        return p;
    if (p >= 1)
        return 1;
    // 1 - (1 - p)^m without losing a small p.
    return -std::expm1(double(variants) * std::log1p(-p));
}

} // namespace quintavio::stats
