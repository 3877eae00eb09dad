#pragma once

#include "common/DrawRules.h"
#include "common/Wheels.h"

#include <QDate>

#include <array>
#include <cstdint>

namespace quintavio {

// The five numbers of a wheel as a draw holds them, in the order drawn. Numbers from 1 to
// 90 fit a byte, which keeps the whole history (eleven wheels a draw since 1871) compact
// for the passes the statistics make over it.
using DrawnFive = std::array<std::uint8_t, numbersPerWheel>;

// One wheel of one draw.
struct WheelDraw
{
    // The date of a wheel drawn a day or two away from the rest of its draw; invalid for a
    // wheel drawn on the draw's date. Draw::dateOf gives the date of every wheel.
    QDate dateApart;
    // Where the wheel's numbers were read, for messages: a line of a text file, or the
    // rank of the draw in a database; 0 when they come from elsewhere (an archive).
    int line = 0;
    DrawnFive numbers{};
    bool drawn = false;

    bool holds(int number) const
    {
        for (std::uint8_t n : numbers) {
            if (n == number)
                return true;
        }
        return false;
    }
    // The wheel drawn with a five that isValidFive accepts.
    void setDrawn(const Five &five)
    {
        for (std::size_t i = 0; i < five.size(); ++i)
            numbers[i] = std::uint8_t(five[i]);
        drawn = true;
    }
};

// One draw, as read from a file or an archive: its date, year and number within the year
// (ANNO, CONCORSO), and its wheels: the ten, then the national one (nationalWheelIndex).
struct Draw
{
    QDate date;
    int year = 0;
    int number = 0;
    std::array<WheelDraw, wheelsWithNational> wheels{};

    bool drawn(int wheel) const { return wheels[std::size_t(wheel)].drawn; }
    bool hasNational() const { return drawn(nationalWheelIndex); }
    // The date of a wheel's draw: its own when drawn apart, otherwise the draw's.
    QDate dateOf(int wheel) const
    {
        const QDate &apart = wheels[std::size_t(wheel)].dateApart;
        return apart.isValid() ? apart : date;
    }
    // How many of the ten were drawn.
    int drawnWheelCount() const
    {
        int n = 0;
        for (int wheel = 0; wheel < wheelCount; ++wheel)
            n += drawn(wheel);
        return n;
    }
    // The archive's key of a draw: year and number, in draw order.
    qint64 key() const { return drawKey(year, number); }
};

} // namespace quintavio
