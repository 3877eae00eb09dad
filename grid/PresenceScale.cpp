#include "grid/PresenceScale.h"

namespace quintavio {

std::array<int, 100> presenceCounts(const std::array<int, 100> &values)
{
    // At most ten thousand comparisons; a hundred values need nothing cleverer.
    std::array<int, 100> counts{};
    for (std::size_t n = 0; n < values.size(); ++n) {
        for (std::size_t m = 0; m < values.size(); ++m) {
            if (values[m] == values[n])
                ++counts[n];
        }
    }
    return counts;
}

} // namespace quintavio
