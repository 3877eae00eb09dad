#pragma once

#include "common/Wheels.h"

#include <array>

namespace quintavio::stats {

// Whether a wheel's 90 numbers came out evenly over a period: Pearson's chi-square of the
// numbers' times out against the even share (total / 90 each), corrected for the five
// numbers of a draw being drawn together without replacement.
//
// Under a fair draw a number's count over W wheel draws has variance W p q with p = 1/18,
// so Pearson's sum averages 90 q = 85, not the 89 of independent counts. Multiplied by
// 89/85 it averages 89 and is read against the chi-square of 89 degrees of freedom.
struct Uniformity
{
    long long total = 0;    // times out summed over the 90 numbers (5 per wheel draw)
    double expected = 0;    // total / 90: each number's share
    double pearson = 0;     // sum of (count - expected)^2 / expected
    double chiSquare = 0;   // pearson x 89 / 85
    int degrees = 89;
    double pValue = 1;      // P(chi-square of 89 degrees >= chiSquare)
};

// timesOut[n] for the numbers n = 1..90 (index 0 is not read). With no draws at all the
// statistic is 0 and the p-value 1.
Uniformity uniformity(const std::array<long long, highestNumber + 1> &timesOut);

} // namespace quintavio::stats
