#pragma once

// A history written by hand for the statistics' tests.

#include "stats/History.h"

#include <QStringList>

namespace quintavio::test {

// One draw per line: "DATE WHEEL n n n n n | WHEEL n n n n n ...". A wheel written
// "TO@DATE" is dated apart from its draw. Wheels not written were not drawn.
inline stats::History handBuiltHistory(const QStringList &lines)
{
    stats::History h;
    for (const QString &line : lines) {
        const QStringList parts = line.split(QLatin1Char('|'));
        stats::Draw draw;
        const QStringList head = parts.first().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        draw.date = QDate::fromString(head.first(), Qt::ISODate);
        draw.year = draw.date.year();
        draw.number = int(h.size()) + 1;
        for (int p = 0; p < parts.size(); ++p) {
            QStringList words = parts[p].split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (p == 0)
                words.removeFirst();
            if (words.isEmpty())
                continue;
            const QStringList code = words.takeFirst().split(QLatin1Char('@'));
            const int wheel = stats::wheelFromCode(code.first());
            Q_ASSERT(wheel >= 0 && wheel < stats::kHistoryWheels && words.size() == numbersPerWheel);
            stats::WheelDraw &own = draw.wheels[std::size_t(wheel)];
            own.drawn = true;
            own.date = code.size() > 1 ? QDate::fromString(code[1], Qt::ISODate) : draw.date;
            for (int i = 0; i < numbersPerWheel; ++i)
                own.numbers[std::size_t(i)] = std::uint8_t(words[i].toInt());
        }
        h.push_back(draw);
    }
    return h;
}

} // namespace quintavio::test
