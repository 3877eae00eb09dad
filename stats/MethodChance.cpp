#include "stats/MethodChance.h"

#include <cmath>

namespace quintavio::stats {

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
