#include "stats/ProfileChance.h"

namespace quintavio::stats {

ProfileChance::ProfileChance(const CombinationProfile &profile)
    : sorte(profile.combination.size())
    , together(wheelsTogether(profile.wheel))
    , frequency(expectedFrequency(ExitChance::ofSorte(sorte), profile.wheelsDrawn))
    , timesOut(expectedTimesOut(sorte, profile.wheelsDrawn.wheelDraws()))
    , inPosition(expectedFrequency(ExitChance::inPosition(), profile.wheelsDrawn))
{
    for (std::size_t m = 0; m < byMonth.size(); ++m)
        byMonth[m] = expectedFrequency(ExitChance::ofSorte(sorte), profile.wheelsDrawnByMonth[m]);
}

double ProfileChance::delayChance(int delay) const
{
    return stats::delayChance(sorte, delay, together);
}

double ProfileChance::positionalDelayChance(int delay) const
{
    return stats::delayChance(ExitChance::inPosition(), delay, together);
}

} // namespace quintavio::stats
