#include "stats/Profile.h"

namespace quintavio::stats {

CombinationProfile profileOf(const IndexedHistory &history, int wheel, const Combination &combination,
                             DrawRange range)
{
    CombinationProfile profile;
    profile.wheel = wheel;
    profile.combination = combination;
    profile.draws = history.wheelDraws(wheel, range);
    profile.figures = history.figures(wheel, combination, range);
    profile.longestClosedRun = history.figures(wheel, combination, range, RunCounting::ClosedRuns).maxDelay;
    profile.runs = history.runs(wheel, combination, range);

    const bool number = combination.size() == 1;
    if (range.last >= range.first) {
        const std::vector<int> &draws = history.drawsOfWheel(wheel);
        const int begin = history.wheelDrawsBefore(wheel, range.first);
        const int end = history.wheelDrawsBefore(wheel, range.last + 1);
        for (int i = begin; i < end; ++i) {
            const Draw &draw = history.history()[std::size_t(draws[std::size_t(i)])];
            int wheels = 1;
            if (wheel == kTutte) {
                wheels = 0;
                for (int w = 0; w < wheelCount; ++w)
                    wheels += draw.wheels[std::size_t(w)].drawn ? 1 : 0;
            }
            const std::size_t month = std::size_t(draw.date.month() - 1);
            ++profile.drawsByMonth[month];
            ++profile.wheelsDrawn.draws[std::size_t(wheels)];
            ++profile.wheelsDrawnByMonth[month].draws[std::size_t(wheels)];
        }
        for (int d : history.exits(wheel, combination, range))
            ++profile.byMonth[std::size_t(history.history()[std::size_t(d)].date.month() - 1)];
    }
    const ExitChance exit = ExitChance::ofSorte(combination.size());
    profile.expectedFrequency = expectedFrequency(exit, profile.wheelsDrawn).expected;
    for (std::size_t m = 0; m < 12; ++m)
        profile.expectedByMonth[m] = expectedFrequency(exit, profile.wheelsDrawnByMonth[m]).expected;
    if (number) {
        const double inPosition = expectedFrequency(ExitChance::inPosition(), profile.wheelsDrawn).expected;
        for (int position = 1; position <= numbersPerWheel; ++position) {
            const DelayFigures f = history.figures(wheel, combination, range, RunCounting::AllRuns, position);
            profile.positional[std::size_t(position - 1)] = f;
            profile.byPosition[std::size_t(position - 1)] = f.frequency;
            profile.expectedByPosition[std::size_t(position - 1)] = inPosition;
        }
    }
    return profile;
}

} // namespace quintavio::stats
