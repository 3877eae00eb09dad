#include "stats/ForecastColpi.h"

#include <algorithm>

namespace quintavio::stats {

std::vector<int> colpoDraws(const History &history, int lastCounted, const std::vector<int> &wheels, int colpi)
{
    std::vector<int> draws;
    const int count = int(history.size());
    for (int d = std::max(lastCounted + 1, 0); d < count && int(draws.size()) < colpi; ++d) {
        const Draw &draw = history[std::size_t(d)];
        if (std::any_of(wheels.begin(), wheels.end(), [&](int wheel) {
                return wheel >= 0 && wheel < wheelsWithNational && draw.wheels[std::size_t(wheel)].drawn;
            }))
            draws.push_back(d);
    }
    return draws;
}

} // namespace quintavio::stats
