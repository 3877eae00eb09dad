#pragma once

#include "stats/FairDraw.h"
#include "stats/Profile.h"

#include <array>

namespace quintavio::stats {

// What a fair draw gives beside a combination's profile (FairDraw.h): the expectation of
// its frequency, of its times out, of a number's frequency in one position and of the
// frequency in each month, and the chance of a delay, overall or in one position.
struct ProfileChance
{
    explicit ProfileChance(const CombinationProfile &profile);

    double delayChance(int delay) const;
    double positionalDelayChance(int delay) const;

    int sorte = 1;
    int together = 1; // the wheels drawn together: 10 on Tutte
    Expectation frequency;
    Expectation timesOut;
    Expectation inPosition;
    std::array<Expectation, 12> byMonth{}; // January at 0
};

} // namespace quintavio::stats
