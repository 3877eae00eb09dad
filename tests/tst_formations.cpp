// Formations and lunghette: hand-built histories whose figures are counted by hand, the
// index against a plain walk over a random history written here, the most delayed group of
// K against every group tried, and the chance of the most delayed group of a class against
// an exact count on a tiny game and a simulation of the real one.

#include "common/InputError.h"
#include "stats/FamilyChance.h"
#include "stats/Formations.h"
#include "stats/MostDelayedGroup.h"
#include "support/HandBuiltHistory.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <random>
#include <set>

using namespace quintavio;
using namespace quintavio::stats;

Q_DECLARE_METATYPE(quintavio::stats::FormationAsk)

namespace {

// Bari: decina cabalistica 60 out for ambo by 60-61, then by 60-66; 62-70 puts decina 61-70
// out once; 1-5 a cinquina in decina 1-10. Napoli: the gemelli 11-22-33, the vertibili by
// 12-21 and 9-90, the diametrali by 1-46, no complementari.
const QStringList kFormations{
    "2020-01-02 BA 60 61 1 2 3 | NA 11 22 33 4 5",
    "2020-01-04 BA 62 70 71 80 81 | NA 12 21 40 41 42",
    "2020-01-07 BA 60 66 5 6 7 | NA 46 1 2 3 8",
    "2020-01-09 BA 1 2 3 4 5 | NA 50 51 52 53 54",
    "2020-01-11 BA 10 20 30 40 50 | NA 7 13 9 14 90",
};

int classIndex(const QString &name)
{
    const FormationClass *c = findFormationClass(name);
    return c ? int(c - formationClasses().data()) : -1;
}

int groupIndex(int c, const QString &name)
{
    const auto &groups = formationClasses()[std::size_t(c)].groups;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (groups[g].name == name)
            return int(g);
    }
    return -1;
}

const FormationGroup &groupOf(int c, int g)
{
    return formationClasses()[std::size_t(c)].groups[std::size_t(g)];
}

// A random history of `draws` draws on the ten wheels and RN (RN from a third of the way on,
// Genova missing in a few), dates two days apart.
History randomHistory(int draws, unsigned seed)
{
    std::mt19937 random(seed);
    History h;
    std::vector<int> all(highestNumber);
    std::iota(all.begin(), all.end(), 1);
    for (int d = 0; d < draws; ++d) {
        Draw draw;
        draw.date = QDate(1990, 1, 1).addDays(2 * d);
        draw.year = draw.date.year();
        draw.number = d + 1;
        for (int w = 0; w < wheelsWithNational; ++w) {
            if ((w == nationalWheelIndex && d < draws / 3) || (w == 3 && d % 7 == 3))
                continue;
            std::shuffle(all.begin(), all.end(), random);
            WheelDraw &own = draw.wheels[std::size_t(w)];
            own.drawn = true;
            for (int i = 0; i < numbersPerWheel; ++i)
                own.numbers[std::size_t(i)] = std::uint8_t(all[std::size_t(i)]);
        }
        h.push_back(draw);
    }
    return h;
}

// The figures of a group by a plain walk over the draws of the range, written apart from
// the library: the wheel's draws (Tutte: any of the ten), an exit when k of the group's
// numbers are among a wheel's five, or both numbers of one of its pairs.
struct PlainFigures
{
    int delay = 0, maxDelay = 0, frequency = 0;
    QDate lastDate;
};

PlainFigures plainFigures(const History &h, const FormationGroup &g, int sorte, int wheel, int first, int last,
                          bool closedOnly)
{
    PlainFigures f;
    int run = 0;
    bool seen = false;
    for (int d = first; d <= last; ++d) {
        bool counted = false, out = false;
        QDate date;
        for (int w = 0; w < wheelsWithNational; ++w) {
            if (!(wheel == 11 ? w < 10 : w == wheel) || !h[std::size_t(d)].wheels[std::size_t(w)].drawn)
                continue;
            counted = true;
            const auto &five = h[std::size_t(d)].wheels[std::size_t(w)].numbers;
            bool here = false;
            if (g.pairs.empty()) {
                int k = 0;
                for (int n : five)
                    k += g.numbers.holds(n);
                here = k >= sorte;
            } else {
                for (const auto &[a, b] : g.pairs)
                    here = here || (std::count(five.begin(), five.end(), a) && std::count(five.begin(), five.end(), b));
            }
            if (here) {
                out = true;
                date = std::max(date, h[std::size_t(d)].dateOf(w));
            }
        }
        if (!counted)
            continue;
        if (!out) {
            ++run;
            continue;
        }
        if (!closedOnly || seen)
            f.maxDelay = std::max(f.maxDelay, run);
        seen = true;
        run = 0;
        ++f.frequency;
        f.lastDate = date;
    }
    f.delay = run;
    if (!closedOnly)
        f.maxDelay = std::max(f.maxDelay, run);
    return f;
}

} // namespace

class FormationsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void catalogue();
    void handBuilt_data();
    void handBuilt();
    void refusals_data();
    void refusals();
    void indexAgreesWithPlainWalk();
    void mostDelayedAgainstEveryGroup();
    void familyChanceExact();
    void familyChanceSimulated();
    void ambiAcrossAndSincroni();
};

// The classes split the numbers as their conventions say.
void FormationsTest::catalogue()
{
    auto numbers = [](const QString &cls, const QString &group) {
        const int c = classIndex(cls);
        return groupOf(c, groupIndex(c, group)).numbers.text();
    };
    QCOMPARE(numbers("decine", "81-90"), QStringLiteral("81-82-83-84-85-86-87-88-89-90"));
    QCOMPARE(numbers("decine-cabalistiche", "0"), QStringLiteral("1-2-3-4-5-6-7-8-9-90"));
    QCOMPARE(numbers("decine-cabalistiche", "60"), QStringLiteral("60-61-62-63-64-65-66-67-68-69"));
    QCOMPARE(numbers("cadenze", "0"), QStringLiteral("10-20-30-40-50-60-70-80-90"));
    QCOMPARE(numbers("figure", "9"), QStringLiteral("9-18-27-36-45-54-63-72-81-90"));
    QCOMPARE(numbers("figure", "1"), QStringLiteral("1-10-19-28-37-46-55-64-73-82"));
    QCOMPARE(numbers("controfigure", "2"), QStringLiteral("2-13-24-35-46-57-68-79-90"));
    QCOMPARE(numbers("controfigure", "10"), QStringLiteral("10-21-32-43-54-65-76-87"));
    QCOMPARE(numbers("terzine-simmetriche", "30"), QStringLiteral("30-60-90"));
    QCOMPARE(numbers("cinquine-pentagonali", "18"), QStringLiteral("18-36-54-72-90"));
    QCOMPARE(groupOf(classIndex("vertibili"), 0).pairs.size(), std::size_t(37));
    QCOMPARE(groupOf(classIndex("complementari"), 0).pairs.size(), std::size_t(44));
    // Every class but the pair families and the gemelli: disjoint groups, the whole of 1-90
    // but for the controfigure (the multiples of 11 left to the gemelli).
    for (const FormationClass &c : formationClasses()) {
        if (c.groups.size() == 1)
            continue;
        int total = 0;
        NumberSet seen;
        for (const FormationGroup &g : c.groups) {
            total += g.numbers.size();
            for (int n : g.numbers.numbers()) {
                QVERIFY2(!seen.holds(n), qPrintable(c.name));
                seen.add(n);
            }
        }
        QCOMPARE(total, c.name == QLatin1String("controfigure") ? 82 : 90);
    }
}

void FormationsTest::handBuilt_data()
{
    QTest::addColumn<int>("wheel");
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("sorte");
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("maxDelay");
    QTest::addColumn<int>("frequency");
    QTest::addColumn<QDate>("lastDate");
    QTest::addColumn<QString>("lastOut");

    const int na = 5;
    QTest::newRow("decina 60 by two pairs") << 0 << "decine-cabalistiche" << "60" << 2 << 2 << 2 << 2 << QDate(2020, 1, 7) << "60-66";
    QTest::newRow("decina 61-70") << 0 << "decine" << "61-70" << 2 << 3 << 3 << 1 << QDate(2020, 1, 4) << "62-70";
    QTest::newRow("decina 1-10 estratto") << 0 << "decine" << "1-10" << 1 << 0 << 1 << 4 << QDate(2020, 1, 11) << "10";
    QTest::newRow("decina 1-10 terno") << 0 << "decine" << "1-10" << 3 << 1 << 1 << 3 << QDate(2020, 1, 9) << "1-2-3-4-5";
    QTest::newRow("decina 1-10 cinquina") << 0 << "decine" << "1-10" << 5 << 1 << 3 << 1 << QDate(2020, 1, 9) << "1-2-3-4-5";
    QTest::newRow("gemelli") << na << "gemelli" << "gemelli" << 2 << 4 << 4 << 1 << QDate(2020, 1, 2) << "11-22-33";
    QTest::newRow("vertibili") << na << "vertibili" << "vertibili" << 2 << 0 << 2 << 2 << QDate(2020, 1, 11) << "9-90";
    QTest::newRow("diametrali") << na << "diametrali" << "diametrali" << 2 << 2 << 2 << 1 << QDate(2020, 1, 7) << "1-46";
    QTest::newRow("complementari never out") << na << "complementari" << "complementari" << 2 << 5 << 5 << 0 << QDate() << "";
    QTest::newRow("Tutte: decina 60") << int(kTutte) << "decine-cabalistiche" << "60" << 2 << 2 << 2 << 2 << QDate(2020, 1, 7) << "60-66";
    QTest::newRow("Tutte: decina 1-10 terno, both wheels") << int(kTutte) << "decine" << "1-10" << 3 << 1 << 1 << 3 << QDate(2020, 1, 9) << "1-2-3-4-5";
}

// Each group's figures from the index and from a pass over the draws, both as counted by hand.
void FormationsTest::handBuilt()
{
    QFETCH(int, wheel);
    QFETCH(QString, cls);
    QFETCH(QString, group);
    QFETCH(int, sorte);
    const IndexedHistory history(test::handBuiltHistory(kFormations));
    const FormationIndex index(history);
    const int c = classIndex(cls);
    const int g = groupIndex(c, group);
    QVERIFY(c >= 0 && g >= 0);
    const DrawRange all{0, history.drawCount() - 1};
    const FormationFigures f = index.figures(c, g, sorte, wheel, all);
    QTEST(f.delay, "delay");
    QTEST(f.maxDelay, "maxDelay");
    QTEST(f.frequency, "frequency");
    QTEST(f.lastDate, "lastDate");
    QTEST(f.lastOut.text(), "lastOut");
    const FormationFigures scanned = groupFigures(history, groupOf(c, g), sorte, wheel, all);
    QCOMPARE(scanned.delay, f.delay);
    QCOMPARE(scanned.maxDelay, f.maxDelay);
    QCOMPARE(scanned.frequency, f.frequency);
}

void FormationsTest::refusals_data()
{
    QTest::addColumn<FormationAsk>("ask");
    QTest::addColumn<QString>("message");
    auto ask = [](int sorte) {
        FormationAsk a;
        a.sorte = sorte;
        a.wheels = {0};
        return a;
    };
    FormationAsk a = ask(3);
    a.lunghette = {lunghetta(QStringLiteral("1 2"))};
    QTest::newRow("terno of a pair") << a << "the group 1-2 has 2 numbers: it cannot come out for terno";
    a = ask(3);
    a.classes = {classIndex("vertibili")};
    a.classesNamed = true;
    QTest::newRow("pair family for terno") << a << "the class vertibili is a family of pairs: it comes out for ambo only, not for terno";
    a = ask(4);
    a.classes = {classIndex("terzine-simmetriche")};
    a.classesNamed = true;
    QTest::newRow("terzine for quaterna") << a << "the groups of the class terzine-simmetriche are too small for quaterna";
    a = ask(2);
    a.size = 11;
    QTest::newRow("size 11") << a << "the size 11 is not from 2 to 10";
    a = ask(3);
    a.size = 4;
    QTest::newRow("size for terno") << a << "the most delayed group of 4 numbers is found for estratto or ambo, not for terno";
}

void FormationsTest::refusals()
{
    QFETCH(FormationAsk, ask);
    QFETCH(QString, message);
    try {
        checkFormationAsk(ask);
        QFAIL("accepted");
    } catch (const InputError &e) {
        QCOMPARE(e.message(), message);
    }
}

// Every class and some random lunghette on every wheel, over the whole history, a later
// period and closed runs only: the index, the pass of the library and the plain walk agree.
void FormationsTest::indexAgreesWithPlainWalk()
{
    const History h = randomHistory(300, 7);
    const IndexedHistory history(h);
    const FormationIndex index(history);
    std::mt19937 random(11);
    std::vector<FormationGroup> groups;
    std::vector<int> all(highestNumber);
    std::iota(all.begin(), all.end(), 1);
    for (int size : {2, 5, 12, 30}) {
        std::shuffle(all.begin(), all.end(), random);
        groups.push_back(lunghetta(std::vector<int>(all.begin(), all.begin() + size)));
    }
    const std::vector<FormationClass> &classes = formationClasses();
    for (int wheel = 0; wheel <= kTutte; ++wheel) {
        for (const auto &[first, last, closed] : {std::tuple{0, 299, false}, std::tuple{120, 250, false},
                                                   std::tuple{0, 180, true}, std::tuple{40, 299, true}}) {
            const DrawRange range{first, last};
            const RunCounting runs = closed ? RunCounting::ClosedRuns : RunCounting::AllRuns;
            auto check = [&](const FormationGroup &g, int sorte, const FormationFigures &f) {
                const PlainFigures p = plainFigures(h, g, sorte, wheel, first, last, closed);
                const QByteArray where = QStringLiteral("%1 %2 sorte %3 wheel %4 %5..%6")
                                             .arg(g.name, g.numbers.text())
                                             .arg(sorte)
                                             .arg(wheel)
                                             .arg(first)
                                             .arg(last)
                                             .toUtf8();
                QVERIFY2(f.delay == p.delay, where);
                QVERIFY2(f.maxDelay == p.maxDelay, where);
                QVERIFY2(f.frequency == p.frequency, where);
                QVERIFY2(f.lastDate == p.lastDate, where);
            };
            for (std::size_t c = 0; c < classes.size(); ++c) {
                for (std::size_t g = 0; g < classes[c].groups.size(); ++g) {
                    for (int sorte = 1; sorte <= 3; ++sorte) {
                        if (classes[c].groups[g].playsFor(sorte))
                            check(classes[c].groups[g], sorte, index.figures(int(c), int(g), sorte, wheel, range, runs));
                    }
                }
            }
            for (const FormationGroup &g : groups) {
                for (int sorte = 1; sorte <= 2; ++sorte)
                    check(g, sorte, groupFigures(history, g, sorte, wheel, range, runs));
            }
        }
    }
}

// On short histories, every group of three numbers tried: the most delayed ones for estratto
// and ambo are those found, ties and all; for ambo, the group's own figures give that delay.
void FormationsTest::mostDelayedAgainstEveryGroup()
{
    for (unsigned seed : {1u, 2u, 3u}) {
        const History h = randomHistory(seed == 3 ? 3 : 14, seed);
        const IndexedHistory history(h);
        const int last = history.drawCount() - 1;
        for (int wheel : {0, int(kTutte)}) {
            for (int sorte = 1; sorte <= 2; ++sorte) {
                // Each counted draw as the wheels' numbers, newest first.
                std::vector<std::vector<std::array<bool, highestNumber + 1>>> drawn;
                for (int d = last; d >= 0; --d) {
                    std::vector<std::array<bool, highestNumber + 1>> fives;
                    for (int w = 0; w < (wheel == kTutte ? 10 : 1); ++w) {
                        const WheelDraw &own = h[std::size_t(d)].wheels[std::size_t(wheel == kTutte ? w : wheel)];
                        if (!own.drawn)
                            continue;
                        std::array<bool, highestNumber + 1> in{};
                        for (int n : own.numbers)
                            in[std::size_t(n)] = true;
                        fives.push_back(in);
                    }
                    if (!fives.empty())
                        drawn.push_back(fives);
                }
                int best = -1;
                std::vector<NumberSet> bestGroups;
                for (int a = 1; a <= highestNumber; ++a) {
                    for (int b = a + 1; b <= highestNumber; ++b) {
                        for (int c = b + 1; c <= highestNumber; ++c) {
                            int delay = 0;
                            for (const auto &fives : drawn) {
                                bool out = false;
                                for (const auto &in : fives)
                                    out = out || int(in[std::size_t(a)]) + in[std::size_t(b)] + in[std::size_t(c)] >= sorte;
                                if (out)
                                    break;
                                ++delay;
                            }
                            if (delay > best) {
                                best = delay;
                                bestGroups.clear();
                            }
                            if (delay == best)
                                bestGroups.push_back(NumberSet::of({a, b, c}));
                        }
                    }
                }
                const MostDelayedGroups found = mostDelayedGroups(history, 3, sorte, wheel, DrawRange{0, last}, 200000);
                const QByteArray where = QStringLiteral("seed %1 wheel %2 sorte %3").arg(seed).arg(wheel).arg(sorte).toUtf8();
                QVERIFY2(found.delay == best, where);
                QVERIFY2(found.groups == bestGroups, where);
                QVERIFY2(!found.truncated, where);
            }
        }
    }
    // Larger groups: each found has the delay claimed, and no group of the same size built by
    // swapping one number beats it.
    const History h = randomHistory(60, 9);
    const IndexedHistory history(h);
    for (int size : {5, 8}) {
        const MostDelayedGroups found = mostDelayedGroups(history, size, 2, 0, DrawRange{0, 59});
        QVERIFY(!found.groups.empty());
        for (std::size_t i = 0; i < std::min<std::size_t>(found.groups.size(), 3); ++i) {
            const NumberSet &numbers = found.groups[i];
            const FormationGroup g{QString(), numbers, {}, {}};
            QCOMPARE(plainFigures(h, g, 2, 0, 0, 59, false).delay, found.delay);
            for (int out : numbers.numbers()) {
                for (int in = 1; in <= highestNumber; ++in) {
                    if (numbers.holds(in))
                        continue;
                    std::vector<int> swapped = numbers.numbers();
                    *std::find(swapped.begin(), swapped.end(), out) = in;
                    const FormationGroup other{QString(), NumberSet::of(swapped), {}, {}};
                    QVERIFY(plainFigures(h, other, 2, 0, 0, 59, false).delay <= found.delay);
                }
            }
        }
    }
}

// A game of 6 numbers drawing 2, groups of sizes given (with numbers in no group, groups too
// small for the sorte, two wheels a draw): P(longest delay >= d) counted over every sequence
// of d draws.
void FormationsTest::familyChanceExact()
{
    struct Case
    {
        std::vector<int> sizes;
        int sorte;
        int wheels;
    };
    const Case cases[] = {{{2, 2, 2}, 1, 1}, {{3, 2}, 1, 1}, {{3, 3}, 2, 1}, {{2, 2, 1}, 1, 2}, {{3, 1, 2}, 2, 1}};
    std::vector<std::pair<int, int>> draws;
    for (int a = 0; a < 6; ++a) {
        for (int b = a + 1; b < 6; ++b)
            draws.push_back({a, b});
    }
    for (const Case &c : cases) {
        std::vector<int> groupOfNumber(6, -1);
        int n = 0;
        for (std::size_t g = 0; g < c.sizes.size(); ++g) {
            for (int i = 0; i < c.sizes[g]; ++i)
                groupOfNumber[std::size_t(n++)] = int(g);
        }
        const FamilyChance chance(c.sizes, c.sorte, c.wheels, 6, 2);
        for (int d = 1; d * c.wheels <= 4; ++d) {
            const int steps = d * c.wheels;
            long long open = 0, total = 0;
            std::vector<int> pick(std::size_t(steps), 0);
            for (;;) {
                std::vector<bool> seen(c.sizes.size(), false);
                for (int i : pick) {
                    std::vector<int> hits(c.sizes.size(), 0);
                    for (int number : {draws[std::size_t(i)].first, draws[std::size_t(i)].second}) {
                        if (groupOfNumber[std::size_t(number)] >= 0)
                            ++hits[std::size_t(groupOfNumber[std::size_t(number)])];
                    }
                    for (std::size_t g = 0; g < hits.size(); ++g)
                        seen[g] = seen[g] || (hits[g] >= c.sorte && c.sizes[g] >= c.sorte);
                }
                bool someMissing = false;
                for (std::size_t g = 0; g < seen.size(); ++g)
                    someMissing = someMissing || (!seen[g] && c.sizes[g] >= c.sorte);
                open += someMissing;
                ++total;
                int k = 0;
                while (k < steps && ++pick[std::size_t(k)] == int(draws.size()))
                    pick[std::size_t(k++)] = 0;
                if (k == steps)
                    break;
            }
            QVERIFY2(std::abs(chance.atLeast(d) - double(open) / double(total)) < 1e-12,
                     qPrintable(QStringLiteral("sorte %1 d %2: %3 against %4").arg(c.sorte).arg(d).arg(chance.atLeast(d)).arg(double(open) / double(total))));
        }
    }
    // A class of one group is that group's chance; single pairs against their exact count.
    QCOMPARE(FamilyChance::ofClass(*findFormationClass(u"gemelli"), 2).atLeast(10),
             std::pow(1 - groupSizeSorteChance(8, 2), 10));
    QVERIFY(std::abs(pairFamilySorteChance(1) - 2.0 / 801) < 1e-15);
    QVERIFY(std::abs(pairFamilySorteChance(2) - (2 * 2.0 / 801 - 86.0 / double(binomial(90, 5)))) < 1e-15);
}

// The decine on one wheel for ambo and the cadenze for estratto under a long simulated fair
// draw: the share of draws whose most delayed group stands at d or more.
void FormationsTest::familyChanceSimulated()
{
    std::mt19937 random(2024);
    std::vector<int> all(highestNumber);
    std::iota(all.begin(), all.end(), 1);
    for (const auto &[name, sorte, delays] :
         {std::tuple{"decine", 2, std::vector<int>{20, 40, 60}}, std::tuple{"cadenze", 1, std::vector<int>{8, 12, 16}}}) {
        const FormationClass &c = *findFormationClass(QString::fromLatin1(name));
        const FamilyChance chance = FamilyChance::ofClass(c, sorte);
        std::vector<int> last(c.groups.size(), 0);
        std::vector<long long> atLeast(delays.size(), 0);
        const int draws = 400000, warmUp = 2000;
        for (int d = 1; d <= draws; ++d) {
            std::shuffle(all.begin(), all.begin() + 90, random);
            DrawnFive five{};
            for (int i = 0; i < 5; ++i)
                five[std::size_t(i)] = std::uint8_t(all[std::size_t(i)]);
            int longest = 0;
            for (std::size_t g = 0; g < c.groups.size(); ++g) {
                if (c.groups[g].isOutIn(five, sorte))
                    last[g] = d;
                longest = std::max(longest, d - last[g]);
            }
            if (d <= warmUp)
                continue;
            for (std::size_t i = 0; i < delays.size(); ++i)
                atLeast[i] += longest >= delays[i];
        }
        for (std::size_t i = 0; i < delays.size(); ++i) {
            const double share = double(atLeast[i]) / (draws - warmUp);
            const double expected = chance.atLeast(delays[i]);
            QVERIFY2(std::abs(share - expected) < 0.01 + 0.05 * expected,
                     qPrintable(QStringLiteral("%1 d %2: %3 simulated, %4 computed").arg(name).arg(delays[i]).arg(share).arg(expected)));
        }
    }
}

// Ambi across the ten wheels and the ambi sincroni, on the hand-built history.
void FormationsTest::ambiAcrossAndSincroni()
{
    const IndexedHistory history(test::handBuiltHistory(kFormations));
    const DrawRange all{0, history.drawCount() - 1};
    // 1-2 came out on Bari in the fourth draw and on Napoli in the third; the eight other
    // wheels were never drawn: delay 0 there.
    const std::vector<AmboAcross> across = ambiAcrossWheels(history, 2, all);
    const auto row = std::find_if(across.begin(), across.end(),
                                  [](const AmboAcross &a) { return a.ambo == Combination::of({1, 2}); });
    QVERIFY(row != across.end());
    QCOMPARE(row->delay, 1);
    QCOMPARE(row->wheels, (std::vector<std::pair<int, int>>{{5, 2}, {0, 1}}));
    QVERIFY(std::is_sorted(across.begin(), across.end(),
                           [](const AmboAcross &a, const AmboAcross &b) { return a.delay > b.delay; }));
    // Bari: the ten ambi of 10-20-30-40-50 at 0, those of 1-2-3-4-5 at 1, 62-70 ... at 3.
    const std::vector<AmboSincroniRow> rows = ambiSincroni(history, 0, all);
    QCOMPARE(rows.front().delay, 5);
    QCOMPARE(rows.front().lastDraw, -1);
    const auto one = std::find_if(rows.begin(), rows.end(), [](const AmboSincroniRow &r) { return r.delay == 1; });
    QVERIFY(one != rows.end());
    QCOMPARE(one->ambi.size(), std::size_t(10));
    QCOMPARE(one->lastDraw, 3);
    const auto four = std::find_if(rows.begin(), rows.end(), [](const AmboSincroniRow &r) { return r.delay == 4; });
    // 60-61 and the others of the first draw, less 1-2, 1-3, 2-3 that came out again.
    QCOMPARE(four->ambi.size(), std::size_t(7));
}

QTEST_APPLESS_MAIN(FormationsTest)
#include "tst_formations.moc"
