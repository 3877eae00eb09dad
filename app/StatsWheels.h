#pragma once

#include "stats/History.h"

#include <array>

namespace quintavio {

// The wheels the statistics window shows, in its order: the ten, Tutte, the national one.
inline constexpr std::array<int, 12> statsWheelOrder{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, stats::kTutte,
                                                     nationalWheelIndex};

} // namespace quintavio
