#pragma once

#include <array>
#include <string_view>

namespace quintavio {

// A Lotto draw gives five different numbers from 1 to 90 on each of the ten wheels.
inline constexpr int wheelCount = 10;
inline constexpr int numbersPerWheel = 5;
inline constexpr int highestNumber = 90;

// How a wheel is called: `name` as draw files and messages write it, `caption` as the
// draw table shows it, `code` as the official history text and the statistics write it.
struct Wheel
{
    std::string_view name;    // "Bari"
    std::string_view caption; // "BARI"
    std::string_view code;    // "BA"
};

// The ten wheels, always in this order: wheel 1 to 10 is index 0 to 9.
inline constexpr std::array<Wheel, wheelCount> tenWheels{{
    {"Bari", "BARI", "BA"},
    {"Cagliari", "CAGLIARI", "CA"},
    {"Firenze", "FIRENZE", "FI"},
    {"Genova", "GENOVA", "GE"},
    {"Milano", "MILANO", "MI"},
    {"Napoli", "NAPOLI", "NA"},
    {"Palermo", "PALERMO", "PA"},
    {"Roma", "ROMA", "RM"},
    {"Torino", "TORINO", "TO"},
    {"Venezia", "VENEZIA", "VE"},
}};

// The national wheel, drawn since 2005-05-04 beside the ten. The draw table never shows it.
inline constexpr Wheel nationalWheel{"Nazionale", "NAZIONALE", "RN"};

// The wheels of a draw are indexes: 0 to 9 the ten in the order above, then the national
// wheel.
inline constexpr int nationalWheelIndex = wheelCount;
inline constexpr int wheelsWithNational = wheelCount + 1;

// The ten and the national wheel by their index in a draw.
constexpr const Wheel &wheelOfDraw(int wheel)
{
    return wheel == nationalWheelIndex ? nationalWheel : tenWheels[std::size_t(wheel)];
}

// The draw table: one row of five number cells per wheel, fifty cells in wheel order.
inline constexpr int drawCellCount = wheelCount * numbersPerWheel;

// The 0-based index, in wheel order, of the draw-table cell of wheel 1..10 at position
// 1..5: drawCellIndex(1, 1) == 0 (Bari E1), drawCellIndex(10, 5) == 49 (Venezia E5).
constexpr int drawCellIndex(int wheel, int position)
{
    return numbersPerWheel * (wheel - 1) + position - 1;
}

} // namespace quintavio
