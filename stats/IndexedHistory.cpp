#include "stats/IndexedHistory.h"

#include <algorithm>

namespace quintavio::stats {

namespace {

// The keys of one wheel: each number (n - 1), each number in each position, each ambo.
constexpr int kNumberKeys = highestNumber;
constexpr int kPositionKeys = highestNumber * numbersPerWheel;
constexpr int kAmboKeys = highestNumber * (highestNumber - 1) / 2;
constexpr int kKeysPerWheel = kNumberKeys + kPositionKeys + kAmboKeys;
constexpr int kWheels = kTutte + 1;

constexpr int numberKey(int number)
{
    return number - 1;
}

constexpr int positionKey(int number, int position)
{
    return kNumberKeys + (number - 1) * numbersPerWheel + position - 1;
}

// Ambi in ascending order: 1-2 is 0, 89-90 is 4004.
constexpr int amboKey(int low, int high)
{
    return kNumberKeys + kPositionKeys + (low - 1) * highestNumber - (low - 1) * low / 2 + high - low - 1;
}

bool validNumber(int n)
{
    return n >= 1 && n <= highestNumber;
}

// Calls emit(key) for every key out on one drawn wheel.
template<typename Emit>
void forEachKeyOf(const WheelDraw &own, bool ambi, Emit &&emit)
{
    std::array<std::uint8_t, numbersPerWheel> sorted = own.numbers;
    for (int i = 0; i < numbersPerWheel; ++i) {
        const int n = own.numbers[std::size_t(i)];
        if (!validNumber(n))
            continue;
        emit(numberKey(n));
        emit(positionKey(n, i + 1));
    }
    if (!ambi)
        return;
    std::sort(sorted.begin(), sorted.end());
    for (int a = 0; a < numbersPerWheel; ++a) {
        for (int b = a + 1; b < numbersPerWheel; ++b) {
            const int low = sorted[std::size_t(a)], high = sorted[std::size_t(b)];
            if (validNumber(low) && validNumber(high) && low != high)
                emit(amboKey(low, high));
        }
    }
}

bool anyOfTheTenDrawn(const Draw &draw)
{
    for (int w = 0; w < wheelCount; ++w) {
        if (draw.wheels[std::size_t(w)].drawn)
            return true;
    }
    return false;
}

const std::vector<Combination> &allAmbi()
{
    static const std::vector<Combination> ambi = Combination::all(2);
    return ambi;
}

} // namespace

IndexedHistory::IndexedHistory(History history, IndexedCombinations indexed)
    : m_history(std::move(history))
    , m_ambiIndexed(indexed == IndexedCombinations::NumbersAndAmbi)
{
    const int n = drawCount();
    for (int w = 0; w < kWheels; ++w) {
        std::vector<int> &before = m_wheelDrawsBefore[std::size_t(w)];
        before.assign(std::size_t(n) + 1, 0);
        for (int d = 0; d < n; ++d) {
            const Draw &draw = m_history[std::size_t(d)];
            const bool drawn = w == kTutte ? anyOfTheTenDrawn(draw) : draw.wheels[std::size_t(w)].drawn;
            before[std::size_t(d) + 1] = before[std::size_t(d)] + (drawn ? 1 : 0);
            if (drawn)
                m_drawsOfWheel[std::size_t(w)].push_back(d);
        }
    }

    // Two passes over the draws: the first counts each key's exits, the second places
    // them. On Tutte a key counts once per draw, however many of the ten hold it.
    // Tutte's exits also count the ten wheels that hold the key (`again` for each wheel
    // after the first).
    std::vector<int> tutteStamp(static_cast<std::size_t>(kKeysPerWheel));
    // Wheel by wheel, so that the exits written at once are those of one wheel's keys,
    // each key's written one after the other, rather than spread over every wheel's.
    auto walk = [&](auto &&place, auto &&again) {
        for (int w = 0; w < wheelsWithNational; ++w) {
            for (int d = 0; d < n; ++d) {
                const WheelDraw &own = m_history[std::size_t(d)].wheels[std::size_t(w)];
                if (own.drawn)
                    forEachKeyOf(own, m_ambiIndexed, [&](int key) { place(w * kKeysPerWheel + key, d); });
            }
        }
        std::fill(tutteStamp.begin(), tutteStamp.end(), -1);
        for (int d = 0; d < n; ++d) {
            for (int w = 0; w < wheelCount; ++w) {
                const WheelDraw &own = m_history[std::size_t(d)].wheels[std::size_t(w)];
                if (!own.drawn)
                    continue;
                forEachKeyOf(own, m_ambiIndexed, [&](int key) {
                    if (tutteStamp[std::size_t(key)] != d) {
                        tutteStamp[std::size_t(key)] = d;
                        place(kTutte * kKeysPerWheel + key, d);
                    } else {
                        again(kTutte * kKeysPerWheel + key);
                    }
                });
            }
        }
    };
    m_offsets.assign(std::size_t(kWheels) * kKeysPerWheel + 1, 0);
    walk([&](int slot, int) { ++m_offsets[std::size_t(slot) + 1]; }, [](int) {});
    for (std::size_t i = 1; i < m_offsets.size(); ++i)
        m_offsets[i] += m_offsets[i - 1];
    m_exits.resize(std::size_t(m_offsets.back()));
    const int tutteStart = m_offsets[std::size_t(kTutte) * kKeysPerWheel];
    m_timesOnTheTen.assign(m_exits.size() - std::size_t(tutteStart), 0);
    std::vector<int> next(m_offsets.begin(), m_offsets.end() - 1);
    walk(
        [&](int slot, int d) {
            const int at = next[std::size_t(slot)]++;
            m_exits[std::size_t(at)].draw = d;
            if (at >= tutteStart)
                m_timesOnTheTen[std::size_t(at - tutteStart)] = 1;
        },
        [&](int slot) { ++m_timesOnTheTen[std::size_t(next[std::size_t(slot)] - 1 - tutteStart)]; });
    // Cumulative within each key of Tutte.
    for (int key = 0; key < kKeysPerWheel; ++key) {
        const std::size_t slot = std::size_t(kTutte) * kKeysPerWheel + std::size_t(key);
        for (int i = m_offsets[slot] + 1; i < m_offsets[slot + 1]; ++i)
            m_timesOnTheTen[std::size_t(i - tutteStart)] += m_timesOnTheTen[std::size_t(i - 1 - tutteStart)];
    }

    // The longest closed run up to each exit.
    for (int w = 0; w < kWheels; ++w) {
        const std::vector<int> &before = m_wheelDrawsBefore[std::size_t(w)];
        for (int key = 0; key < kKeysPerWheel; ++key) {
            const std::size_t slot = std::size_t(w) * kKeysPerWheel + std::size_t(key);
            int longest = 0;
            for (int i = m_offsets[slot] + 1; i < m_offsets[slot + 1]; ++i) {
                const int run = before[std::size_t(m_exits[std::size_t(i)].draw)]
                                - before[std::size_t(m_exits[std::size_t(i) - 1].draw) + 1];
                longest = std::max(longest, run);
                m_exits[std::size_t(i)].longestClosedRun = longest;
            }
        }
    }
}

int IndexedHistory::lastDrawUntil(const QDate &date) const
{
    const auto it = std::partition_point(m_history.begin(), m_history.end(),
                                         [&](const Draw &d) { return d.date <= date; });
    return int(it - m_history.begin()) - 1;
}

int IndexedHistory::lastDrawBefore(const QDate &date) const
{
    const auto it = std::partition_point(m_history.begin(), m_history.end(),
                                         [&](const Draw &d) { return d.date < date; });
    return int(it - m_history.begin()) - 1;
}

DrawRange IndexedHistory::range(const Period &period) const
{
    DrawRange r;
    r.first = period.from.isValid() ? lastDrawBefore(period.from) + 1 : 0;
    r.last = period.until.isValid() ? lastDrawUntil(period.until) : drawCount() - 1;
    return r;
}

int IndexedHistory::wheelDraws(int wheel, DrawRange range) const
{
    if (range.last < range.first)
        return 0;
    const std::vector<int> &before = m_wheelDrawsBefore[std::size_t(wheel)];
    return before[std::size_t(range.last) + 1] - before[std::size_t(range.first)];
}

std::span<const IndexedHistory::Exit> IndexedHistory::storedExits(int wheel, int key) const
{
    const std::size_t slot = std::size_t(wheel) * kKeysPerWheel + std::size_t(key);
    return std::span<const Exit>(m_exits.data() + m_offsets[slot], std::size_t(m_offsets[slot + 1] - m_offsets[slot]));
}

int IndexedHistory::timesOnTheTenUpTo(const Exit *exit) const
{
    const int tutteStart = m_offsets[std::size_t(kTutte) * kKeysPerWheel];
    return m_timesOnTheTen[std::size_t(exit - m_exits.data() - tutteStart)];
}

bool IndexedHistory::holdsAt(int wheel, int draw, const Combination &combination, int position) const
{
    const Draw &d = m_history[std::size_t(draw)];
    const int first = wheel == kTutte ? 0 : wheel;
    const int end = wheel == kTutte ? wheelCount : wheel + 1;
    for (int w = first; w < end; ++w) {
        const WheelDraw &own = d.wheels[std::size_t(w)];
        if (!own.drawn)
            continue;
        if (position > 0) {
            if (own.numbers[std::size_t(position - 1)] == combination.at(0))
                return true;
            continue;
        }
        bool all = true;
        for (int i = 0; i < combination.size() && all; ++i)
            all = own.holds(combination.at(i));
        if (all)
            return true;
    }
    return false;
}

std::vector<IndexedHistory::Exit> IndexedHistory::exitsOf(int wheel, const Combination &combination,
                                                          int position) const
{
    std::vector<Exit> result;
    if (combination.size() == 0)
        return result;
    std::span<const Exit> stored;
    int storedSize = 1;
    if (combination.size() == 1) {
        stored = storedExits(wheel, position > 0 ? positionKey(combination.at(0), position)
                                                 : numberKey(combination.at(0)));
    } else if (m_ambiIndexed) {
        stored = storedExits(wheel, amboKey(combination.at(0), combination.at(1)));
        storedSize = 2;
    } else {
        stored = storedExits(wheel, numberKey(combination.at(0)));
    }
    if (combination.size() == storedSize) {
        result.assign(stored.begin(), stored.end());
        return result;
    }
    // A larger combination: the exits of its first ambo (or number) that hold the rest.
    const std::vector<int> &before = m_wheelDrawsBefore[std::size_t(wheel)];
    int longest = 0;
    for (const Exit &e : stored) {
        if (!holdsAt(wheel, e.draw, combination, 0))
            continue;
        if (!result.empty())
            longest = std::max(longest, before[std::size_t(e.draw)] - before[std::size_t(result.back().draw) + 1]);
        result.push_back(Exit{e.draw, longest});
    }
    return result;
}

namespace {

template<typename Exits>
std::pair<std::size_t, std::size_t> exitsWithin(const Exits &exits, int first, int last)
{
    auto byDraw = [](const auto &e, int d) { return e.draw < d; };
    const auto lo = std::lower_bound(exits.begin(), exits.end(), first, byDraw);
    const auto hi = std::lower_bound(lo, exits.end(), last + 1, byDraw);
    return {std::size_t(lo - exits.begin()), std::size_t(hi - exits.begin())};
}

} // namespace

int IndexedHistory::timesOnTheTen(std::span<const Exit> exits, DrawRange range) const
{
    const auto [lo, hi] = exitsWithin(exits, range.first, range.last);
    if (lo == hi)
        return 0;
    return timesOnTheTenUpTo(&exits[hi - 1]) - (lo > 0 ? timesOnTheTenUpTo(&exits[lo - 1]) : 0);
}

DelayFigures IndexedHistory::figuresOf(int wheel, std::span<const Exit> exits, DrawRange range,
                                       RunCounting counting, const Exit **lastExit) const
{
    DelayFigures f;
    if (lastExit)
        *lastExit = nullptr;
    if (range.last < range.first)
        return f;
    const std::vector<int> &before = m_wheelDrawsBefore[std::size_t(wheel)];
    const int draws = wheelDraws(wheel, range);
    const auto [lo, hi] = exitsWithin(exits, range.first, range.last);
    f.frequency = int(hi - lo);
    f.timesOut = f.frequency;
    if (lo == hi) {
        f.delay = draws;
        f.maxDelay = counting == RunCounting::AllRuns ? draws : 0;
        return f;
    }
    if (lastExit)
        *lastExit = &exits[hi - 1];
    f.delay = before[std::size_t(range.last) + 1] - before[std::size_t(exits[hi - 1].draw) + 1];
    int closed = 0;
    if (lo == 0) {
        // No exit before the range: the runs counted from the history's start are its own.
        closed = exits[hi - 1].longestClosedRun;
    } else {
        for (std::size_t i = lo + 1; i < hi; ++i)
            closed = std::max(closed, before[std::size_t(exits[i].draw)] - before[std::size_t(exits[i - 1].draw) + 1]);
    }
    f.maxDelay = closed;
    if (counting == RunCounting::AllRuns) {
        const int opening = before[std::size_t(exits[lo].draw)] - before[std::size_t(range.first)];
        f.maxDelay = std::max({closed, opening, f.delay});
    }
    return f;
}

DelayFigures IndexedHistory::figures(int wheel, const Combination &combination, DrawRange range,
                                     RunCounting counting, int position) const
{
    const std::vector<Exit> exits = exitsOf(wheel, combination, position);
    const Exit *last = nullptr;
    DelayFigures f = figuresOf(wheel, exits, range, counting, &last);
    f.combination = combination;
    if (last)
        f.lastDate = exitDate(wheel, combination, last->draw, position);
    if (wheel == kTutte && f.frequency > 0) {
        f.timesOut = 0;
        for (int w = 0; w < wheelCount; ++w) {
            const std::vector<Exit> own = exitsOf(w, combination, position);
            const auto [lo, hi] = exitsWithin(own, range.first, range.last);
            f.timesOut += int(hi - lo);
        }
    }
    return f;
}

std::vector<int> IndexedHistory::exits(int wheel, const Combination &combination, DrawRange range,
                                       int position) const
{
    const std::vector<Exit> all = exitsOf(wheel, combination, position);
    const auto [lo, hi] = exitsWithin(all, range.first, range.last);
    std::vector<int> draws;
    draws.reserve(hi - lo);
    for (std::size_t i = lo; i < hi; ++i)
        draws.push_back(all[i].draw);
    return draws;
}

std::vector<Run> IndexedHistory::runs(int wheel, const Combination &combination, DrawRange range,
                                      RunCounting counting, int position) const
{
    std::vector<Run> result;
    if (range.last < range.first)
        return result;
    const std::vector<int> &before = m_wheelDrawsBefore[std::size_t(wheel)];
    const std::vector<int> draws = exits(wheel, combination, range, position);
    int previous = -1;
    int start = before[std::size_t(range.first)];
    for (int d : draws) {
        if (counting == RunCounting::AllRuns || previous >= 0)
            result.push_back(Run{before[std::size_t(d)] - start, previous, d});
        previous = d;
        start = before[std::size_t(d) + 1];
    }
    if (counting == RunCounting::AllRuns)
        result.push_back(Run{before[std::size_t(range.last) + 1] - start, previous, -1});
    return result;
}

QDate IndexedHistory::exitDate(int wheel, const Combination &combination, int draw, int position) const
{
    const Draw &d = m_history[std::size_t(draw)];
    if (wheel != kTutte)
        return d.dateOf(wheel);
    QDate latest;
    for (int w = 0; w < wheelCount; ++w) {
        if (holdsAt(w, draw, combination, position))
            latest = std::max(latest, d.dateOf(w));
    }
    return latest;
}

GameState IndexedHistory::stateAfter(int draw) const
{
    GameState state;
    state.afterDraw = draw;
    for (int w = 0; w < kWheels; ++w)
        state.wheels[std::size_t(w)] = wheelState(w, DrawRange{0, draw});
    return state;
}

WheelState IndexedHistory::wheelState(int wheel, DrawRange range) const
{
    WheelState ws;
    ws.wheel = wheel;
    ws.draws = wheelDraws(wheel, range);
    for (int n = 1; n <= highestNumber; ++n) {
        NumberState &s = ws.numbers[std::size_t(n - 1)];
        const std::span<const Exit> exits = storedExits(wheel, numberKey(n));
        const Exit *last = nullptr;
        const DelayFigures f = figuresOf(wheel, exits, range, RunCounting::AllRuns, &last);
        s.delay = f.delay;
        s.maxDelay = f.maxDelay;
        s.frequency = f.frequency;
        s.timesOut = f.frequency;
        if (!last)
            continue;
        s.lastDraw = last->draw;
        const Draw &d = m_history[std::size_t(last->draw)];
        if (wheel == kTutte) {
            s.timesOut = timesOnTheTen(exits, range);
            for (int own = 0; own < wheelCount; ++own) {
                const WheelDraw &wd = d.wheels[std::size_t(own)];
                if (wd.drawn && wd.holds(n))
                    s.lastDate = std::max(s.lastDate, d.dateOf(own));
            }
            continue;
        }
        const WheelDraw &wd = d.wheels[std::size_t(wheel)];
        s.lastDate = d.dateOf(wheel);
        for (int p = 0; p < numbersPerWheel; ++p) {
            if (wd.numbers[std::size_t(p)] == n)
                s.lastPosition = p + 1;
        }
    }
    if (wheel == kTutte)
        return ws;
    // Sincroni: the numbers of a number's last exit that have not come out since.
    for (NumberState &s : ws.numbers) {
        if (s.lastDraw < 0)
            continue;
        for (std::uint8_t m : m_history[std::size_t(s.lastDraw)].wheels[std::size_t(wheel)].numbers) {
            if (validNumber(m) && ws.numbers[std::size_t(m) - 1].lastDraw == s.lastDraw)
                ++s.sincroni;
        }
    }
    return ws;
}

std::vector<DelayFigures> IndexedHistory::ambiAfter(int wheel, int draw) const
{
    const std::vector<Combination> &ambi = allAmbi();
    std::vector<DelayFigures> rows(ambi.size());
    const DrawRange upTo{0, draw};
    if (!m_ambiIndexed) {
        for (std::size_t i = 0; i < ambi.size(); ++i)
            rows[i] = figures(wheel, ambi[i], upTo);
        return rows;
    }
    for (std::size_t i = 0; i < ambi.size(); ++i) {
        const Combination &c = ambi[i];
        const std::span<const Exit> exits = storedExits(wheel, amboKey(c.at(0), c.at(1)));
        DelayFigures &f = rows[i];
        const Exit *last = nullptr;
        f = figuresOf(wheel, exits, upTo, RunCounting::AllRuns, &last);
        f.combination = c;
        if (last) {
            f.lastDate = exitDate(wheel, c, last->draw, 0);
            if (wheel == kTutte)
                f.timesOut = timesOnTheTenUpTo(last);
        }

    }
    return rows;
}

} // namespace quintavio::stats
