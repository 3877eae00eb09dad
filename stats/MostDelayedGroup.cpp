#include "stats/MostDelayedGroup.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace quintavio::stats {

namespace {

constexpr int kSide = highestNumber + 1;

int pairIndex(int a, int b)
{
    return a < b ? a * kSide + b : b * kSide + a;
}

// Numbers 1-90 as bits (number n at bit n - 1).
struct Bits
{
    std::uint64_t w[2] = {0, 0};

    void set(int n) { w[(n - 1) >> 6] |= std::uint64_t(1) << ((n - 1) & 63); }
    void reset(int n) { w[(n - 1) >> 6] &= ~(std::uint64_t(1) << ((n - 1) & 63)); }
    bool any() const { return w[0] | w[1]; }
    int count() const { return __builtin_popcountll(w[0]) + __builtin_popcountll(w[1]); }
    int lowest() const { return w[0] ? __builtin_ctzll(w[0]) + 1 : __builtin_ctzll(w[1]) + 65; }
    Bits operator&(const Bits &o) const { return Bits{{w[0] & o.w[0], w[1] & o.w[1]}}; }
    Bits without(const Bits &o) const { return Bits{{w[0] & ~o.w[0], w[1] & ~o.w[1]}}; }
};

// The search for cliques of `size` numbers in the graph of the pairs absent at least a
// threshold.
class CliqueSearch
{
public:
    CliqueSearch(const std::vector<int> &pairDelays, int threshold, int size)
        : m_size(size)
    {
        for (int a = 1; a <= highestNumber; ++a) {
            for (int b = a + 1; b <= highestNumber; ++b) {
                if (pairDelays[std::size_t(pairIndex(a, b))] >= threshold) {
                    m_neighbours[a].set(b);
                    m_neighbours[b].set(a);
                }
            }
        }
    }

    // Whether a clique exists; with `all`, every clique is collected (up to `limit`).
    bool find(bool all, int limit)
    {
        m_all = all;
        m_limit = limit;
        Bits everyone;
        for (int n = 1; n <= highestNumber; ++n) {
            if (m_neighbours[n].count() >= m_size - 1)
                everyone.set(n);
        }
        m_clique.clear();
        m_found.clear();
        m_truncated = false;
        extend(everyone);
        return !m_found.empty();
    }

    const std::vector<NumberSet> &found() const { return m_found; }
    bool truncated() const { return m_truncated; }

private:
    // Returns true to stop the search.
    bool extend(Bits candidates)
    {
        if (int(m_clique.size()) == m_size) {
            if (int(m_found.size()) == m_limit) {
                m_truncated = true;
                return true;
            }
            m_found.push_back(NumberSet::of(m_clique));
            return !m_all;
        }
        if (int(m_clique.size()) + candidates.count() < m_size)
            return false;
        // Greedy colouring: numbers of one colour share no pair, so a clique takes one of
        // each; colour[i] bounds the clique within order[0..i].
        std::array<int, highestNumber> order{};
        std::array<int, highestNumber> colour{};
        int placed = 0;
        Bits left = candidates;
        for (int c = 1; left.any(); ++c) {
            Bits free = left;
            while (free.any()) {
                const int v = free.lowest();
                free.reset(v);
                free = free.without(m_neighbours[v]);
                left.reset(v);
                order[std::size_t(placed)] = v;
                colour[std::size_t(placed)] = c;
                ++placed;
            }
        }
        for (int i = placed - 1; i >= 0; --i) {
            if (int(m_clique.size()) + colour[std::size_t(i)] < m_size)
                return false;
            const int v = order[std::size_t(i)];
            m_clique.push_back(v);
            const bool stop = extend(candidates & m_neighbours[v]);
            m_clique.pop_back();
            if (stop)
                return true;
            candidates.reset(v);
        }
        return false;
    }

    int m_size = 0;
    bool m_all = false;
    int m_limit = 0;
    bool m_truncated = false;
    std::array<Bits, kSide> m_neighbours{};
    std::vector<int> m_clique;
    std::vector<NumberSet> m_found;
};

bool numberSetLess(const NumberSet &a, const NumberSet &b)
{
    return a.comesBefore(b);
}

} // namespace

MostDelayedGroups mostDelayedForEstratto(const std::array<int, highestNumber> &delays, int size, int limit)
{
    MostDelayedGroups result;
    result.size = size;
    std::vector<int> sorted(delays.begin(), delays.end());
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    result.delay = sorted[std::size_t(size - 1)];
    // Every K of the numbers absent at least that long is absent that long: the best groups
    // are all the choices of K among them, in lexicographic order.
    std::vector<int> pool;
    for (int n = 1; n <= highestNumber; ++n) {
        if (delays[std::size_t(n - 1)] >= result.delay)
            pool.push_back(n);
    }
    std::vector<int> pick(static_cast<std::size_t>(size));
    std::iota(pick.begin(), pick.end(), 0);
    for (;;) {
        if (int(result.groups.size()) == limit) {
            result.truncated = true;
            break;
        }
        std::vector<int> numbers;
        for (int i : pick)
            numbers.push_back(pool[std::size_t(i)]);
        result.groups.push_back(NumberSet::of(numbers));
        int i = size - 1;
        while (i >= 0 && pick[std::size_t(i)] == int(pool.size()) - size + i)
            --i;
        if (i < 0)
            break;
        ++pick[std::size_t(i)];
        for (int j = i + 1; j < size; ++j)
            pick[std::size_t(j)] = pick[std::size_t(j - 1)] + 1;
    }
    std::sort(result.groups.begin(), result.groups.end(), numberSetLess);
    return result;
}

MostDelayedGroups mostDelayedForAmbo(const std::vector<int> &pairDelays, int size, int limit)
{
    MostDelayedGroups result;
    result.size = size;
    std::vector<int> levels;
    for (int a = 1; a <= highestNumber; ++a) {
        for (int b = a + 1; b <= highestNumber; ++b)
            levels.push_back(pairDelays[std::size_t(pairIndex(a, b))]);
    }
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    // The lowest level always holds a clique (every pair is absent at least that long).
    std::size_t lo = 0, hi = levels.size() - 1;
    while (lo < hi) {
        const std::size_t mid = (lo + hi + 1) / 2;
        CliqueSearch search(pairDelays, levels[mid], size);
        if (search.find(false, 1))
            lo = mid;
        else
            hi = mid - 1;
    }
    result.delay = levels[lo];
    CliqueSearch search(pairDelays, result.delay, size);
    search.find(true, limit);
    result.groups = search.found();
    result.truncated = search.truncated();
    std::sort(result.groups.begin(), result.groups.end(), numberSetLess);
    return result;
}

std::vector<int> amboDelays(const IndexedHistory &history, int wheel, DrawRange range)
{
    std::vector<int> delays(std::size_t(kSide * kSide), 0);
    if (range.first == 0 && range.last >= 0) {
        for (const DelayFigures &f : history.ambiAfter(wheel, range.last))
            delays[std::size_t(pairIndex(f.combination.at(0), f.combination.at(1)))] = f.delay;
        return delays;
    }
    for (int a = 1; a <= highestNumber; ++a) {
        for (int b = a + 1; b <= highestNumber; ++b)
            delays[std::size_t(pairIndex(a, b))] = history.figures(wheel, Combination::of({a, b}), range).delay;
    }
    return delays;
}

MostDelayedGroups mostDelayedGroups(const IndexedHistory &history, int size, int sorte, int wheel, DrawRange range,
                                    int limit)
{
    if (sorte == 1) {
        const WheelState state = history.wheelState(wheel, range);
        std::array<int, highestNumber> delays{};
        for (int n = 0; n < highestNumber; ++n)
            delays[std::size_t(n)] = state.numbers[std::size_t(n)].delay;
        return mostDelayedForEstratto(delays, size, limit);
    }
    return mostDelayedForAmbo(amboDelays(history, wheel, range), size, limit);
}

std::vector<AmboAcross> ambiAcrossWheels(const IndexedHistory &history, int across, DrawRange range)
{
    std::array<std::vector<int>, wheelCount> delays;
    for (int w = 0; w < wheelCount; ++w)
        delays[std::size_t(w)] = amboDelays(history, w, range);
    std::vector<AmboAcross> rows;
    rows.reserve(std::size_t(highestNumber * (highestNumber - 1) / 2));
    for (int a = 1; a <= highestNumber; ++a) {
        for (int b = a + 1; b <= highestNumber; ++b) {
            std::array<std::pair<int, int>, wheelCount> byWheel{};
            for (int w = 0; w < wheelCount; ++w)
                byWheel[std::size_t(w)] = {w, delays[std::size_t(w)][std::size_t(pairIndex(a, b))]};
            std::stable_sort(byWheel.begin(), byWheel.end(),
                             [](const auto &x, const auto &y) { return x.second > y.second; });
            AmboAcross row;
            row.ambo = Combination::of({a, b});
            row.wheels.assign(byWheel.begin(), byWheel.begin() + across);
            row.delay = row.wheels.back().second;
            rows.push_back(std::move(row));
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const AmboAcross &x, const AmboAcross &y) { return x.delay > y.delay; });
    return rows;
}

std::vector<AmboSincroniRow> ambiSincroni(const IndexedHistory &history, int wheel, DrawRange range)
{
    std::map<int, AmboSincroniRow, std::greater<>> byDelay;
    for (int a = 1; a <= highestNumber; ++a) {
        for (int b = a + 1; b <= highestNumber; ++b) {
            const Combination ambo = Combination::of({a, b});
            const std::vector<int> exits = history.exits(wheel, ambo, range);
            const int delay = history.figures(wheel, ambo, range).delay;
            AmboSincroniRow &row = byDelay[delay];
            row.delay = delay;
            row.lastDraw = exits.empty() ? -1 : exits.back();
            row.ambi.push_back(ambo);
        }
    }
    std::vector<AmboSincroniRow> rows;
    for (auto &[delay, row] : byDelay)
        rows.push_back(std::move(row));
    return rows;
}

} // namespace quintavio::stats
