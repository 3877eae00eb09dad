#pragma once

#include "stats/FormationClasses.h"
#include "stats/IndexedHistory.h"

#include <array>
#include <vector>

namespace quintavio::stats {

// The most delayed groups of K numbers among all C(90, K): for estratto, a group is absent
// while none of its numbers comes out, so its delay is the least of its numbers' delays and
// the best groups are every K of the numbers absent at least as long as the K-th most
// delayed; for ambo, a group is absent while no two of its numbers come out together, so its
// delay is the least delay of its pairs, and a group absent at least d draws is a clique of K numbers in the graph of the ambi absent at least d.
struct MostDelayedGroups
{
    int size = 0;
    int delay = 0;                  // the delay of the most delayed groups
    std::vector<NumberSet> groups;  // every group at that delay (ties), in ascending order
    bool truncated = false;         // more groups tie than the limit asked
};

// From the delays of the 90 numbers (number n at n - 1).
MostDelayedGroups mostDelayedForEstratto(const std::array<int, highestNumber> &delays, int size, int limit);

// From the delays of the ambi: pairDelays[a * 91 + b] for 1 <= a < b <= 90. The largest d
// with a clique of K in the graph of pairs absent at least d is found by a binary search over
// the delays that occur, each step a branch and bound search with a colouring bound; then every
// clique at that d is listed.
MostDelayedGroups mostDelayedForAmbo(const std::vector<int> &pairDelays, int size, int limit);

// The same on a wheel (or Tutte) over a range of draws, sorte 1 or 2.
MostDelayedGroups mostDelayedGroups(const IndexedHistory &history, int size, int sorte, int wheel, DrawRange range,
                                    int limit = 1000);

// The delay of every ambo on the wheel over the range, pairDelays[a * 91 + b] as above.
std::vector<int> amboDelays(const IndexedHistory &history, int wheel, DrawRange range);

// One ambo's K-th longest delay among the ten wheels: absent at least that long on K of them.
struct AmboAcross
{
    Combination ambo;
    int delay = 0;
    // The K wheels with the longest delays, longest first (equal delays in wheel order),
    // each with its delay.
    std::vector<std::pair<int, int>> wheels;
};

// Every ambo, the longest K-th delay first (equal ones in ascending order of the ambo).
std::vector<AmboAcross> ambiAcrossWheels(const IndexedHistory &history, int across, DrawRange range);

// The ambi sincroni of a wheel: the ambi that last came out in the same draw and have not come
// out since, a row per draw, the highest delay first; the ambi never out make the first row.
struct AmboSincroniRow
{
    int delay = 0;
    int lastDraw = -1; // -1: never out
    std::vector<Combination> ambi;
};

std::vector<AmboSincroniRow> ambiSincroni(const IndexedHistory &history, int wheel, DrawRange range);

} // namespace quintavio::stats
