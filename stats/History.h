#pragma once

#include "common/Wheels.h"

#include <QDate>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <vector>

namespace quintavio::stats {

// Wheels are indexes: 0 to 9 the ten in their usual order (Bari .. Venezia), 10 the
// national wheel (RN). Tutte (TT), the ten together, is a choice of wheels, not a wheel
// of a draw.
inline constexpr int kNationalWheel = wheelCount;
inline constexpr int kHistoryWheels = wheelCount + 1;
inline constexpr int kTutte = wheelCount + 1;

// "BA" .. "VE", "RN", "TT" for 0 .. 11.
QString wheelCode(int wheel);
// The index of a code (case-insensitive; "RO" is Roma as well as "RM"), -1 when unknown.
int wheelFromCode(QStringView code);
// "Bari" .. "Venezia", "Nazionale", "Tutte".
QString wheelName(int wheel);

// One wheel of one draw: whether it was drawn, its own date (a wheel can be dated a day
// or two apart from its draw) and its five numbers in the order drawn.
struct WheelDraw
{
    bool drawn = false;
    QDate date;
    std::array<std::uint8_t, numbersPerWheel> numbers{};

    bool holds(int number) const
    {
        for (std::uint8_t n : numbers) {
            if (n == number)
                return true;
        }
        return false;
    }
};

// One draw: its date, year and number within the year (ANNO, CONCORSO), and its eleven
// wheels (the ten, then the national one).
struct Draw
{
    QDate date;
    int year = 0;
    int number = 0;
    std::array<WheelDraw, kHistoryWheels> wheels{};
};

// The whole history, oldest draw first.
using History = std::vector<Draw>;

// Draws from `from` to `until`, both included; an invalid date leaves that side open.
// A draw belongs to the period by its own date, a wheel dated apart goes with its draw.
struct Period
{
    QDate from;
    QDate until;

    bool holds(const QDate &date) const
    {
        return (!from.isValid() || date >= from) && (!until.isValid() || date <= until);
    }
};

// The draws of one month of the year (1-12), in order: the history of a "statistica del
// mese", where only those draws count.
History drawsInMonth(const History &history, int month);

} // namespace quintavio::stats
