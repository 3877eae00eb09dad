#include "stats/Ciclometria.h"

#include "stats/Combination.h"

#include <cmath>
#include <cstdlib>

namespace quintavio::stats {

int circleDistance(int a, int b)
{
    const int gap = std::abs(a - b) % highestNumber;
    return gap > kWidestDistance ? highestNumber - gap : gap;
}

int ciclometricSum(int a, int b)
{
    return circleStep(a, b);
}

int diametralOf(int n)
{
    return circleStep(n, kWidestDistance);
}

int circleStep(int n, int step)
{
    const int zeroBased = ((n - 1 + step) % highestNumber + highestNumber) % highestNumber;
    return zeroBased + 1;
}

int ambiAtDistance(int distance)
{
    if (distance < 1 || distance > kWidestDistance)
        return 0;
    return distance == kWidestDistance ? kWidestDistance : highestNumber;
}

Expectation expectedPairsAtDistance(int distance, long long draws)
{
    const double ambi = ambiAtDistance(distance);
    if (ambi == 0 || draws <= 0)
        return {};
    const double all = double(binomial(highestNumber, numbersPerWheel));
    auto together = [&](int j) {
        return double(binomial(highestNumber - j, numbersPerWheel - j)) / all;
    };
    // Ordered couples of different ambi at distance d sharing a number: each number
    // stands in two of them (a - d, a + d) below 45, in one at 45.
    const double sharing = distance == kWidestDistance ? 0 : 2.0 * highestNumber;
    const double mean = ambi * together(2);
    const double square = ambi * together(2) + sharing * together(3) + (ambi * (ambi - 1) - sharing) * together(4);
    const double variance = std::max(0.0, square - mean * mean);
    return {double(draws) * mean, std::sqrt(double(draws) * variance)};
}

void countDistances(std::span<const std::uint8_t> five, std::array<long long, kWidestDistance + 1> &counts)
{
    for (std::size_t i = 0; i < five.size(); ++i) {
        for (std::size_t j = i + 1; j < five.size(); ++j)
            ++counts[std::size_t(circleDistance(five[i], five[j]))];
    }
}

DistanceTable computeDistanceTable(const History &history, int wheel, const Period &period)
{
    DistanceTable table;
    table.wheel = wheel;
    std::array<long long, kWidestDistance + 1> counts{};
    const int first = wheel == kTutte ? 0 : wheel;
    const int last = wheel == kTutte ? wheelCount - 1 : wheel;
    for (const Draw &draw : history) {
        if (!period.holds(draw.date))
            continue;
        for (int w = first; w <= last; ++w) {
            const WheelDraw &own = draw.wheels[std::size_t(w)];
            if (!own.drawn)
                continue;
            ++table.wheelDraws;
            countDistances(own.numbers, counts);
        }
    }
    for (int d = 1; d <= kWidestDistance; ++d) {
        DistanceRow &row = table.rows[std::size_t(d - 1)];
        row.distance = d;
        row.pairs = counts[std::size_t(d)];
        row.fair = expectedPairsAtDistance(d, table.wheelDraws);
    }
    return table;
}

} // namespace quintavio::stats
