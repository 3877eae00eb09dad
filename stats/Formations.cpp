#include "stats/Formations.h"

#include "common/InputError.h"
#include "stats/FairDraw.h"
#include "stats/ForecastCheck.h"
#include "stats/FamilyChance.h"
#include "stats/MostDelayedGroup.h"

#include <algorithm>
#include <map>

namespace quintavio::stats {

namespace {

constexpr int kSortes = numbersPerWheel;
constexpr int kWheels = kTutte + 1;

// The ten wheels for Tutte, the wheel itself otherwise.
std::pair<int, int> ownWheels(int wheel)
{
    return wheel == kTutte ? std::pair{0, wheelCount} : std::pair{wheel, wheel + 1};
}

// Adds an exit at `draw` unless the list ends with one there already (Tutte: a draw
// counts once), keeping the longest closed run so far.
void addExit(std::vector<GroupExit> &exits, int draw, const IndexedHistory &history, int wheel)
{
    if (!exits.empty() && exits.back().draw == draw)
        return;
    int longest = 0;
    if (!exits.empty()) {
        const GroupExit &previous = exits.back();
        longest = std::max(previous.longestClosedRun, history.wheelDrawsBefore(wheel, draw)
                                                          - history.wheelDrawsBefore(wheel, previous.draw + 1));
    }
    exits.push_back(GroupExit{draw, longest});
}

std::pair<std::size_t, std::size_t> exitsWithin(std::span<const GroupExit> exits, DrawRange range)
{
    auto byDraw = [](const GroupExit &e, int d) { return e.draw < d; };
    const auto lo = std::lower_bound(exits.begin(), exits.end(), range.first, byDraw);
    const auto hi = std::lower_bound(lo, exits.end(), range.last + 1, byDraw);
    return {std::size_t(lo - exits.begin()), std::size_t(hi - exits.begin())};
}

} // namespace

std::vector<GroupExit> groupExits(const IndexedHistory &history, const FormationGroup &group, int sorte, int wheel)
{
    std::vector<GroupExit> exits;
    if (!group.playsFor(sorte))
        return exits;
    const auto [first, end] = ownWheels(wheel);
    const History &h = history.history();
    for (int d = 0; d < int(h.size()); ++d) {
        const Draw &draw = h[std::size_t(d)];
        for (int w = first; w < end; ++w) {
            const WheelDraw &own = draw.wheels[std::size_t(w)];
            if (own.drawn && group.isOutIn(own.numbers, sorte)) {
                addExit(exits, d, history, wheel);
                break;
            }
        }
    }
    return exits;
}

FormationFigures groupFigures(const IndexedHistory &history, const FormationGroup &group, int sorte, int wheel,
                              std::span<const GroupExit> exits, DrawRange range, RunCounting counting)
{
    FormationFigures f;
    if (range.last < range.first)
        return f;
    auto before = [&](int draw) { return history.wheelDrawsBefore(wheel, draw); };
    const int draws = history.wheelDraws(wheel, range);
    const auto [lo, hi] = exitsWithin(exits, range);
    f.frequency = int(hi - lo);
    if (lo == hi) {
        f.delay = draws;
        f.maxDelay = counting == RunCounting::AllRuns ? draws : 0;
        return f;
    }
    const GroupExit &last = exits[hi - 1];
    f.delay = before(range.last + 1) - before(last.draw + 1);
    int closed = 0;
    if (lo == 0) {
        closed = last.longestClosedRun;
    } else {
        for (std::size_t i = lo + 1; i < hi; ++i)
            closed = std::max(closed, before(exits[i].draw) - before(exits[i - 1].draw + 1));
    }
    f.maxDelay = closed;
    if (counting == RunCounting::AllRuns)
        f.maxDelay = std::max({closed, before(exits[lo].draw) - before(range.first), f.delay});

    f.lastDraw = last.draw;
    const Draw &draw = history.history()[std::size_t(last.draw)];
    const auto [first, end] = ownWheels(wheel);
    for (int w = first; w < end; ++w) {
        const WheelDraw &own = draw.wheels[std::size_t(w)];
        if (!own.drawn || !group.isOutIn(own.numbers, sorte))
            continue;
        f.lastDate = std::max(f.lastDate, draw.dateOf(w));
        for (int n : group.outIn(own.numbers, sorte).numbers())
            f.lastOut.add(n);
    }
    return f;
}

FormationFigures groupFigures(const IndexedHistory &history, const FormationGroup &group, int sorte, int wheel,
                              DrawRange range, RunCounting counting)
{
    const std::vector<GroupExit> exits = groupExits(history, group, sorte, wheel);
    return groupFigures(history, group, sorte, wheel, exits, range, counting);
}

FormationIndex::FormationIndex(const IndexedHistory &history)
    : m_history(history)
{
    const std::vector<FormationClass> &classes = formationClasses();
    int groups = 0;
    for (const FormationClass &c : classes) {
        m_firstGroupOfClass.push_back(groups);
        groups += int(c.groups.size());
    }
    m_exits.resize(std::size_t(groups) * kSortes * kWheels);

    // For each class that splits the numbers, the group of each number (-1: none).
    struct Partition
    {
        int classIndex = 0;
        std::array<int, highestNumber + 1> groupOf{};
    };
    std::vector<Partition> partitions;
    std::vector<int> pairFamilies;
    for (std::size_t c = 0; c < classes.size(); ++c) {
        if (classes[c].isPairFamily()) {
            pairFamilies.push_back(int(c));
            continue;
        }
        Partition p;
        p.classIndex = int(c);
        p.groupOf.fill(-1);
        for (std::size_t g = 0; g < classes[c].groups.size(); ++g) {
            for (int n : classes[c].groups[g].numbers.numbers())
                p.groupOf[std::size_t(n)] = int(g);
        }
        partitions.push_back(p);
    }

    const History &h = history.history();
    for (int d = 0; d < int(h.size()); ++d) {
        const Draw &draw = h[std::size_t(d)];
        for (int w = 0; w < wheelsWithNational; ++w) {
            const WheelDraw &own = draw.wheels[std::size_t(w)];
            if (!own.drawn)
                continue;
            auto exit = [&](int classIndex, int group, int sorte) {
                addExit(m_exits[std::size_t(slot(classIndex, group, sorte, w))], d, history, w);
                if (w < wheelCount)
                    addExit(m_exits[std::size_t(slot(classIndex, group, sorte, kTutte))], d, history, kTutte);
            };
            for (const Partition &p : partitions) {
                // At most five groups are touched: count the numbers of each.
                std::array<int, numbersPerWheel> touched{};
                std::array<int, numbersPerWheel> count{};
                int distinct = 0;
                for (std::uint8_t n : own.numbers) {
                    const int g = n <= highestNumber ? p.groupOf[n] : -1;
                    if (g < 0)
                        continue;
                    int i = 0;
                    while (i < distinct && touched[std::size_t(i)] != g)
                        ++i;
                    if (i == distinct)
                        touched[std::size_t(distinct++)] = g;
                    ++count[std::size_t(i)];
                }
                for (int i = 0; i < distinct; ++i) {
                    for (int s = 1; s <= count[std::size_t(i)]; ++s)
                        exit(p.classIndex, touched[std::size_t(i)], s);
                }
            }
            for (int c : pairFamilies) {
                if (classes[std::size_t(c)].groups.front().isOutIn(own.numbers, 2))
                    exit(c, 0, 2);
            }
        }
    }
}

int FormationIndex::slot(int classIndex, int group, int sorte, int wheel) const
{
    return ((m_firstGroupOfClass[std::size_t(classIndex)] + group) * kSortes + sorte - 1) * kWheels + wheel;
}

std::span<const GroupExit> FormationIndex::exits(int classIndex, int group, int sorte, int wheel) const
{
    return m_exits[std::size_t(slot(classIndex, group, sorte, wheel))];
}

FormationFigures FormationIndex::figures(int classIndex, int group, int sorte, int wheel, DrawRange range,
                                         RunCounting counting) const
{
    const FormationGroup &g = formationClasses()[std::size_t(classIndex)].groups[std::size_t(group)];
    return groupFigures(m_history, g, sorte, wheel, exits(classIndex, group, sorte, wheel), range, counting);
}

double meanAmboDelay(const IndexedHistory &history, const NumberSet &numbers, int wheel, DrawRange range)
{
    const std::vector<int> n = numbers.numbers();
    double sum = 0;
    int pairs = 0;
    for (std::size_t a = 0; a < n.size(); ++a) {
        for (std::size_t b = a + 1; b < n.size(); ++b) {
            sum += history.figures(wheel, Combination::of({n[a], n[b]}), range).delay;
            ++pairs;
        }
    }
    return pairs ? sum / pairs : 0;
}

void checkFormationAsk(const FormationAsk &ask)
{
    const int s = ask.sorte;
    if (s < 1 || s > numbersPerWheel)
        throw InputError(QStringLiteral("sorte %1 is not from 1 (estratto) to 5 (cinquina)").arg(s));
    const std::vector<FormationClass> &classes = formationClasses();
    if (ask.classesNamed) {
        for (int c : ask.classes) {
            const FormationClass &fc = classes[std::size_t(c)];
            const bool any = std::any_of(fc.groups.begin(), fc.groups.end(),
                                         [s](const FormationGroup &g) { return g.playsFor(s); });
            if (any)
                continue;
            if (fc.isPairFamily())
                throw InputError(QStringLiteral("the class %1 is a family of pairs: it comes out for ambo only, not "
                                                "for %2")
                                     .arg(fc.name, sorteName(s)));
            throw InputError(QStringLiteral("the groups of the class %1 are too small for %2").arg(fc.name, sorteName(s)));
        }
    }
    for (const FormationGroup &g : ask.lunghette) {
        if (!g.playsFor(s))
            throw InputError(QStringLiteral("the group %1 has %2 numbers: it cannot come out for %3")
                                 .arg(g.name)
                                 .arg(g.numbers.size())
                                 .arg(sorteName(s)));
    }
    if (ask.size != 0) {
        if (ask.size < 2 || ask.size > 10)
            throw InputError(QStringLiteral("the size %1 is not from 2 to 10").arg(ask.size));
        if (s > 2)
            throw InputError(QStringLiteral("the most delayed group of %1 numbers is found for estratto or ambo, "
                                            "not for %2")
                                 .arg(ask.size)
                                 .arg(sorteName(s)));
    }
}

std::vector<FormationRow> formationRows(const FormationIndex &index, const FormationAsk &ask)
{
    checkFormationAsk(ask);
    const IndexedHistory &history = index.history();
    const std::vector<FormationClass> &classes = formationClasses();
    std::vector<FormationRow> rows;
    std::map<std::pair<int, int>, FamilyChance> families; // (class, wheels a draw)
    auto addChance = [&](FormationRow &row, double sorteChance, int wheelsPerDraw) {
        row.pDelay = groupDelayChance(sorteChance, row.figures.delay, wheelsPerDraw);
    };
    for (int wheel : ask.wheels) {
        const int together = wheelsTogether(wheel);
        for (int c : ask.classes) {
            const FormationClass &fc = classes[std::size_t(c)];
            for (std::size_t g = 0; g < fc.groups.size(); ++g) {
                const FormationGroup &group = fc.groups[g];
                if (!group.playsFor(ask.sorte))
                    continue;
                FormationRow row;
                row.wheel = wheel;
                row.className = fc.name;
                row.groupName = group.name;
                row.numbers = group.numbers;
                row.sorte = ask.sorte;
                row.figures = index.figures(c, int(g), ask.sorte, wheel, ask.range, ask.runs);
                if (ask.chance) {
                    addChance(row, groupSorteChance(group, ask.sorte), together);
                    auto it = families.find({c, together});
                    if (it == families.end())
                        it = families.emplace(std::pair{c, together}, FamilyChance::ofClass(fc, ask.sorte, together)).first;
                    row.pFamily = it->second.atLeast(row.figures.delay);
                }
                rows.push_back(std::move(row));
            }
        }
        for (const FormationGroup &group : ask.lunghette) {
            FormationRow row;
            row.wheel = wheel;
            row.className = QStringLiteral("lunghetta");
            row.groupName = group.name;
            row.numbers = group.numbers;
            row.sorte = ask.sorte;
            row.figures = groupFigures(history, group, ask.sorte, wheel, ask.range, ask.runs);
            row.meanAmboDelay = meanAmboDelay(history, group.numbers, wheel, ask.range);
            if (ask.chance)
                addChance(row, groupSorteChance(group, ask.sorte), together);
            rows.push_back(std::move(row));
        }
        if (ask.size != 0) {
            const MostDelayedGroups best = mostDelayedGroups(history, ask.size, ask.sorte, wheel, ask.range, ask.tieLimit);
            for (const NumberSet &numbers : best.groups) {
                FormationRow row;
                row.wheel = wheel;
                row.className = QStringLiteral("size-%1").arg(ask.size);
                row.groupName = numbers.text();
                row.numbers = numbers;
                row.sorte = ask.sorte;
                row.truncatedTies = best.truncated;
                row.figures = groupFigures(history, FormationGroup{numbers.text(), numbers, {}, {}}, ask.sorte, wheel,
                                           ask.range, ask.runs);
                if (ask.chance) {
                    addChance(row, groupSizeSorteChance(ask.size, ask.sorte), together);
                    row.pFamily = expectedGroupsAtLeast(ask.size, ask.sorte, row.figures.delay, together);
                    row.familyIsExpectedCount = true;
                }
                rows.push_back(std::move(row));
            }
        }
    }
    return rows;
}

void sortFormationRows(std::vector<FormationRow> &rows, DelayOrder order)
{
    auto figure = [order](const FormationRow &r) {
        switch (order) {
        case DelayOrder::MaxDelay:
            return r.figures.maxDelay;
        case DelayOrder::Frequency:
            return r.figures.frequency;
        case DelayOrder::Delay:
        case DelayOrder::Combination:
            break;
        }
        return r.figures.delay;
    };
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const FormationRow &a, const FormationRow &b) { return figure(a) > figure(b); });
}

} // namespace quintavio::stats
