#pragma once

#include "stats/FairDraw.h"
#include "stats/History.h"

#include <array>

namespace quintavio::stats {

// What the chance of a period's figures rests on, counted in one pass: how many draws the
// period holds for a wheel (or Tutte) and how many of the ten each drew, and every
// number's times out (on Tutte each wheel it came out on counts).
struct PeriodCounts
{
    WheelsPerDraw draws;
    std::array<long long, highestNumber + 1> timesOut{}; // index 1..90
};

// The counts of `wheel` (0..9, nationalWheelIndex or kTutte) over the period; draws are those
// in which the wheel (for Tutte, any of the ten) was drawn, as the delays count them.
PeriodCounts countPeriod(const History &history, int wheel, const Period &period);

} // namespace quintavio::stats
