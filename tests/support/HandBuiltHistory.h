#pragma once

// A history written by hand for the statistics' tests.

#include "stats/History.h"
#include "support/WrittenDraw.h"

#include <QStringList>

namespace quintavio::test {

// One draw per line, as parseWrittenDraw() reads it; the draws numbered 1, 2 ... in order.
inline stats::History handBuiltHistory(const QStringList &lines)
{
    stats::History h;
    for (const QString &line : lines) {
        const WrittenDraw written = parseWrittenDraw(line);
        Draw draw;
        draw.date = written.date;
        draw.year = draw.date.year();
        draw.number = int(h.size()) + 1;
        for (const WrittenWheel &wheel : written.wheels) {
            WheelDraw &own = draw.wheels[std::size_t(wheel.wheel)];
            own.drawn = true;
            if (wheel.date != draw.date)
                own.dateApart = wheel.date;
            for (int i = 0; i < numbersPerWheel; ++i)
                own.numbers[std::size_t(i)] = std::uint8_t(wheel.numbers[std::size_t(i)]);
        }
        h.push_back(draw);
    }
    return h;
}

} // namespace quintavio::test
