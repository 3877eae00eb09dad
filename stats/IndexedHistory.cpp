#include "stats/IndexedHistory.h"

#include <algorithm>
#include <iterator>

namespace quintavio::stats {

namespace {

// The keys of one wheel: each number (n - 1), each number in each position, each ambo.
constexpr int kNumberKeys = highestNumber;
constexpr int kPositionKeys = highestNumber * numbersPerWheel;
constexpr int kAmboKeys = highestNumber * (highestNumber - 1) / 2;
constexpr int kKeysPerWheel = kNumberKeys + kPositionKeys + kAmboKeys;
constexpr int kWheels = kTutte + 1;
// Tutte's times out on the ten are summed every so many exits.
constexpr std::size_t kTimesBlock = 64;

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

    // Two passes over the draws: the first counts each key's exits (per epoch), the second
    // places them. On Tutte a key counts once per draw, however many of the ten hold it;
    // `again` tells each wheel after the first that holds it.
    constexpr std::size_t slots = std::size_t(kWheels) * kKeysPerWheel;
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
    m_epochs = n > 0 ? ((n - 1) >> 16) + 1 : 1;
    m_offsets.assign(slots + 1, 0);
    m_epochStarts.assign(std::size_t(m_epochs) * slots, 0);
    walk(
        [&](int slot, int d) {
            ++m_offsets[std::size_t(slot) + 1];
            ++m_epochStarts[std::size_t(d >> 16) * slots + std::size_t(slot)];
        },
        [](int) {});
    for (std::size_t i = 1; i < m_offsets.size(); ++i)
        m_offsets[i] += m_offsets[i - 1];
    // From the counts per epoch to the first exit of each.
    for (std::size_t slot = 0; slot < slots; ++slot) {
        int at = m_offsets[slot];
        for (int e = 0; e < m_epochs; ++e) {
            int &start = m_epochStarts[std::size_t(e) * slots + slot];
            const int count = start;
            start = at;
            at += count;
        }
    }
    m_exitLow.resize(std::size_t(m_offsets.back()));
    const int tutteStart = m_offsets[std::size_t(kTutte) * kKeysPerWheel];
    m_timesAtExit.assign(m_exitLow.size() - std::size_t(tutteStart), 0);
    std::vector<int> next(m_offsets.begin(), m_offsets.end() - 1);
    walk(
        [&](int slot, int d) {
            const int at = next[std::size_t(slot)]++;
            m_exitLow[std::size_t(at)] = std::uint16_t(d & 0xFFFF);
            if (at >= tutteStart)
                m_timesAtExit[std::size_t(at - tutteStart)] = 1;
        },
        [&](int slot) { ++m_timesAtExit[std::size_t(next[std::size_t(slot)] - 1 - tutteStart)]; });
    next = {};
    m_timesCheckpoints.assign(m_timesAtExit.size() / kTimesBlock + 1, 0);
    qint64 running = 0;
    for (std::size_t i = 0; i < m_timesAtExit.size(); ++i) {
        running += m_timesAtExit[i];
        if ((i + 1) % kTimesBlock == 0)
            m_timesCheckpoints[(i + 1) / kTimesBlock] = running;
    }

    // The records of the longest closed run, exit by exit.
    m_recordOffsets.assign(slots + 1, 0);
    for (int w = 0; w < kWheels; ++w) {
        const std::vector<int> &before = m_wheelDrawsBefore[std::size_t(w)];
        for (int key = 0; key < kKeysPerWheel; ++key) {
            const std::size_t slot = std::size_t(w) * kKeysPerWheel + std::size_t(key);
            const Exits exits(*this, int(slot));
            int longest = 0;
            int previous = exits.size() > 0 ? exits.draw(0) : 0;
            for (int i = 1; i < exits.size(); ++i) {
                const int draw = exits.draw(i);
                const int run = before[std::size_t(draw)] - before[std::size_t(previous) + 1];
                previous = draw;
                if (run > longest) {
                    longest = run;
                    m_records.push_back(Record{m_offsets[slot] + i, longest});
                }
            }
            m_recordOffsets[slot + 1] = int(m_records.size());
        }
    }
    m_records.shrink_to_fit();
}

int IndexedHistory::keysPerWheel()
{
    return kKeysPerWheel;
}

int IndexedHistory::epochStart(int epoch, int slot) const
{
    if (epoch >= m_epochs)
        return m_offsets[std::size_t(slot) + 1];
    return m_epochStarts[std::size_t(epoch) * std::size_t(kWheels) * kKeysPerWheel + std::size_t(slot)];
}

qint64 IndexedHistory::timesOnTheTenThrough(int exit) const
{
    const int j = exit - m_offsets[std::size_t(kTutte) * kKeysPerWheel];
    if (j < 0)
        return 0;
    const std::size_t block = std::size_t(j) / kTimesBlock;
    qint64 sum = m_timesCheckpoints[block];
    for (std::size_t i = block * kTimesBlock; i <= std::size_t(j); ++i)
        sum += m_timesAtExit[i];
    return sum;
}

IndexedHistory::Exits::Exits(const IndexedHistory &owner, int slot)
    : m_owner(&owner)
    , m_slot(slot)
    , m_begin(owner.m_offsets[std::size_t(slot)])
    , m_end(owner.m_offsets[std::size_t(slot) + 1])
{
}

IndexedHistory::Exits::Exits(const IndexedHistory &owner, std::vector<Exit> worked)
    : m_owner(&owner)
    , m_worked(std::move(worked))
{
}

int IndexedHistory::Exits::draw(int i) const
{
    if (m_slot < 0)
        return m_worked[std::size_t(i)].draw;
    const int at = m_begin + i;
    int epoch = 0;
    while (epoch + 1 < m_owner->m_epochs && m_owner->epochStart(epoch + 1, m_slot) <= at)
        ++epoch;
    return (epoch << 16) | int(m_owner->m_exitLow[std::size_t(at)]);
}

int IndexedHistory::Exits::longestClosedRun(int i) const
{
    if (m_slot < 0)
        return m_worked[std::size_t(i)].longestClosedRun;
    const auto first = m_owner->m_records.begin() + m_owner->m_recordOffsets[std::size_t(m_slot)];
    const auto last = m_owner->m_records.begin() + m_owner->m_recordOffsets[std::size_t(m_slot) + 1];
    const int at = m_begin + i;
    const auto after = std::upper_bound(first, last, at, [](int exit, const Record &r) { return exit < r.exit; });
    return after == first ? 0 : std::prev(after)->longest;
}

int IndexedHistory::Exits::lowerBound(int draw) const
{
    if (m_slot < 0) {
        const auto it = std::lower_bound(m_worked.begin(), m_worked.end(), draw,
                                         [](const Exit &e, int d) { return e.draw < d; });
        return int(it - m_worked.begin());
    }
    if (draw <= 0)
        return 0;
    const int epoch = draw >> 16;
    if (epoch >= m_owner->m_epochs)
        return size();
    const auto low = m_owner->m_exitLow.begin();
    const auto it = std::lower_bound(low + m_owner->epochStart(epoch, m_slot), low + m_owner->epochStart(epoch + 1, m_slot),
                                     std::uint16_t(draw & 0xFFFF));
    return int(it - low) - m_begin;
}

std::pair<int, int> IndexedHistory::Exits::within(int first, int last) const
{
    const int lo = lowerBound(first);
    return {lo, std::max(lo, lowerBound(last + 1))};
}

int IndexedHistory::Exits::timesOnTheTen(int lo, int hi) const
{
    if (lo >= hi)
        return 0;
    return int(m_owner->timesOnTheTenThrough(m_begin + hi - 1) - m_owner->timesOnTheTenThrough(m_begin + lo - 1));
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

IndexedHistory::Exits IndexedHistory::exitsOf(int wheel, const Combination &combination, int position) const
{
    if (combination.size() == 0)
        return Exits(*this, std::vector<Exit>());
    int storedSize = 1;
    int key = 0;
    if (combination.size() == 1) {
        key = position > 0 ? positionKey(combination.at(0), position) : numberKey(combination.at(0));
    } else if (m_ambiIndexed) {
        key = amboKey(combination.at(0), combination.at(1));
        storedSize = 2;
    } else {
        key = numberKey(combination.at(0));
    }
    Exits stored = storedExits(wheel, key);
    if (combination.size() == storedSize)
        return stored;
    // A larger combination: the exits of its first ambo (or number) that hold the rest.
    const std::vector<int> &before = m_wheelDrawsBefore[std::size_t(wheel)];
    std::vector<Exit> result;
    int longest = 0;
    for (int i = 0; i < stored.size(); ++i) {
        const int draw = stored.draw(i);
        if (!holdsAt(wheel, draw, combination, 0))
            continue;
        if (!result.empty())
            longest = std::max(longest, before[std::size_t(draw)] - before[std::size_t(result.back().draw) + 1]);
        result.push_back(Exit{draw, longest});
    }
    return Exits(*this, std::move(result));
}

DelayFigures IndexedHistory::figuresOf(int wheel, const Exits &exits, DrawRange range, RunCounting counting,
                                       int *lastExit) const
{
    DelayFigures f;
    if (lastExit)
        *lastExit = -1;
    if (range.last < range.first)
        return f;
    const std::vector<int> &before = m_wheelDrawsBefore[std::size_t(wheel)];
    const int draws = wheelDraws(wheel, range);
    const auto [lo, hi] = exits.within(range.first, range.last);
    f.frequency = hi - lo;
    f.timesOut = f.frequency;
    if (lo == hi) {
        f.delay = draws;
        f.maxDelay = counting == RunCounting::AllRuns ? draws : 0;
        return f;
    }
    if (lastExit)
        *lastExit = hi - 1;
    const int lastDraw = exits.draw(hi - 1);
    f.delay = before[std::size_t(range.last) + 1] - before[std::size_t(lastDraw) + 1];
    int closed = 0;
    if (lo == 0) {
        // No exit before the range: the runs counted from the history's start are its own.
        closed = exits.longestClosedRun(hi - 1);
    } else {
        int previous = exits.draw(lo);
        for (int i = lo + 1; i < hi; ++i) {
            const int draw = exits.draw(i);
            closed = std::max(closed, before[std::size_t(draw)] - before[std::size_t(previous) + 1]);
            previous = draw;
        }
    }
    f.maxDelay = closed;
    if (counting == RunCounting::AllRuns) {
        const int opening = before[std::size_t(exits.draw(lo))] - before[std::size_t(range.first)];
        f.maxDelay = std::max({closed, opening, f.delay});
    }
    return f;
}

DelayFigures IndexedHistory::figures(int wheel, const Combination &combination, DrawRange range,
                                     RunCounting counting, int position) const
{
    const Exits exits = exitsOf(wheel, combination, position);
    int last = -1;
    DelayFigures f = figuresOf(wheel, exits, range, counting, &last);
    f.combination = combination;
    if (last >= 0)
        f.lastDate = exitDate(wheel, combination, exits.draw(last), position);
    if (wheel == kTutte && f.frequency > 0) {
        f.timesOut = 0;
        for (int w = 0; w < wheelCount; ++w) {
            const auto [lo, hi] = exitsOf(w, combination, position).within(range.first, range.last);
            f.timesOut += hi - lo;
        }
    }
    return f;
}

std::vector<int> IndexedHistory::exits(int wheel, const Combination &combination, DrawRange range,
                                       int position) const
{
    const Exits all = exitsOf(wheel, combination, position);
    const auto [lo, hi] = all.within(range.first, range.last);
    std::vector<int> draws;
    draws.reserve(std::size_t(hi - lo));
    for (int i = lo; i < hi; ++i)
        draws.push_back(all.draw(i));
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
        const Exits exits = storedExits(wheel, numberKey(n));
        int last = -1;
        const DelayFigures f = figuresOf(wheel, exits, range, RunCounting::AllRuns, &last);
        s.delay = f.delay;
        s.maxDelay = f.maxDelay;
        s.frequency = f.frequency;
        s.timesOut = f.frequency;
        if (last < 0)
            continue;
        s.lastDraw = exits.draw(last);
        const Draw &d = m_history[std::size_t(s.lastDraw)];
        if (wheel == kTutte) {
            const auto [lo, hi] = exits.within(range.first, range.last);
            s.timesOut = exits.timesOnTheTen(lo, hi);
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
        const Exits exits = storedExits(wheel, amboKey(c.at(0), c.at(1)));
        DelayFigures &f = rows[i];
        int last = -1;
        f = figuresOf(wheel, exits, upTo, RunCounting::AllRuns, &last);
        f.combination = c;
        if (last >= 0) {
            f.lastDate = exitDate(wheel, c, exits.draw(last), 0);
            if (wheel == kTutte)
                f.timesOut = exits.timesOnTheTen(0, last + 1);
        }

    }
    return rows;
}

} // namespace quintavio::stats
