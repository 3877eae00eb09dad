#include "stats/PeriodCounts.h"

namespace quintavio::stats {

PeriodCounts countPeriod(const History &history, int wheel, const Period &period)
{
    PeriodCounts counts;
    const int firstWheel = wheel == kTutte ? 0 : wheel;
    const int endWheel = wheel == kTutte ? wheelCount : wheel + 1;
    for (const Draw &draw : history) {
        if (!period.holds(draw.date))
            continue;
        int drawn = 0;
        for (int w = firstWheel; w < endWheel; ++w) {
            const WheelDraw &own = draw.wheels[std::size_t(w)];
            if (!own.drawn)
                continue;
            ++drawn;
            for (std::uint8_t n : own.numbers)
                ++counts.timesOut[n];
        }
        ++counts.draws.draws[std::size_t(drawn)];
    }
    counts.draws.draws[0] = 0; // draws without the wheel are not the wheel's draws
    return counts;
}

} // namespace quintavio::stats
