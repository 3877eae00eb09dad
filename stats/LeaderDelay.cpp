#include "stats/LeaderDelay.h"

#include "stats/Combination.h"

#include <algorithm>
#include <cmath>

namespace quintavio::stats {

namespace {

// The table stops once P(leader >= d) is below this; the geometric tail takes over.
constexpr double kTableEnd = 1e-30;

} // namespace

LeaderDelay::LeaderDelay(int wheelsPerDraw, int numbers, int drawn)
{
    // step[m][j]: from m numbers seen, a wheel draw shows j new ones.
    const double all = double(binomial(numbers, drawn));
    std::vector<std::vector<double>> step(std::size_t(numbers) + 1, std::vector<double>(std::size_t(drawn) + 1));
    for (int m = 0; m <= numbers; ++m) {
        for (int j = 0; j <= drawn; ++j)
            step[std::size_t(m)][std::size_t(j)] =
                double(binomial(numbers - m, j)) * double(binomial(m, drawn - j)) / all;
    }
    m_tailRatio = std::pow(double(numbers - drawn) / numbers, wheelsPerDraw);

    std::vector<double> seen(std::size_t(numbers) + 1, 0.0);
    std::vector<double> next(seen.size());
    seen[0] = 1;
    m_atLeast.push_back(1); // nothing is missing from no draws at all ... every leader >= 0
    for (;;) {
        for (int w = 0; w < wheelsPerDraw; ++w) {
            std::fill(next.begin(), next.end(), 0.0);
            for (int m = 0; m <= numbers; ++m) {
                const double here = seen[std::size_t(m)];
                if (here == 0)
                    continue;
                for (int j = 0; j <= drawn && m + j <= numbers; ++j)
                    next[std::size_t(m + j)] += here * step[std::size_t(m)][std::size_t(j)];
            }
            seen.swap(next);
        }
        // Some number still missing: the sum of the chain's states below N.
        double missing = 0;
        for (int m = 0; m < numbers; ++m)
            missing += seen[std::size_t(m)];
        m_atLeast.push_back(missing);
        if (missing < kTableEnd || m_atLeast.size() > 1000000)
            break;
    }

    for (std::size_t d = 1; d < m_atLeast.size(); ++d)
        m_mean += m_atLeast[d];
    m_mean += m_atLeast.back() * m_tailRatio / (1 - m_tailRatio);
}

double LeaderDelay::atLeast(int delay) const
{
    if (delay <= 0)
        return 1;
    const std::size_t last = m_atLeast.size() - 1;
    if (std::size_t(delay) <= last)
        return m_atLeast[std::size_t(delay)];
    return m_atLeast[last] * std::pow(m_tailRatio, double(std::size_t(delay) - last));
}

double LeaderDelay::atMost(int delay) const
{
    return delay < 0 ? 0 : 1 - atLeast(delay + 1);
}

int LeaderDelay::quantile(double fraction) const
{
    // P(leader <= d) >= fraction  <=>  P(leader >= d + 1) <= 1 - fraction.
    const double beyond = 1 - fraction;
    int d = 0;
    while (atLeast(d + 1) > beyond)
        ++d;
    return d;
}

} // namespace quintavio::stats
