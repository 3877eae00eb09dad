#include "stats/MethodVariation.h"

#include "stats/MethodChance.h"

#include <algorithm>

namespace quintavio::stats {

MethodVariation MethodVariation::run(const History &history, const Method &method, const Period &period,
                                     long long first, long long last)
{
    MethodVariation variation;
    for (long long value = first; value <= last; ++value) {
        const MethodCheck check = MethodCheck::run(history, method, period, value, false);
        variation.ranked.push_back({value, check.closedCases, check.wins, check.expected, check.z(), check.overlapping});
    }
    std::stable_sort(variation.ranked.begin(), variation.ranked.end(),
                     [](const MethodVariant &a, const MethodVariant &b) {
                         if (std::isnan(a.z) || std::isnan(b.z))
                             return !std::isnan(a.z) && std::isnan(b.z);
                         return a.z > b.z;
                     });
    variation.bestZ = variation.ranked.empty() ? std::nan("") : variation.ranked.front().z;
    variation.bestOneValue = std::isnan(variation.bestZ) ? std::nan("") : MethodChance::upperTail(variation.bestZ);
    variation.bestAmongAll = std::isnan(variation.bestZ)
                                 ? std::nan("")
                                 : MethodChance::sidak(variation.bestOneValue, int(variation.ranked.size()));
    return variation;
}

} // namespace quintavio::stats
