#pragma once

#include "stats/PrizeTable.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace quintavio::stats {

// One sorte of one forecast kept in the diary, as it was played: n numbers on some wheels
// for the sorte, a stake on each colpo up to the first win or the colpi examined.
struct DiaryPlay
{
    int numbersPlayed = 0;
    int wheelsPlayed = 0;
    int sorte = 0;
    long long stakeCents = 0;
    int colpiPlayed = 0;
    const PrizeRates *rates = nullptr; // the prizes of its draws
};

// The gross win of one colpo under a fair draw, in cents, with its chance: every wheel
// draws five of the 90 on its own; a wheel holding m of the numbers gives C(m, sorte)
// combinations, summed over the wheels and paid as grossWinCents. The win 0 comes first.
std::vector<std::pair<long long, double>> colpoWinDistribution(const DiaryPlay &play);

// What a fair draw gives on average for the play: (1 - q^c) x E[win | win > 0], q the
// chance of no win at a colpo and c the colpi played (play stops at the first win).
double fairMeanWinCents(const DiaryPlay &play);

// The chance that the plays, under a fair draw, win at least `grossCents` together:
// 1 when it is 0 or less; otherwise a seeded simulation of `rounds` rounds (each play won
// with 1 - q^c, its win then drawn from the colpo's wins above 0), so the same entries
// give the same figure on every run.
double chanceOfWinningAtLeast(const std::vector<DiaryPlay> &plays, long long grossCents, int rounds,
                              std::uint64_t seed);

} // namespace quintavio::stats
