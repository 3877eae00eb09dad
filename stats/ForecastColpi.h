#pragma once

#include "stats/History.h"

#include <vector>

namespace quintavio::stats {

// The draws of a forecast's colpi, followed from the state after draw `lastCounted` (-1:
// from the history's first draw): colpo k is the k-th draw after it in which any of the
// wheels played (0..9, nationalWheelIndex; Tutte as its ten) was drawn, as checkForecast
// counts them. Up to `colpi` draw indexes, oldest first; fewer when the history ends first.
std::vector<int> colpoDraws(const History &history, int lastCounted, const std::vector<int> &wheels, int colpi);

} // namespace quintavio::stats
