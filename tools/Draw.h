#pragma once

#include "archive/Wheels.h"

#include <QDate>

#include <array>

namespace quintavio {

// One draw as read from a file: its date, year and number within the year, and the five
// numbers of each of the ten wheels in the order drawn. A wheel that was not drawn has
// line 0; otherwise `line` is where its numbers were read (a line of a text file, or a
// draw id of a database), for messages.
struct Draw
{
    QDate date;
    int year = 0;
    int number = 0; // CONCORSO
    std::array<std::array<int, kNumbersPerWheel>, kWheelCount> numbers{};
    std::array<int, kWheelCount> line{};

    bool drawn(int wheel) const { return line[static_cast<std::size_t>(wheel)] != 0; }
    int wheelCount() const
    {
        int n = 0;
        for (int l : line)
            n += l != 0;
        return n;
    }
    // The archive's key of a draw: year and number, in draw order.
    qint64 key() const { return qint64(year) * 100000 + number; }
};

} // namespace quintavio
