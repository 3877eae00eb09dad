#pragma once

#include "common/Draw.h"
#include "common/Wheels.h"

#include <QDate>
#include <QString>
#include <QStringView>

#include <vector>

namespace quintavio::stats {

// Wheels are indexes: those of a draw (the ten, then the national wheel at
// nationalWheelIndex), and kTutte. Tutte (TT), the ten together, is a choice of wheels,
// not a wheel of a draw.
inline constexpr int kTutte = wheelsWithNational;

// "BA" .. "VE", "RN", "TT" for 0 .. 11.
QString wheelCode(int wheel);
// The index of a code (case-insensitive; "RO" is Roma as well as "RM"), -1 when unknown.
int wheelFromCode(QStringView code);
// "Bari" .. "Venezia", "Nazionale", "Tutte".
QString wheelName(int wheel);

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
