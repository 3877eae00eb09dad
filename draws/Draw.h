#pragma once

#include "common/DrawRules.h"
#include "common/Wheels.h"

#include <QDate>

#include <array>

namespace quintavio {

// One draw as read from a file or an archive: its date, year and number within the year,
// and the five numbers of each of the ten wheels in the order drawn, with the national
// wheel beside them. A wheel that was not drawn has line 0; otherwise `line` is where its
// numbers were read (a line of a text file, or the rank of the draw in a database), for
// messages.
struct Draw
{
    QDate date;
    int year = 0;
    int number = 0; // CONCORSO
    std::array<Five, wheelCount> numbers{};
    std::array<int, wheelCount> line{};
    // The date of a wheel drawn a day or two away from the rest of its draw; invalid for
    // a wheel drawn on the draw's date.
    std::array<QDate, wheelCount> wheelDate{};
    // The national wheel: nationalLine is 0 when the draw has none.
    Five national{};
    int nationalLine = 0;

    bool drawn(int wheel) const { return line[static_cast<std::size_t>(wheel)] != 0; }
    bool hasNational() const { return nationalLine != 0; }
    // The date of a wheel's draw: its own, or the draw's.
    QDate dateOf(int wheel) const
    {
        const QDate own = wheelDate[static_cast<std::size_t>(wheel)];
        return own.isValid() ? own : date;
    }
    int drawnWheelCount() const
    {
        int n = 0;
        for (int l : line)
            n += l != 0;
        return n;
    }
    // The archive's key of a draw: year and number, in draw order.
    qint64 key() const { return drawKey(year, number); }
};

} // namespace quintavio
