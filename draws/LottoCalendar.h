#pragma once

#include "common/Wheels.h"

#include <QDate>

namespace quintavio {

// What the history of the game itself says about draws, as fixed as the calendar's leap
// years: when the wheels began, and where the official numbering of the draws breaks.
namespace LottoCalendar {

// Bari was first drawn on 2 May 1874, Cagliari and Genova on 8 July 1939, the national
// wheel on 4 May 2005; the other wheels are as old as the Italian Lotto's history (1871).
inline QDate firstDraw(int wheel)
{
    if (wheel == 0)
        return QDate(1874, 5, 2);
    if (wheel == 1 || wheel == 3)
        return QDate(1939, 7, 8);
    if (wheel == nationalWheelIndex)
        return QDate(2005, 5, 4);
    return QDate(1871, 1, 1);
}

inline bool wheelExisted(int wheel, const QDate &date)
{
    return !date.isValid() || date >= firstDraw(wheel);
}

// A break in the official numbering: from `from` on, the draws of that year carry numbers
// `skipped` higher than their rank. In 2020 the draws suspended in the spring (numbers 36
// to 53) kept their numbers: 35 was drawn on 21/03/2020, 54 on 05/05/2020.
struct NumberingBreak
{
    QDate from;
    int skipped;
};

inline constexpr int kNumberingBreakCount = 1;

inline NumberingBreak numberingBreak(int i)
{
    static const NumberingBreak breaks[kNumberingBreakCount] = {{QDate(2020, 5, 5), 18}};
    return breaks[i];
}

// CONCORSO, the same rule for every draw of the archive whatever file it came from: the
// rank of the draw among the draws of its year (1 for the first), plus the numbers the
// official numbering skipped in that year before the draw's date.
inline int drawNumber(int year, int rank, const QDate &date)
{
    int number = rank;
    for (int i = 0; i < kNumberingBreakCount; ++i) {
        const NumberingBreak b = numberingBreak(i);
        if (b.from.year() == year && date.isValid() && date >= b.from)
            number += b.skipped;
    }
    return number;
}

} // namespace LottoCalendar

} // namespace quintavio
