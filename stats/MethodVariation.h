#pragma once

#include "stats/MethodCheck.h"

#include <vector>

namespace quintavio::stats {

// One value of the varying name, checked.
struct MethodVariant
{
    long long value = 0;
    int closedCases = 0;
    int wins = 0;
    double expected = 0;
    double z = 0; // NaN without closed cases
    int overlapping = 0; // cases sharing colpi with an earlier case
};

// A method checked for every value of its varying name from `first` to `last`, the values
// ranked by z (highest first; values without closed cases last, in order). The best z is
// given with the chance of a z at least as high for one value (upper normal tail) and
// for the best of all the values tried, by Šidák: 1 - (1 - p)^values.
struct MethodVariation
{
    std::vector<MethodVariant> ranked;
    double bestZ = 0;           // NaN when no value has closed cases
    double bestOneValue = 0;    // P(Z >= bestZ)
    double bestAmongAll = 0;    // 1 - (1 - bestOneValue)^ranked.size()

    static MethodVariation run(const History &history, const Method &method, const Period &period, long long first,
                               long long last);
};

} // namespace quintavio::stats
