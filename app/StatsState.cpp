#include "app/StatsState.h"

#include "app/FigureTableModel.h"

#include <algorithm>

namespace quintavio {

namespace {

void addDraw(std::array<std::bitset<highestNumber + 1>, stats::kTutte + 1> &numbers, const Draw &draw)
{
    for (int w = 0; w < wheelsWithNational; ++w) {
        const WheelDraw &own = draw.wheels[size_t(w)];
        if (!own.drawn)
            continue;
        for (std::uint8_t n : own.numbers) {
            numbers[size_t(w)].set(n);
            if (w < wheelCount)
                numbers[stats::kTutte].set(n);
        }
    }
}

} // namespace

int StatsState::marksOf(int wheel, int number) const
{
    if (wheel < 0 || wheel > stats::kTutte || number < 1 || number > highestNumber)
        return NoMark;
    int marks = NoMark;
    if (drawnNumbers[size_t(wheel)].test(size_t(number)))
        marks |= MarkDrawn;
    if (nextNumbers[size_t(wheel)].test(size_t(number)))
        marks |= MarkNext;
    return marks;
}

int StatsState::marksOf(int wheel, const stats::Combination &combination) const
{
    if (!isValid() || wheel < 0 || wheel > stats::kTutte || combination.size() == 0)
        return NoMark;
    int marks = NoMark;
    if (before && !indexed().exits(wheel, combination, stats::DrawRange{shown, shown}).empty())
        marks |= MarkDrawn;
    const int lastNext = std::min(lastCounted() + nextCount, int(history->draws.size()) - 1);
    if (lastNext > lastCounted()
        && !indexed().exits(wheel, combination, stats::DrawRange{lastCounted() + 1, lastNext}).empty())
        marks |= MarkNext;
    return marks;
}

void StatsState::prepare()
{
    for (auto &n : drawnNumbers)
        n.reset();
    for (auto &n : nextNumbers)
        n.reset();
    if (!isValid())
        return;
    m_game = history->indexed->stateAfter(lastCounted());
    if (before)
        addDraw(drawnNumbers, shownDraw());
    const int count = int(history->draws.size());
    for (int d = lastCounted() + 1; d <= lastCounted() + nextCount && d < count; ++d)
        addDraw(nextNumbers, history->draws[size_t(d)]);
}

} // namespace quintavio
