#pragma once

#include "common/Wheels.h"

#include <array>
#include <string_view>

namespace quintavio {

// The archive's table of each of the ten wheels, in wheel order, named exactly as the
// program's queries write them.
inline constexpr std::array<std::string_view, wheelCount> wheelTables{
    "bari", "Cagliari", "Firenze", "genova", "Milano", "napoli", "Palermo", "roma", "torino", "venezia"};

// The national wheel's table: beside the ten, with the same columns, one row per draw that
// has it, under the year and number of that draw.
inline constexpr std::string_view nationalWheelTable = "nazionale";

// The columns of a draw record that the program uses.
inline constexpr std::string_view yearColumn = "ANNO";
inline constexpr std::string_view drawColumn = "CONCORSO";
inline constexpr std::array<std::string_view, numbersPerWheel> numberColumns{"E1", "E2", "E3", "E4", "E5"};
// The date of the wheel's draw: ISO text "YYYY-MM-DD" in SQLite, a DATE on a server. A row
// with empty numbers carries the date of its draw; the rare wheel drawn a day or two away
// from the others of its draw keeps its own date. Archives made before the column existed
// lack it until their next import.
inline constexpr std::string_view dateColumn = "DATA";

} // namespace quintavio
