#pragma once

#include "common/Wheels.h"

#include <QDate>

#include <array>
#include <cstdint>

namespace quintavio {

// The five numbers of one wheel in one draw, in the order drawn.
using Five = std::array<int, numbersPerWheel>;

// A wheel's five as the Lotto draws them: five different numbers from 1 to 90. The one
// rule for every reader and writer of draws; an empty wheel (a wheel not drawn) is told
// apart by its reader, never by this rule.
constexpr bool isValidFive(const Five &five)
{
    for (std::size_t i = 0; i < five.size(); ++i) {
        if (five[i] < 1 || five[i] > highestNumber)
            return false;
        for (std::size_t j = 0; j < i; ++j) {
            if (five[j] == five[i])
                return false;
        }
    }
    return true;
}

// The key of a draw in the archive, rising with the draws: its year (ANNO), then its
// number within the year (CONCORSO).
constexpr std::int64_t drawKey(int year, int number)
{
    return std::int64_t(year) * 100000 + number;
}

// The date of a draw from the dates of its rows, one a wheel table (an undated row
// invalid): the date most of them carry (the others are wheels drawn a day or two apart),
// the earliest on a tie; invalid when no row is dated.
template<std::size_t N>
QDate drawDateOfRows(const std::array<QDate, N> &rowDates)
{
    QDate best;
    int bestCount = 0;
    for (const QDate &d : rowDates) {
        if (!d.isValid())
            continue;
        int count = 0;
        for (const QDate &other : rowDates)
            count += other == d;
        if (count > bestCount || (count == bestCount && d < best)) {
            best = d;
            bestCount = count;
        }
    }
    return best;
}

} // namespace quintavio
