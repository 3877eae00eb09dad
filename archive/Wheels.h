#pragma once

#include <array>
#include <string_view>

namespace quintavio {

// The ten Lotto wheels, always in this order (wheel index 1 to 10 is position 0 to 9).
// `table` is the wheel table's name exactly as the program's queries write it.
struct Wheel
{
    std::string_view name;  // "Bari"
    std::string_view table; // "bari"
    std::string_view label; // "BARI", the caption of the wheel in the draw table
};

inline constexpr std::array<Wheel, 10> kWheels{{
    {"Bari", "bari", "BARI"},
    {"Cagliari", "Cagliari", "CAGLIARI"},
    {"Firenze", "Firenze", "FIRENZE"},
    {"Genova", "genova", "GENOVA"},
    {"Milano", "Milano", "MILANO"},
    {"Napoli", "napoli", "NAPOLI"},
    {"Palermo", "Palermo", "PALERMO"},
    {"Roma", "roma", "ROMA"},
    {"Torino", "torino", "TORINO"},
    {"Venezia", "venezia", "VENEZIA"},
}};

inline constexpr int kWheelCount = 10;
inline constexpr int kNumbersPerWheel = 5;

// The national wheel (drawn since 2005-05-04): a table of its own beside the ten, with the
// same columns, one row per draw that has it, under the year and number of that draw. The
// window never shows it.
inline constexpr Wheel kNationalWheel{"Nazionale", "nazionale", "NAZIONALE"};

// The columns of a draw record that the program uses.
inline constexpr std::string_view kYearColumn = "ANNO";
inline constexpr std::string_view kDrawColumn = "CONCORSO";
inline constexpr std::array<std::string_view, 5> kNumberColumns{"E1", "E2", "E3", "E4", "E5"};
// The date of the wheel's draw: ISO text "YYYY-MM-DD" in SQLite, a DATE on a server. A row
// with empty numbers carries the date of its draw; the rare wheel drawn a day or two away
// from the others of its draw keeps its own date. Archives made before the column existed
// lack it until their next import.
inline constexpr std::string_view kDateColumn = "DATA";

} // namespace quintavio
