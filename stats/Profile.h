#pragma once

#include "stats/FairDraw.h"
#include "stats/IndexedHistory.h"

#include <array>
#include <vector>

namespace quintavio::stats {

// The profile ("scheda") of one combination on one wheel or Tutte over a range of draws.
struct CombinationProfile
{
    int wheel = 0;
    Combination combination;
    int draws = 0;              // the wheel's draws in the range
    DelayFigures figures;       // delay, maximum delay (all runs), frequency, times out, last date
    int longestClosedRun = 0;   // the maximum delay counting closed runs only
    // The range's draws of the wheel by how many of the ten each drew (one wheel: all at
    // 1), as the fair draw's expectations take them: for the whole range and by month.
    WheelsPerDraw wheelsDrawn;
    std::array<WheelsPerDraw, 12> wheelsDrawnByMonth{};
    // The fair draw's expected frequency (see expectedFrequency() in FairDraw.h).
    double expectedFrequency = 0;
    std::vector<Run> runs;      // every run, oldest first, the one still running last

    // Numbers only (zero for larger combinations): the draws in which it came out in each
    // position (on Tutte, in that position on at least one of the ten), with the fair
    // draw's expectation, and the delay figures of each position (estratto determinato).
    std::array<int, numbersPerWheel> byPosition{};
    std::array<double, numbersPerWheel> expectedByPosition{};
    std::array<DelayFigures, numbersPerWheel> positional{};

    // By month of the year (January at 0): the wheel's draws, the draws it came out in,
    // and the fair draw's expectation.
    std::array<int, 12> drawsByMonth{};
    std::array<int, 12> byMonth{};
    std::array<double, 12> expectedByMonth{};
};

// The profile; every figure counts the range's draws of the wheel as the delays do.
// Expectations are the fair draw's (FairDraw.h): in a draw of one wheel a combination of s
// numbers comes out with chance p_s (a number in a given position, 1/90); on Tutte a draw
// that drew k of the ten holds it with chance 1 - (1 - p)^k, summed over the draws.
CombinationProfile profileOf(const IndexedHistory &history, int wheel, const Combination &combination,
                             DrawRange range);

} // namespace quintavio::stats
