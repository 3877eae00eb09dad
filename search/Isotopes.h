#pragma once

#include "common/Wheels.h"
#include "search/WheelsNotDrawn.h"

#include <QStringList>

#include <array>
#include <optional>

namespace quintavio {

// The "Isotopie" search. `cellTexts` are the fifty cell texts in wheel order (exactly
// fifty; see drawCellIndex()). Every pair of wheels is compared at every position, 225
// pairs in all, by exact text equality: nothing is trimmed or read as a number, so
// "7" and "07" differ and two empty texts are equal. The wheels in `notDrawn` hold no
// number, so their cells are nobody's isotopes.
//
// Returns, for each cell, the position 1..5 whose colour it takes
// (colour::positions[position - 1]) when another wheel shows the same text at the same
// position, or nothing when the cell stays silver.
std::array<std::optional<int>, drawCellCount> findIsotopes(const QStringList &cellTexts,
                                                           WheelsNotDrawn notDrawn = {});

} // namespace quintavio
