#pragma once

#include <algorithm>
#include <cmath>

namespace quintavio::stats {

// The decimals that write a figure with at least `significant` significant digits and
// never fewer than `least` decimals: an expectation of 0.0036 is written 0.00360, not
// 0.00, while 75.9 stays 75.90. Zero, and what is no finite number, keep `least`.
inline int decimalsShowing(double value, int significant = 3, int least = 2)
{
    const double magnitude = std::abs(value);
    if (!(magnitude > 0) || !std::isfinite(magnitude))
        return least;
    const int leading = int(std::floor(std::log10(magnitude))); // 0.0036: -3
    return std::clamp(significant - 1 - leading, least, 15);
}

} // namespace quintavio::stats
