#include "stats/DelayChance.h"

namespace quintavio::stats {

DelayRowChance delayRowChance(const DelayFigures &row, int wheel, const PeriodCounts &counts,
                              const DelayCounting &counting, bool timesOut)
{
    const ExitChance exit = counting.position > 0 ? ExitChance::inPosition() : ExitChance::ofSorte(row.combination.size());
    const double chance = delayChance(exit, row.delay, wheelsTogether(wheel));
    if (timesOut)
        return {chance, expectedTimesOut(exit, counts.draws.wheelDraws()), row.timesOut};
    return {chance, expectedFrequency(exit, counts.draws), row.frequency};
}

} // namespace quintavio::stats
