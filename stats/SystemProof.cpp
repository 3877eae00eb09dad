#include "stats/SystemProof.h"

#include "common/Wheels.h"
#include "stats/Combination.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace quintavio::stats {

namespace {

// C(n, k) for n up to 90 and k up to 10, from Pascal's rule.
struct BinomialTable
{
    std::array<std::array<long long, 11>, highestNumber + 1> value{};
    BinomialTable()
    {
        for (int n = 0; n <= highestNumber; ++n) {
            value[std::size_t(n)][0] = 1;
            for (int k = 1; k <= 10 && k <= n; ++k)
                value[std::size_t(n)][std::size_t(k)] =
                    value[std::size_t(n - 1)][std::size_t(k - 1)] + (k <= n - 1 ? value[std::size_t(n - 1)][std::size_t(k)] : 0);
        }
    }
    long long operator()(int n, int k) const
    {
        return n < 0 || k < 0 || k > 10 || n > highestNumber || k > n ? 0 : value[std::size_t(n)][std::size_t(k)];
    }
};

const BinomialTable &choose()
{
    static const BinomialTable table;
    return table;
}

// The positions of every k-subset of a j-set (j up to 10), in lexicographic order.
std::vector<std::vector<int>> subsetPositions(int j, int k)
{
    std::vector<std::vector<int>> all;
    std::vector<int> at(static_cast<std::size_t>(k));
    for (int i = 0; i < k; ++i)
        at[std::size_t(i)] = i;
    while (k <= j) {
        all.push_back(at);
        int i = k - 1;
        while (i >= 0 && at[std::size_t(i)] == j - k + i)
            --i;
        if (i < 0)
            break;
        ++at[std::size_t(i)];
        for (int m = i + 1; m < k; ++m)
            at[std::size_t(m)] = at[std::size_t(m - 1)] + 1;
    }
    return all;
}

// The t-subsets of the system's numbers that lie in some block, by their colex rank over
// the numbers' indices: {a1 < a2 < ... < at} has rank C(a1, 1) + C(a2, 2) + ... + C(at, t).
class HeldSets
{
public:
    HeldSets(const LottoSystem &system, int t)
        : m_t(t)
        , m_bits(std::size_t((choose()(int(system.numbers.size()), t) + 63) / 64), 0)
    {
        const std::vector<std::vector<int>> positions = subsetPositions(system.blockSize, t);
        std::vector<int> indices;
        for (const std::vector<int> &block : system.blocks) {
            indices.clear();
            for (int n : block)
                indices.push_back(int(std::lower_bound(system.numbers.begin(), system.numbers.end(), n) - system.numbers.begin()));
            std::sort(indices.begin(), indices.end());
            for (const std::vector<int> &subset : positions) {
                long long rank = 0;
                for (int i = 0; i < t; ++i)
                    rank += choose()(indices[std::size_t(subset[std::size_t(i)])], i + 1);
                m_bits[std::size_t(rank >> 6)] |= std::uint64_t(1) << (rank & 63);
            }
        }
    }

    // Whether some t-subset of the ascending indices `set` (of size j) is held.
    bool meets(const int *set, const std::vector<std::vector<int>> &positions) const
    {
        for (const std::vector<int> &subset : positions) {
            long long rank = 0;
            for (int i = 0; i < m_t; ++i)
                rank += choose()(set[subset[std::size_t(i)]], i + 1);
            if (m_bits[std::size_t(rank >> 6)] >> (rank & 63) & 1)
                return true;
        }
        return false;
    }

private:
    int m_t;
    std::vector<std::uint64_t> m_bits;
};

// Counts the j-sets of n indices that some block meets in t or more; the first one left
// unmet, in lexicographic order, goes to `firstUnmet` when asked.
long long countMet(const HeldSets &held, int n, int j, int t, std::vector<int> *firstUnmet)
{
    const std::vector<std::vector<int>> positions = subsetPositions(j, t);
    std::array<int, numbersPerWheel> set{};
    for (int i = 0; i < j; ++i)
        set[std::size_t(i)] = i;
    long long met = 0;
    while (j <= n) {
        if (held.meets(set.data(), positions))
            ++met;
        else if (firstUnmet && firstUnmet->empty())
            firstUnmet->assign(set.begin(), set.begin() + j);
        int i = j - 1;
        while (i >= 0 && set[std::size_t(i)] == n - j + i)
            --i;
        if (i < 0)
            break;
        ++set[std::size_t(i)];
        for (int m = i + 1; m < j; ++m)
            set[std::size_t(m)] = set[std::size_t(m - 1)] + 1;
    }
    return met;
}

} // namespace

SystemProof proveSystem(const LottoSystem &system, int guarantee, int ifOut)
{
    refuseBadGuarantee(int(system.numbers.size()), system.blockSize, guarantee, ifOut);
    SystemProof proof;
    proof.guarantee = guarantee;
    proof.ifOut = ifOut;
    const int n = int(system.numbers.size());
    proof.sets = choose()(n, ifOut);
    const HeldSets held(system, guarantee);
    std::vector<int> unmet;
    proof.met = countMet(held, n, ifOut, guarantee, &unmet);
    for (int i : unmet)
        proof.firstUnmet.push_back(system.numbers[std::size_t(i)]);
    return proof;
}

double SystemSorteChance::chance() const
{
    return double(draws) / double(binomial(highestNumber, numbersPerWheel));
}

std::vector<SystemSorteChance> systemSorteChances(const LottoSystem &system)
{
    std::vector<SystemSorteChance> chances;
    const int n = int(system.numbers.size());
    for (int sorte = 1; sorte <= std::min(system.blockSize, numbersPerWheel); ++sorte) {
        const HeldSets held(system, sorte);
        SystemSorteChance chance{sorte, 0};
        for (int j = sorte; j <= std::min(n, numbersPerWheel); ++j)
            chance.draws += countMet(held, n, j, sorte, nullptr) * choose()(highestNumber - n, numbersPerWheel - j);
        chances.push_back(chance);
    }
    return chances;
}

double expectedReturnPerEuro(const PrizeRates &rates, int sorte)
{
    if (sorte < 1 || sorte > numbersPerWheel)
        return 0;
    return double(rates.multiplier(sorte)) / 100.0 * double(binomial(numbersPerWheel, sorte))
           / double(binomial(highestNumber, sorte));
}

} // namespace quintavio::stats
