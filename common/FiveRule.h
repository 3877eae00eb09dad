#pragma once

#include "common/Wheels.h"

#include <array>
#include <optional>
#include <type_traits>

namespace quintavio {

// A number a draw can hold: 1 to 90.
constexpr bool isDrawnNumber(long long number)
{
    return number >= 1 && number <= highestNumber;
}

// One way a wheel's five breaks the Lotto's rule, and on which number.
struct FiveFault
{
    enum class Rule {
        Range,  // the number is not from 1 to 90
        Repeat, // the number stands already at an earlier position
    };
    Rule rule = Rule::Range;
    int position = 0;      // 0-4: where the number at fault stands
    int earlier = -1;      // a Repeat: the earlier position holding the same number
    long long number = 0;  // the number at fault, as the cell holds it
};

// A wheel's five checked against the rule: five numbers from 1 to 90, none repeated, all
// five given or none (a wheel not drawn). Every fault, by position: a number out of range
// once (it is not compared with the others), a repeat once for each earlier position
// holding it. Each caller words the faults its own way and picks the order it reports.
struct FiveCheck
{
    std::array<FiveFault, 10> faults{}; // at most 0 + 1 + 2 + 3 + 4 repeats, or 5 out of range
    int faultCount = 0;
    int empty = 0;                      // how many of the five are empty

    constexpr bool allEmpty() const { return empty == numbersPerWheel; }
    // Some of the five empty beside others: the all-or-none rule broken.
    constexpr bool partlyEmpty() const { return empty > 0 && empty < numbersPerWheel; }
    // Five numbers, none out of range or repeated.
    constexpr bool isWholeFive() const { return empty == 0 && faultCount == 0; }
    // The first fault of the rule given, if any.
    constexpr std::optional<FiveFault> first(FiveFault::Rule rule) const
    {
        for (int i = 0; i < faultCount; ++i) {
            if (faults[std::size_t(i)].rule == rule)
                return faults[std::size_t(i)];
        }
        return std::nullopt;
    }
    // The first fault by position, if any.
    constexpr std::optional<FiveFault> first() const
    {
        return faultCount > 0 ? std::optional<FiveFault>(faults[0]) : std::nullopt;
    }
};

// Checks the five cells of a wheel, `emptyCell` (when given) marking a cell left empty.
// The one rule for every reader and writer of draws.
template<typename Cell>
constexpr FiveCheck checkFive(const std::array<Cell, numbersPerWheel> &cells,
                              std::type_identity_t<std::optional<Cell>> emptyCell = std::nullopt)
{
    FiveCheck check;
    for (int i = 0; i < numbersPerWheel; ++i) {
        const Cell n = cells[std::size_t(i)];
        if (emptyCell && n == *emptyCell) {
            ++check.empty;
            continue;
        }
        if (!isDrawnNumber(n)) {
            check.faults[std::size_t(check.faultCount++)] = {FiveFault::Rule::Range, i, -1, n};
            continue;
        }
        for (int j = 0; j < i; ++j) {
            if (cells[std::size_t(j)] == n)
                check.faults[std::size_t(check.faultCount++)] = {FiveFault::Rule::Repeat, i, j, n};
        }
    }
    return check;
}

} // namespace quintavio
