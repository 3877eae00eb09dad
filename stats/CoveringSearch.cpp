#include "stats/CoveringSearch.h"

#include "common/InputError.h"
#include "stats/Combination.h"
#include "stats/SteinerSystems.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace quintavio::stats {

SystemLowerBound systemLowerBound(int numberCount, int blockSize, int guarantee, int ifOut)
{
    if (ifOut == guarantee) {
        long long bound = 1;
        for (int i = guarantee - 1; i >= 0; --i) {
            const long long numerator = (numberCount - i) * bound;
            bound = (numerator + (blockSize - i) - 1) / (blockSize - i);
        }
        return {bound, QStringLiteral("Schönheim")};
    }
    long long met = 0;
    for (int j = guarantee; j <= std::min(blockSize, ifOut); ++j)
        met += binomial(blockSize, j) * binomial(numberCount - blockSize, ifOut - j);
    const long long sets = binomial(numberCount, ifOut);
    return {met > 0 ? (sets + met - 1) / met : 0, QStringLiteral("counting")};
}

namespace {

using Clock = std::chrono::steady_clock;

// The P-sets of N indices by colex rank, and which of them a set of indices meets in T or
// more.
class TargetSpace
{
public:
    TargetSpace(int n, int p, int t)
        : m_n(n)
        , m_p(p)
        , m_t(t)
    {
        for (int a = 0; a <= n; ++a) {
            for (int k = 0; k <= p; ++k)
                m_choose[std::size_t(a)][std::size_t(k)] = binomial(a, k);
        }
        m_count = binomial(n, p);
    }

    long long count() const { return m_count; }
    int n() const { return m_n; }

    // The indices of the P-set of colex rank `rank`, ascending.
    std::array<int, 5> unrank(long long rank) const
    {
        std::array<int, 5> set{};
        int c = m_n - 1;
        for (int i = m_p; i >= 1; --i) {
            while (m_choose[std::size_t(c)][std::size_t(i)] > rank)
                --c;
            set[std::size_t(i - 1)] = c;
            rank -= m_choose[std::size_t(c)][std::size_t(i)];
            --c;
        }
        return set;
    }

    // Appends to `out` the rank of every P-set meeting the ascending `set` in T or more.
    void metBy(const std::vector<int> &set, std::vector<std::int32_t> &out) const
    {
        out.clear();
        std::vector<int> outside;
        for (int i = 0, j = 0; i < m_n; ++i) {
            if (j < int(set.size()) && set[std::size_t(j)] == i)
                ++j;
            else
                outside.push_back(i);
        }
        for (int j = m_t; j <= std::min<int>(int(set.size()), m_p); ++j) {
            const int rest = m_p - j;
            if (rest > int(outside.size()))
                continue;
            std::array<int, 5> in{}, out2{};
            for (int i = 0; i < j; ++i)
                in[std::size_t(i)] = i;
            do {
                for (int i = 0; i < rest; ++i)
                    out2[std::size_t(i)] = i;
                do {
                    // Merge the two ascending parts and rank the P-set.
                    long long rank = 0;
                    int a = 0, b = 0;
                    for (int i = 1; i <= m_p; ++i) {
                        int value;
                        if (b >= rest || (a < j && set[std::size_t(in[std::size_t(a)])] < outside[std::size_t(out2[std::size_t(b)])]))
                            value = set[std::size_t(in[std::size_t(a++)])];
                        else
                            value = outside[std::size_t(out2[std::size_t(b++)])];
                        rank += m_choose[std::size_t(value)][std::size_t(i)];
                    }
                    out.push_back(std::int32_t(rank));
                } while (next(out2.data(), rest, int(outside.size())));
            } while (next(in.data(), j, int(set.size())));
        }
    }

private:
    // The next k-subset of 0..n-1 in lexicographic order; false after the last.
    static bool next(int *at, int k, int n)
    {
        int i = k - 1;
        while (i >= 0 && at[i] == n - k + i)
            --i;
        if (i < 0)
            return false;
        ++at[i];
        for (int m = i + 1; m < k; ++m)
            at[m] = at[m - 1] + 1;
        return true;
    }

    int m_n, m_p, m_t;
    long long m_count = 0;
    std::array<std::array<long long, 6>, 91> m_choose{};
};

// Blocks over the indices and, for every P-set, how many of them meet it in T or more;
// the unmet P-sets are kept in a list for picking one at random.
class Covering
{
public:
    explicit Covering(const TargetSpace &space)
        : m_space(space)
        , m_count(std::size_t(space.count()), 0)
        , m_where(std::size_t(space.count()))
    {
        m_unmet.resize(std::size_t(space.count()));
        for (std::size_t i = 0; i < m_unmet.size(); ++i) {
            m_unmet[i] = std::int32_t(i);
            m_where[i] = std::int32_t(i);
        }
    }

    const std::vector<std::int32_t> &unmet() const { return m_unmet; }
    const std::vector<std::vector<int>> &blocks() const { return m_blocks; }
    std::uint32_t count(std::int32_t target) const { return m_count[std::size_t(target)]; }
    const std::vector<std::int32_t> &targetsOf(std::size_t block) const { return m_targets[block]; }

    // Adds the targets; returns how many were unmet before.
    long long meet(const std::vector<std::int32_t> &targets)
    {
        long long gained = 0;
        for (std::int32_t t : targets) {
            if (m_count[std::size_t(t)]++ == 0) {
                ++gained;
                dropUnmet(t);
            }
        }
        return gained;
    }
    // Takes the targets away; returns how many are left unmet.
    long long unmeet(const std::vector<std::int32_t> &targets)
    {
        long long lost = 0;
        for (std::int32_t t : targets) {
            if (--m_count[std::size_t(t)] == 0) {
                ++lost;
                m_where[std::size_t(t)] = std::int32_t(m_unmet.size());
                m_unmet.push_back(t);
            }
        }
        return lost;
    }

    void addBlock(std::vector<int> block, std::vector<std::int32_t> targets)
    {
        meet(targets);
        m_blocks.push_back(std::move(block));
        m_targets.push_back(std::move(targets));
    }
    void removeBlock(std::size_t i)
    {
        unmeet(m_targets[i]);
        m_blocks.erase(m_blocks.begin() + qsizetype(i));
        m_targets.erase(m_targets.begin() + qsizetype(i));
    }
    void replaceBlock(std::size_t i, std::vector<int> block, std::vector<std::int32_t> targets)
    {
        m_blocks[i] = std::move(block);
        m_targets[i] = std::move(targets);
    }

private:
    void dropUnmet(std::int32_t t)
    {
        const std::int32_t at = m_where[std::size_t(t)];
        const std::int32_t last = m_unmet.back();
        m_unmet[std::size_t(at)] = last;
        m_where[std::size_t(last)] = at;
        m_unmet.pop_back();
    }

    const TargetSpace &m_space;
    std::vector<std::uint32_t> m_count;
    std::vector<std::int32_t> m_where;
    std::vector<std::int32_t> m_unmet;
    std::vector<std::vector<int>> m_blocks;
    std::vector<std::vector<std::int32_t>> m_targets;
};

class Search
{
public:
    Search(int n, int k, int t, int p, const CoveringSearchOptions &options)
        : m_space(n, p, t)
        , m_k(k)
        , m_p(p)
        , m_options(options)
        , m_random(options.seed)
        , m_start(Clock::now())
        , m_deadline(m_start + options.limit)
    {
    }

    std::vector<std::vector<int>> run(long long lowerBound)
    {
        Covering covering(m_space);
        greedy(covering);
        std::vector<std::vector<int>> best = covering.blocks();
        m_bestBlocks = best.size();
        report(best.size(), best.size(), 0, true);
        while (Clock::now() < m_deadline && (long long)best.size() > lowerBound && best.size() > 1) {
            dropWeakestBlock(covering);
            if (!anneal(covering))
                break;
            best = covering.blocks();
            m_bestBlocks = best.size();
            report(best.size(), best.size(), 0, true);
        }
        return best;
    }

private:
    void report(std::size_t bestBlocks, std::size_t trying, std::size_t unmet, bool now)
    {
        if (!m_options.progress)
            return;
        const Clock::time_point at = Clock::now();
        if (!now && at - m_lastReport < std::chrono::milliseconds(200))
            return;
        m_lastReport = at;
        m_options.progress({std::chrono::duration<double>(at - m_start).count(), (long long)bestBlocks,
                            (long long)trying, (long long)unmet});
    }

    void greedy(Covering &covering)
    {
        std::vector<std::int32_t> targets;
        while (!covering.unmet().empty()) {
            const std::array<int, 5> seed = m_space.unrank(covering.unmet().front());
            std::vector<int> block(seed.begin(), seed.begin() + std::min(m_p, m_k));
            while (int(block.size()) < m_k) {
                std::vector<int> candidates;
                for (int x = 0; x < m_space.n(); ++x) {
                    if (!std::binary_search(block.begin(), block.end(), x))
                        candidates.push_back(x);
                }
                std::shuffle(candidates.begin(), candidates.end(), m_random);
                // Past the time limit the block is filled at random: still a complete system.
                const std::size_t tried = Clock::now() < m_deadline ? std::min<std::size_t>(candidates.size(), 32) : 1;
                int chosen = candidates.front();
                long long most = -1;
                for (std::size_t c = 0; c < tried; ++c) {
                    std::vector<int> grown = block;
                    grown.insert(std::upper_bound(grown.begin(), grown.end(), candidates[c]), candidates[c]);
                    m_space.metBy(grown, targets);
                    long long unmet = 0;
                    for (std::int32_t t : targets)
                        unmet += covering.count(t) == 0;
                    if (unmet > most) {
                        most = unmet;
                        chosen = candidates[c];
                    }
                }
                block.insert(std::upper_bound(block.begin(), block.end(), chosen), chosen);
            }
            m_space.metBy(block, targets);
            covering.addBlock(block, targets);
            report(0, covering.blocks().size(), covering.unmet().size(), false);
        }
    }

    // Takes away the block whose P-sets are met by no other block in the fewest cases.
    void dropWeakestBlock(Covering &covering)
    {
        std::size_t weakest = 0;
        long long fewest = -1;
        for (std::size_t i = 0; i < covering.blocks().size(); ++i) {
            long long alone = 0;
            for (std::int32_t t : covering.targetsOf(i))
                alone += covering.count(t) == 1;
            if (fewest < 0 || alone < fewest) {
                fewest = alone;
                weakest = i;
            }
        }
        covering.removeBlock(weakest);
    }

    // Swaps numbers of the blocks until every P-set is met (true) or the time is up.
    bool anneal(Covering &covering)
    {
        std::vector<std::int32_t> targets;
        std::uniform_real_distribution<double> uniform(0, 1);
        double temperature = 1.0;
        std::size_t fewestUnmet = covering.unmet().size();
        long long sinceFewest = 0;
        for (long long move = 0; !covering.unmet().empty(); ++move) {
            if ((move & 255) == 0) {
                if (Clock::now() >= m_deadline)
                    return false;
                report(m_bestBlocks, covering.blocks().size(), covering.unmet().size(), false);
            }
            const std::int32_t target = covering.unmet()[std::size_t(m_random() % covering.unmet().size())];
            const std::array<int, 5> set = m_space.unrank(target);
            const std::size_t which = std::size_t(m_random() % covering.blocks().size());
            const std::vector<int> &block = covering.blocks()[which];
            std::vector<int> comingIn, goingOut;
            for (int i = 0; i < m_p; ++i) {
                if (!std::binary_search(block.begin(), block.end(), set[std::size_t(i)]))
                    comingIn.push_back(set[std::size_t(i)]);
            }
            for (int x : block) {
                if (std::find(set.begin(), set.begin() + m_p, x) == set.begin() + m_p)
                    goingOut.push_back(x);
            }
            if (comingIn.empty() || goingOut.empty())
                continue;
            std::vector<int> changed = block;
            changed.erase(std::find(changed.begin(), changed.end(), goingOut[m_random() % goingOut.size()]));
            const int in = comingIn[m_random() % comingIn.size()];
            changed.insert(std::upper_bound(changed.begin(), changed.end(), in), in);
            m_space.metBy(changed, targets);
            const long long lost = covering.unmeet(covering.targetsOf(which));
            const long long gained = covering.meet(targets);
            const long long worse = lost - gained;
            if (worse <= 0 || uniform(m_random) < std::exp(-double(worse) / temperature)) {
                covering.replaceBlock(which, std::move(changed), targets);
            } else {
                covering.unmeet(targets);
                covering.meet(covering.targetsOf(which));
            }
            temperature = std::max(0.05, temperature * 0.9999);
            if (covering.unmet().size() < fewestUnmet) {
                fewestUnmet = covering.unmet().size();
                sinceFewest = 0;
            } else if (++sinceFewest > 200000) {
                temperature = 1.0;
                sinceFewest = 0;
            }
        }
        return true;
    }

    TargetSpace m_space;
    int m_k;
    int m_p;
    const CoveringSearchOptions &m_options;
    std::mt19937_64 m_random;
    Clock::time_point m_start;
    Clock::time_point m_deadline;
    Clock::time_point m_lastReport{};
    std::size_t m_bestBlocks = 0;
};

} // namespace

ReducedSystem findReducedSystem(std::vector<int> numbers, int blockSize, int guarantee, int ifOut,
                                const CoveringSearchOptions &options)
{
    refuseBadSystemNumbers(numbers, blockSize);
    std::sort(numbers.begin(), numbers.end());
    const int n = int(numbers.size());
    refuseBadGuarantee(n, blockSize, guarantee, ifOut);
    if (guarantee == 2 && ifOut == 2) {
        if (std::optional<LottoSystem> steiner = steinerSystem(numbers, blockSize))
            return {std::move(*steiner), ReductionMethod::Steiner, true};
    }
    if (guarantee == blockSize && ifOut == guarantee)
        return {integralSystem(numbers, blockSize), ReductionMethod::Integral, true};
    const long long sets = binomial(n, ifOut);
    if (sets > largestCoveringSearch)
        throw InputError(QStringLiteral("%1 numbers with %2 out make %3 sets to meet: the reduced search follows at most "
                                        "%4; use fewer numbers or --integral")
                             .arg(n)
                             .arg(ifOut)
                             .arg(sets)
                             .arg(largestCoveringSearch));
    const long long bound = systemLowerBound(n, blockSize, guarantee, ifOut).blocks;
    Search search(n, blockSize, guarantee, ifOut, options);
    const std::vector<std::vector<int>> found = search.run(bound);
    ReducedSystem reduced{{numbers, blockSize, {}}, ReductionMethod::Search, (long long)found.size() <= bound};
    for (const std::vector<int> &indices : found) {
        std::vector<int> block;
        for (int i : indices)
            block.push_back(numbers[std::size_t(i)]);
        reduced.system.blocks.push_back(std::move(block));
    }
    std::sort(reduced.system.blocks.begin(), reduced.system.blocks.end());
    return reduced;
}

} // namespace quintavio::stats
