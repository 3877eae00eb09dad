#pragma once

#include "common/Colours.h"

#include <array>

namespace quintavio {

// The presence scale of the calculation grid: six labels, top to bottom, each colouring
// the grid cells whose value occurs a given number of times in the grid.
inline constexpr int scaleSlotCount = 6;

// The colour of each label when switched on, top to bottom: "1 Presenze" (count 1 or
// less), "2 Presenze", ..., "5 Presenze", "> Presenze" (6 or more); switched off it is 0.
inline constexpr std::array<ColorWord, scaleSlotCount> scaleColours = {
    13618624, 8769465, 14326906, 3725523, 6986751, 13208513};

// The scale slot 0..5 for a presence count: 0 for a count of 1 or less, count - 1 for
// 2..5, and 5 for 6 or more.
constexpr int scaleSlot(int count)
{
    return count <= 1 ? 0 : (count >= scaleSlotCount ? scaleSlotCount - 1 : count - 1);
}

// For each of the hundred grid values (index 0 is the cell of row 1, column 1), the number of grid
// values equal to it, itself included; 0 and negative values count like any other.
// Every count is 1..100. Nothing is allocated on the heap.
std::array<int, 100> presenceCounts(const std::array<int, 100> &values);

} // namespace quintavio
