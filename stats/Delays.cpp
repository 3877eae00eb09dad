#include "stats/Delays.h"

#include "common/InputError.h"

#include <QHash>

#include <algorithm>

namespace quintavio::stats {

namespace {

// Where each asked combination is found from a drawn wheel's numbers: numbers and ambi by
// direct index, larger ones by key.
class CombinationIndex
{
public:
    explicit CombinationIndex(const std::vector<Combination> &combinations)
        : m_numbers(highestNumber + 1, -1)
        , m_ambi((highestNumber + 1) * (highestNumber + 1), -1)
    {
        for (std::size_t i = 0; i < combinations.size(); ++i) {
            const Combination &c = combinations[i];
            m_sizes |= 1u << c.size();
            int *slot = nullptr;
            if (c.size() == 1)
                slot = &m_numbers[std::size_t(c.at(0))];
            else if (c.size() == 2)
                slot = &m_ambi[std::size_t(c.at(0) * (highestNumber + 1) + c.at(1))];
            else {
                auto it = m_larger.find(c.key());
                if (it == m_larger.end())
                    it = m_larger.insert(c.key(), -1);
                slot = &it.value();
            }
            if (*slot < 0)
                *slot = int(i);
            m_firstOf.push_back(*slot);
        }
    }

    // The first place of the same combination among those asked.
    int firstOf(std::size_t i) const { return m_firstOf[i]; }
    // The place of a number among those asked, -1 when not asked.
    int numberAt(int number) const { return m_numbers[std::size_t(number)]; }

    // Calls hit(index) for every asked combination among the five sorted numbers.
    template<typename Hit>
    void forEachIn(const std::array<std::uint8_t, numbersPerWheel> &sorted, Hit &&hit) const
    {
        if (m_sizes & (1u << 1)) {
            for (std::uint8_t n : sorted) {
                if (const int i = m_numbers[n]; i >= 0)
                    hit(i);
            }
        }
        if (m_sizes & (1u << 2)) {
            for (int a = 0; a < numbersPerWheel; ++a) {
                const int *row = &m_ambi[std::size_t(sorted[std::size_t(a)]) * (highestNumber + 1)];
                for (int b = a + 1; b < numbersPerWheel; ++b) {
                    if (const int i = row[sorted[std::size_t(b)]]; i >= 0)
                        hit(i);
                }
            }
        }
        if (m_sizes >> 3) {
            for (unsigned mask = 1; mask < (1u << numbersPerWheel); ++mask) {
                const int size = __builtin_popcount(mask);
                if (size < 3 || !(m_sizes & (1u << size)))
                    continue;
                std::uint64_t key = 0;
                for (int p = 0; p < numbersPerWheel; ++p) {
                    if (mask & (1u << p))
                        key = (key << 7) | sorted[std::size_t(p)];
                }
                if (const int i = m_larger.value(key, -1); i >= 0)
                    hit(i);
            }
        }
    }

private:
    unsigned m_sizes = 0;
    std::vector<int> m_numbers;
    std::vector<int> m_ambi;
    QHash<std::uint64_t, int> m_larger;
    std::vector<int> m_firstOf;
};

struct Tally
{
    int last = -1;  // index of the wheel's draw it last came out in
    int stamp = -1; // the same, to count a draw of Tutte once
    int maxRun = 0;       // the longest run ended by an exit, the one from the period's start included
    int maxClosedRun = 0; // the longest run between two exits
    int frequency = 0;
    int timesOut = 0;
    QDate lastDate;
};

} // namespace

WheelDelays computeDelays(const History &history, int wheel, const Period &period,
                          const std::vector<Combination> &combinations, const DelayCounting &counting)
{
    WheelDelays result;
    result.wheel = wheel;
    const int firstWheel = wheel == kTutte ? 0 : wheel;
    const int endWheel = wheel == kTutte ? wheelCount : wheel + 1;

    // A combination asked twice is counted in its first place and copied to the others.
    CombinationIndex index(combinations);
    std::vector<Tally> tallies(combinations.size());

    int count = 0;
    for (const Draw &draw : history) {
        if (!period.holds(draw.date))
            continue;
        bool drawn = false;
        for (int w = firstWheel; w < endWheel && !drawn; ++w)
            drawn = draw.wheels[std::size_t(w)].drawn;
        if (!drawn)
            continue;
        const int current = count++;
        if (!result.firstDate.isValid())
            result.firstDate = draw.date;
        result.lastDate = draw.date;
        for (int w = firstWheel; w < endWheel; ++w) {
            const WheelDraw &own = draw.wheels[std::size_t(w)];
            if (!own.drawn)
                continue;
            const QDate ownDate = draw.dateOf(w);
            auto exit = [&](int i) {
                Tally &t = tallies[std::size_t(i)];
                ++t.timesOut;
                if (t.stamp == current) {
                    // Out on another of the ten in the same draw: counted already.
                    t.lastDate = std::max(t.lastDate, ownDate);
                    return;
                }
                t.stamp = current;
                t.maxRun = std::max(t.maxRun, current - t.last - 1);
                if (t.last >= 0)
                    t.maxClosedRun = std::max(t.maxClosedRun, current - t.last - 1);
                t.last = current;
                ++t.frequency;
                t.lastDate = ownDate;
            };
            if (counting.position > 0) {
                if (const int i = index.numberAt(own.numbers[std::size_t(counting.position - 1)]); i >= 0)
                    exit(i);
                continue;
            }
            std::array<std::uint8_t, numbersPerWheel> sorted = own.numbers;
            std::sort(sorted.begin(), sorted.end());
            index.forEachIn(sorted, exit);
        }
    }
    result.draws = count;

    result.rows.reserve(combinations.size());
    for (std::size_t i = 0; i < combinations.size(); ++i) {
        DelayFigures f;
        f.combination = combinations[i];
        const Tally &t = tallies[std::size_t(index.firstOf(i))];
        f.delay = count - t.last - 1;
        f.maxDelay = counting.runs == RunCounting::ClosedRuns ? t.maxClosedRun : std::max(t.maxRun, f.delay);
        f.frequency = t.frequency;
        f.timesOut = t.timesOut;
        f.lastDate = t.lastDate;
        result.rows.push_back(f);
    }
    std::stable_sort(result.rows.begin(), result.rows.end(),
                     [](const DelayFigures &a, const DelayFigures &b) { return a.delay > b.delay; });
    return result;
}

DelayOrder parseDelayOrder(QStringView word)
{
    const std::pair<const char *, DelayOrder> names[] = {{"delay", DelayOrder::Delay},
                                                         {"max", DelayOrder::MaxDelay},
                                                         {"frequency", DelayOrder::Frequency},
                                                         {"number", DelayOrder::Combination}};
    for (const auto &[name, order] : names) {
        if (word.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return order;
    }
    throw InputError(QStringLiteral("\"%1\" is not delay, max, frequency or number").arg(word.toString()));
}

void sortDelays(std::vector<DelayFigures> &rows, DelayOrder order)
{
    auto figure = [order](const DelayFigures &f) {
        switch (order) {
        case DelayOrder::Delay:
            return f.delay;
        case DelayOrder::MaxDelay:
            return f.maxDelay;
        case DelayOrder::Frequency:
            return f.frequency;
        case DelayOrder::Combination:
            break;
        }
        return 0;
    };
    if (order == DelayOrder::Combination)
        std::stable_sort(rows.begin(), rows.end(), [](const DelayFigures &a, const DelayFigures &b) {
            return a.combination.key() < b.combination.key();
        });
    else
        std::stable_sort(rows.begin(), rows.end(),
                         [&](const DelayFigures &a, const DelayFigures &b) { return figure(a) > figure(b); });
}

} // namespace quintavio::stats
