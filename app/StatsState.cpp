#include "app/StatsState.h"

#include "app/FigureTableModel.h"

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

namespace {

bool cameOut(const Draw &draw, int wheel, const stats::Combination &combination)
{
    const int first = wheel == stats::kTutte ? 0 : wheel;
    const int end = wheel == stats::kTutte ? wheelCount : wheel + 1;
    for (int w = first; w < end; ++w) {
        const WheelDraw &own = draw.wheels[size_t(w)];
        bool all = own.drawn;
        for (int i = 0; all && i < combination.size(); ++i)
            all = own.holds(combination.at(i));
        if (all)
            return true;
    }
    return false;
}

} // namespace

int StatsState::marksOf(int wheel, const stats::Combination &combination) const
{
    if (!isValid() || wheel < 0 || wheel > stats::kTutte)
        return NoMark;
    int marks = NoMark;
    if (before && cameOut(shownDraw(), wheel, combination))
        marks |= MarkDrawn;
    const int count = int(history->draws.size());
    for (int d = lastCounted() + 1; d <= lastCounted() + nextCount && d < count; ++d) {
        if (cameOut(history->draws[size_t(d)], wheel, combination)) {
            marks |= MarkNext;
            break;
        }
    }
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
