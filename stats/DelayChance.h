#pragma once

#include "stats/Delays.h"
#include "stats/FairDraw.h"
#include "stats/PeriodCounts.h"

namespace quintavio::stats {

// What a fair draw gives beside one row of the delays: the chance of a delay at least as
// long, and the expectation of the row's frequency (of its times out when `timesOut`)
// with the count observed. The exit is the sorte of the row's combination, or a number in
// the position counted.
struct DelayRowChance
{
    double delayChance = 0;
    Expectation expectation;
    int observed = 0;
};

DelayRowChance delayRowChance(const DelayFigures &row, int wheel, const PeriodCounts &counts,
                              const DelayCounting &counting, bool timesOut);

} // namespace quintavio::stats
