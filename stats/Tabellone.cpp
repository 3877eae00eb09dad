#include "stats/Tabellone.h"

#include <algorithm>

namespace quintavio::stats {

std::vector<TabelloneRow> tabelloneRows(const WheelState &wheel)
{
    // Numbers of one row share their last exit: order the numbers by it, oldest first
    // (the highest delay), never out before all.
    std::array<int, highestNumber> order{};
    for (int i = 0; i < highestNumber; ++i)
        order[std::size_t(i)] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return wheel.numbers[std::size_t(a)].lastDraw < wheel.numbers[std::size_t(b)].lastDraw;
    });
    std::vector<TabelloneRow> rows;
    for (int i : order) {
        const NumberState &s = wheel.numbers[std::size_t(i)];
        if (rows.empty() || rows.back().lastDraw != s.lastDraw) {
            rows.emplace_back();
            rows.back().delay = s.delay;
            rows.back().lastDraw = s.lastDraw;
        }
        TabelloneRow &row = rows.back();
        ++row.count;
        if (s.lastDraw < 0)
            row.neverOut.push_back(i + 1);
        else if (s.lastPosition >= 1 && s.lastPosition <= numbersPerWheel)
            row.byPosition[std::size_t(s.lastPosition - 1)] = i + 1;
    }
    return rows;
}

const TabelloneRow *highestSincroniRow(const std::vector<TabelloneRow> &rows)
{
    for (const TabelloneRow &row : rows) {
        if (row.lastDraw >= 0 && row.count >= 2)
            return &row;
    }
    return nullptr;
}

QString sincroniName(int count)
{
    switch (count) {
    case 2:
        return QStringLiteral("coppia");
    case 3:
        return QStringLiteral("terzina");
    case 4:
        return QStringLiteral("quartina");
    case 5:
        return QStringLiteral("cinquina");
    default:
        return QString();
    }
}

} // namespace quintavio::stats
