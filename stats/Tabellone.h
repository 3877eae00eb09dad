#pragma once

#include "stats/IndexedHistory.h"

#include <array>
#include <vector>

namespace quintavio::stats {

// One row of a wheel's tabellone analitico: the numbers of one delay, each in the column
// of the position it held in its last exit. Numbers in one row came out in the same draw
// and have not come out since (sincroni): 2, 3, 4 or 5 make a coppia, terzina, quartina or
// cinquina sincrona. The row of the numbers never out has no positions.
struct TabelloneRow
{
    int delay = 0;
    int lastDraw = -1;                          // the draw of their exit; -1: never out
    std::array<int, numbersPerWheel> byPosition{}; // the number in position 1..5 at 0..4, 0 when none
    std::vector<int> neverOut;                  // ascending; only in the row of the numbers never out
    int count = 0;                              // numbers in the row
};

// The rows of one wheel (not Tutte) in a state, highest delay first: the numbers never out
// (delay: all the wheel's draws) first, then one row per delay that occurs.
std::vector<TabelloneRow> tabelloneRows(const WheelState &wheel);

// The first row with two numbers or more that came out together, the highest sincroni
// row; nullptr when there is none.
const TabelloneRow *highestSincroniRow(const std::vector<TabelloneRow> &rows);

// "coppia", "terzina", "quartina", "cinquina" for 2..5 numbers in a row; empty otherwise.
QString sincroniName(int count);

} // namespace quintavio::stats
