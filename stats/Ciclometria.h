#pragma once

#include "stats/FairDraw.h"
#include "stats/History.h"

#include <array>
#include <span>

namespace quintavio::stats {

// Ciclometria: the 90 numbers on a circle, 90 beside 1.
//
// The distance of two numbers is the shorter arc between them: |a - b|, or 90 minus it
// when that is over 45; from 1 to 45 for two different numbers, 0 for a number and itself.
int circleDistance(int a, int b);
// The ciclometric sum a + b "fuori 90": the sum, less 90 when over 90 (1..90).
int ciclometricSum(int a, int b);
// The diametrale of a number: the one at distance 45, n + 45 fuori 90.
int diametralOf(int n);
// n moved `step` places clockwise (a negative step goes back), kept in 1..90.
int circleStep(int n, int step);

inline constexpr int kWidestDistance = highestNumber / 2; // 45

// How many of the C(90, 2) = 4,005 ambi stand at distance d: 90 for d = 1..44, 45 for
// d = 45 (each diametral pair once), 0 outside 1..45.
int ambiAtDistance(int distance);

// What a fair draw gives for the ambi at distance d among one wheel's five numbers: the
// ten pairs of a draw each stand at d with chance ambiAtDistance(d) / 4005, so a draw
// holds 10 x that on average. The count of one draw is not binomial (its ten pairs share
// numbers); its variance is exact:
//   E[X^2] = E p2 + S p3 + (E (E - 1) - S) p4,
// E the ambi at distance d, S the ordered couples of them sharing a number (180 for
// d < 45, none for 45), pj = C(90 - j, 5 - j) / C(90, 5) the chance that j given numbers
// are all drawn. Draws are independent: over n draws, n times the mean and the variance.
Expectation expectedPairsAtDistance(int distance, long long draws);

// One row of the distance table: the pairs of the wheel's five numbers standing at that
// distance, summed over the draws.
struct DistanceRow
{
    int distance = 0; // 1..45
    long long pairs = 0;
    Expectation fair;
};

struct DistanceTable
{
    int wheel = 0;          // 0..9 or nationalWheelIndex (kTutte: the ten, each counted)
    long long wheelDraws = 0; // the wheel draws counted (for Tutte, each of the ten drawn)
    std::array<DistanceRow, kWidestDistance> rows{};
};

// The ten pairs of every draw of `wheel` in the period, by distance. For Tutte, every
// drawn wheel of the ten counts apart (and the expectation over that many wheel draws).
DistanceTable computeDistanceTable(const History &history, int wheel, const Period &period);

// The distances of the ten pairs of five numbers, counted into `counts` (index 1..45).
void countDistances(std::span<const std::uint8_t> five, std::array<long long, kWidestDistance + 1> &counts);

} // namespace quintavio::stats
