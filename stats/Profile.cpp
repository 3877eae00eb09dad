#include "stats/Profile.h"

#include <cmath>

namespace quintavio::stats {

namespace {

// The chance that a combination of `size` numbers comes out in one draw of one wheel.
double exitChance(int size)
{
    return double(binomial(highestNumber - size, numbersPerWheel - size)) / double(binomial(highestNumber, numbersPerWheel));
}

// The chance it comes out in a draw that drew `wheels` wheels, each with chance `p`.
double chanceOnWheels(double p, int wheels)
{
    return -std::expm1(double(wheels) * std::log1p(-p));
}

} // namespace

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
    const double p = exitChance(combination.size());
    const double pPosition = 1.0 / highestNumber;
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
            const double chance = chanceOnWheels(p, wheels);
            profile.expectedFrequency += chance;
            profile.expectedByMonth[month] += chance;
            if (number) {
                const double inPosition = chanceOnWheels(pPosition, wheels);
                for (double &e : profile.expectedByPosition)
                    e += inPosition;
            }
        }
        for (int d : history.exits(wheel, combination, range))
            ++profile.byMonth[std::size_t(history.history()[std::size_t(d)].date.month() - 1)];
    }
    if (number) {
        for (int position = 1; position <= numbersPerWheel; ++position) {
            const DelayFigures f = history.figures(wheel, combination, range, RunCounting::AllRuns, position);
            profile.positional[std::size_t(position - 1)] = f;
            profile.byPosition[std::size_t(position - 1)] = f.frequency;
        }
    }
    return profile;
}

} // namespace quintavio::stats
