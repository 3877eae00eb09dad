#include "stats/Uniformity.h"

#include "stats/IncompleteGamma.h"

namespace quintavio::stats {

Uniformity uniformity(const std::array<long long, highestNumber + 1> &timesOut)
{
    Uniformity result;
    for (int n = 1; n <= highestNumber; ++n)
        result.total += timesOut[std::size_t(n)];
    if (result.total == 0)
        return result;
    result.expected = double(result.total) / highestNumber;
    for (int n = 1; n <= highestNumber; ++n) {
        const double off = double(timesOut[std::size_t(n)]) - result.expected;
        result.pearson += off * off / result.expected;
    }
    // A fair draw's Pearson sum averages 90 (1 - 5/90) = 85; the 89 degrees of freedom
    // want 89.
    result.degrees = highestNumber - 1;
    result.chiSquare = result.pearson * result.degrees / (highestNumber - numbersPerWheel);
    result.pValue = chiSquareTail(result.chiSquare, result.degrees);
    return result;
}

} // namespace quintavio::stats
