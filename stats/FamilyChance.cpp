#include "stats/FamilyChance.h"

#include "stats/Combination.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace quintavio::stats {

double groupSizeSorteChance(int size, int sorte, int numbers, int drawn)
{
    double ways = 0;
    for (int j = std::max(sorte, 0); j <= std::min(size, drawn); ++j)
        ways += double(binomial(size, j)) * double(binomial(numbers - size, drawn - j));
    return ways / double(binomial(numbers, drawn));
}

double pairFamilySorteChance(int pairs, int numbers, int drawn)
{
    double none = 0;
    for (int j = 0; j <= std::min(pairs, drawn); ++j)
        none += double(binomial(pairs, j)) * std::ldexp(1.0, j) * double(binomial(numbers - 2 * pairs, drawn - j));
    return 1 - none / double(binomial(numbers, drawn));
}

double groupSorteChance(const FormationGroup &group, int sorte, int numbers, int drawn)
{
    if (group.isPairFamily())
        return sorte == 2 ? pairFamilySorteChance(int(group.pairs.size()), numbers, drawn) : 0;
    return groupSizeSorteChance(group.numbers.size(), sorte, numbers, drawn);
}

double groupDelayChance(double sorteChance, int delay, int wheelsPerDraw)
{
    if (delay <= 0)
        return 1;
    if (sorteChance >= 1)
        return 0;
    return std::exp(double(delay) * wheelsPerDraw * std::log1p(-sorteChance));
}

FamilyChance::FamilyChance(const std::vector<int> &groupSizes, int sorte, int wheelsPerDraw, int numbers, int drawn)
    : m_wheelsPerDraw(wheelsPerDraw)
{
    // The sizes that can come out for the sorte, and how many groups of each.
    std::map<int, int> bySize;
    for (int s : groupSizes) {
        if (s >= sorte)
            ++bySize[s];
    }
    std::vector<int> sizes, counts, strides;
    int states = 1;
    for (const auto &[size, count] : bySize) {
        sizes.push_back(size);
        counts.push_back(count);
        strides.push_back(states);
        states *= count + 1;
    }
    m_states = states;
    m_absorbed = states - 1; // every group seen
    std::vector<double> t(std::size_t(states) * std::size_t(states), 0.0);
    const double all = double(binomial(numbers, drawn));
    for (int state = 0; state < states; ++state) {
        // The unseen groups of the state, and the numbers that put out no new group.
        std::vector<int> unseenSizes, unseenClass;
        int neutral = numbers;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            const int seen = state / strides[i] % (counts[i] + 1);
            for (int g = seen; g < counts[i]; ++g) {
                unseenSizes.push_back(sizes[i]);
                unseenClass.push_back(int(i));
                neutral -= sizes[i];
            }
        }
        // (numbers taken from unseen groups, the state reached) -> ways.
        std::map<std::pair<int, int>, double> ways{{{0, state}, 1.0}};
        for (std::size_t g = 0; g < unseenSizes.size(); ++g) {
            std::map<std::pair<int, int>, double> next;
            for (const auto &[key, w] : ways) {
                const auto [taken, reached] = key;
                for (int take = 0; take <= std::min(unseenSizes[g], drawn - taken); ++take) {
                    const int to = reached + (take >= sorte ? strides[std::size_t(unseenClass[g])] : 0);
                    next[{taken + take, to}] += w * double(binomial(unseenSizes[g], take));
                }
            }
            ways = std::move(next);
        }
        for (const auto &[key, w] : ways) {
            const auto [taken, reached] = key;
            t[std::size_t(state) * std::size_t(states) + std::size_t(reached)] +=
                w * double(binomial(neutral, drawn - taken)) / all;
        }
    }
    m_powers.push_back(std::move(t));
}

FamilyChance FamilyChance::ofClass(const FormationClass &formationClass, int sorte, int wheelsPerDraw)
{
    if (formationClass.groups.size() == 1) {
        FamilyChance single;
        single.m_wheelsPerDraw = wheelsPerDraw;
        single.m_singleChance = groupSorteChance(formationClass.groups.front(), sorte);
        return single;
    }
    std::vector<int> sizes;
    for (const FormationGroup &g : formationClass.groups)
        sizes.push_back(g.numbers.size());
    return FamilyChance(sizes, sorte, wheelsPerDraw);
}

std::vector<double> FamilyChance::vectorAfter(long long wheelDraws) const
{
    const std::size_t n = std::size_t(m_states);
    std::vector<double> v(n, 0.0);
    v[0] = 1;
    for (std::size_t j = 0; wheelDraws > 0; ++j, wheelDraws >>= 1) {
        if (j == m_powers.size()) {
            const std::vector<double> &a = m_powers.back();
            std::vector<double> square(n * n, 0.0);
            for (std::size_t r = 0; r < n; ++r) {
                for (std::size_t k = r; k < n; ++k) {
                    const double x = a[r * n + k];
                    if (x == 0)
                        continue;
                    for (std::size_t c = k; c < n; ++c)
                        square[r * n + c] += x * a[k * n + c];
                }
            }
            m_powers.push_back(std::move(square));
        }
        if (!(wheelDraws & 1))
            continue;
        const std::vector<double> &p = m_powers[j];
        std::vector<double> next(n, 0.0);
        for (std::size_t r = 0; r < n; ++r) {
            if (v[r] == 0)
                continue;
            for (std::size_t c = r; c < n; ++c)
                next[c] += v[r] * p[r * n + c];
        }
        v = std::move(next);
    }
    return v;
}

double FamilyChance::atLeast(int delay) const
{
    if (delay <= 0)
        return 1;
    if (m_singleChance >= 0)
        return groupDelayChance(m_singleChance, delay, m_wheelsPerDraw);
    if (m_states <= 1)
        return 0; // no group can come out for the sorte: there is no longest delay
    const std::vector<double> v = vectorAfter((long long)delay * m_wheelsPerDraw);
    double open = 0;
    for (int s = 0; s < m_absorbed; ++s)
        open += v[std::size_t(s)];
    return open;
}

double expectedGroupsAtLeast(int size, int sorte, int delay, int wheelsPerDraw)
{
    return double(binomial(highestNumber, size)) * groupDelayChance(groupSizeSorteChance(size, sorte), delay, wheelsPerDraw);
}

} // namespace quintavio::stats
