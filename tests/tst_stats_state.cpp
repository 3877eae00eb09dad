// The state of the game after any draw, as the indexed history gives it: small histories
// whose answers can be counted by hand, and a random history checked against a plain walk
// over its draws written here, apart from the library.

#include "stats/Delays.h"
#include "stats/Followers.h"
#include "stats/IndexedHistory.h"
#include "stats/Profile.h"
#include "stats/Records.h"
#include "stats/Tabellone.h"
#include "support/HandBuiltHistory.h"

#include <QTest>

#include <map>
#include <random>

using namespace quintavio;
using namespace quintavio::stats;

namespace {

// Bari: a cinquina, another, then a draw with 1 and 6 again (6 moves from position 1 to
// position 4); Napoli holds 1 twice in the same draws as Bari.
const QStringList kSincroni{
    "2020-01-02 BA 1 2 3 4 5 | NA 1 20 30 40 50",
    "2020-01-04 BA 6 7 8 9 10 | NA 21 31 41 51 61",
    "2020-01-07 BA 1 11 12 6 13 | NA 22 32 42 52 1",
};

// Bari: 53 in first position, then in fourth; 1 in the first draw only; 5 in all but the
// first; January, then February.
const QStringList kRuns{
    "2022-01-04 BA 53 1 2 3 4",
    "2022-01-06 BA 5 6 7 8 9",
    "2022-01-08 BA 5 6 7 8 9",
    "2022-02-11 BA 5 6 7 53 9",
    "2022-02-13 BA 5 6 7 8 9",
    "2022-02-15 BA 5 6 7 8 9",
    "2022-02-18 BA 5 6 7 8 9",
};

// A row as text: "delay: p1 p2 p3 p4 p5" with "." for an empty column, or
// "delay: never n n n ..." for the numbers never out.
QString rowText(const TabelloneRow &row)
{
    QStringList cells;
    if (row.lastDraw < 0) {
        cells << QStringLiteral("never");
        for (int n : row.neverOut)
            cells << QString::number(n);
    } else {
        for (int n : row.byPosition)
            cells << (n ? QString::number(n) : QStringLiteral("."));
    }
    return QStringLiteral("%1: %2").arg(row.delay).arg(cells.join(QLatin1Char(' ')));
}

// "delay max frequency times lastdate" ("-" for never).
QString figuresText(const DelayFigures &f)
{
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(f.delay)
        .arg(f.maxDelay)
        .arg(f.frequency)
        .arg(f.timesOut)
        .arg(f.lastDate.isValid() ? f.lastDate.toString(Qt::ISODate) : QStringLiteral("-"));
}

// A run as "length lastBefore ended" by draw index.
QString runsText(const std::vector<Run> &runs)
{
    QStringList parts;
    for (const Run &r : runs)
        parts << QStringLiteral("%1(%2,%3)").arg(r.length).arg(r.lastBefore).arg(r.ended);
    return parts.join(QLatin1Char(' '));
}

// The figures of a walk over the draws first..last, written without the index: how many
// times the wheel (the ten for Tutte) holds what is asked in each draw it was drawn in.
struct PlainFigures
{
    int delay = 0;
    int maxAll = 0;
    int maxClosed = 0;
    int frequency = 0;
    int times = 0;
    QDate lastDate;
};

PlainFigures walk(const History &h, int wheel, int first, int last, const std::vector<int> &numbers, int position)
{
    PlainFigures f;
    int since = 0;
    bool seen = false;
    for (int d = first; d <= last; ++d) {
        int times = 0;
        bool drawn = false;
        QDate date;
        for (int w = 0; w < wheelsWithNational; ++w) {
            if (wheel == kTutte ? w >= wheelCount : w != wheel)
                continue;
            const WheelDraw &own = h[std::size_t(d)].wheels[std::size_t(w)];
            if (!own.drawn)
                continue;
            drawn = true;
            bool holds = true;
            for (int n : numbers)
                holds = holds && (position > 0 ? own.numbers[std::size_t(position - 1)] == n : own.holds(n));
            if (holds) {
                ++times;
                date = std::max(date, h[std::size_t(d)].dateOf(w));
            }
        }
        if (!drawn)
            continue;
        if (times == 0) {
            ++since;
            continue;
        }
        f.maxAll = std::max(f.maxAll, since);
        if (seen)
            f.maxClosed = std::max(f.maxClosed, since);
        seen = true;
        since = 0;
        ++f.frequency;
        f.times += times;
        f.lastDate = date;
    }
    f.maxAll = std::max(f.maxAll, since);
    f.delay = since;
    return f;
}

QString plainText(const PlainFigures &f, bool closed)
{
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(f.delay)
        .arg(closed ? f.maxClosed : f.maxAll)
        .arg(f.frequency)
        .arg(f.times)
        .arg(f.lastDate.isValid() ? f.lastDate.toString(Qt::ISODate) : QStringLiteral("-"));
}

// Draws on the eleven wheels from few numbers (1 to 14), so that numbers, ambi and terni
// come out often; now and then a wheel is not drawn or is dated a day late.
History randomHistory(int draws)
{
    std::mt19937 random(71);
    History h;
    QDate date(1999, 1, 2);
    for (int d = 0; d < draws; ++d) {
        Draw draw;
        draw.date = date;
        date = date.addDays(3 + int(random() % 3));
        for (int w = 0; w < wheelsWithNational; ++w) {
            WheelDraw &own = draw.wheels[std::size_t(w)];
            if ((w == nationalWheelIndex && d < draws / 3) || random() % 17 == 0)
                continue;
            own.drawn = true;
            if (random() % 23 == 0)
                own.dateApart = draw.date.addDays(1);
            std::vector<int> pool{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
            std::shuffle(pool.begin(), pool.end(), random);
            for (int i = 0; i < numbersPerWheel; ++i)
                own.numbers[std::size_t(i)] = std::uint8_t(pool[std::size_t(i)]);
        }
        h.push_back(draw);
    }
    return h;
}

} // namespace

class StatsStateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tabelloneAndSincroni();
    void figures_data();
    void figures();
    void runsOfAPeriod();
    void monthOfTheYear();
    void againstAPlainWalk();
    void longHistoryAgainstAPlainWalk();
    void records();
    void profile();
    void followers_data();
    void followers();
};

void StatsStateTest::tabelloneAndSincroni()
{
    const IndexedHistory indexed(test::handBuiltHistory(kSincroni));
    QCOMPARE(indexed.lastDrawBefore(QDate(2020, 1, 7)), 1);
    QCOMPARE(indexed.lastDrawUntil(QDate(2020, 1, 7)), 2);
    QCOMPARE(indexed.lastDrawUntil(QDate(2020, 1, 1)), -1);

    const GameState after = indexed.stateAfter(2);
    const WheelState &bari = after.wheels[0];
    QCOMPARE(bari.draws, 3);
    // 6 came out in position 1, then in position 4: its column is the last one.
    QCOMPARE(bari.numbers[5].lastPosition, 4);
    QCOMPARE(bari.numbers[5].frequency, 2);
    QCOMPARE(bari.numbers[1].sincroni, 4);
    QCOMPARE(bari.numbers[89].delay, 3);
    QCOMPARE(bari.numbers[89].sincroni, 0);
    QCOMPARE(bari.numbers[89].lastPosition, 0);

    const std::vector<TabelloneRow> rows = tabelloneRows(bari);
    QStringList texts;
    for (const TabelloneRow &row : rows)
        texts << rowText(row);
    QCOMPARE(texts.size(), 4);
    QVERIFY(texts[0].startsWith(QLatin1String("3: never 14 15 ")));
    QCOMPARE(rows[0].count, 77);
    QCOMPARE(texts.mid(1), (QStringList{"2: . 2 3 4 5", "1: . 7 8 9 10", "0: 1 11 12 6 13"}));
    // The quartina of the first draw is the highest sincroni row.
    QCOMPARE(highestSincroniRow(rows), &rows[1]);
    QCOMPARE(sincroniName(rows[1].count), QStringLiteral("quartina"));

    // Before the third draw: two cinquine, the first one the highest.
    const std::vector<TabelloneRow> before = tabelloneRows(indexed.stateAfter(1).wheels[0]);
    QCOMPARE(rowText(before[1]), QStringLiteral("1: 1 2 3 4 5"));
    QCOMPARE(highestSincroniRow(before)->count, 5);
    QCOMPARE(indexed.stateAfter(1).wheels[0].numbers[5].lastPosition, 1);

    // Before the first draw nothing was drawn; on Tutte 1 came out twice, on two wheels
    // each time.
    QCOMPARE(indexed.stateAfter(-1).wheels[0].numbers[0].delay, 0);
    QVERIFY(highestSincroniRow(tabelloneRows(indexed.stateAfter(-1).wheels[0])) == nullptr);
    const NumberState &one = after.wheels[kTutte].numbers[0];
    QCOMPARE(one.frequency, 2);
    QCOMPARE(one.timesOut, 4);
    QCOMPARE(one.lastPosition, 0);
}

void StatsStateTest::figures_data()
{
    QTest::addColumn<QStringList>("draws");
    QTest::addColumn<QString>("wheel");
    QTest::addColumn<QString>("combination");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("expected"); // delay max frequency times lastdate

    const QStringList runs{
        "2021-01-02 BA 53 1 2 3 4 | MI 53 1 2 3 4",
        "2021-01-05 BA 5 6 7 8 9 | MI 5 6 7 8 9",
        "2021-01-07 BA 5 6 7 8 9 | MI 5 6 7 8 9",
        "2021-01-09 BA 5 6 7 53 9 | MI 5 6 7 8 9",
        "2021-01-12 BA 5 6 7 8 9 | MI 5 6 7 8 9",
        "2021-01-14 BA 53 6 7 8 9 | MI 5 53 7 8 9",
        "2021-01-16 BA 5 6 7 8 9 | MI@2021-01-17 53 6 7 8 9",
        "2021-01-19 BA 5 6 7 8 9 | MI 5 6 7 8 9",
    };
    QTest::newRow("all runs") << runs << "BA" << "53" << 0 << 0 << 7 << false << "2 2 3 3 2021-01-14";
    QTest::newRow("closed runs") << runs << "BA" << "53" << 0 << 0 << 7 << true << "2 2 3 3 2021-01-14";
    QTest::newRow("period cuts the first run") << runs << "BA" << "53" << 0 << 1 << 7 << false
                                               << "2 2 2 2 2021-01-14";
    QTest::newRow("period cuts: closed") << runs << "BA" << "53" << 0 << 1 << 7 << true << "2 1 2 2 2021-01-14";
    QTest::newRow("a run still running is the longest") << runs << "MI" << "53" << 0 << 0 << 4 << false
                                                        << "4 4 1 1 2021-01-02";
    QTest::newRow("still running: closed runs leave it out") << runs << "MI" << "53" << 0 << 0 << 4 << true
                                                             << "4 0 1 1 2021-01-02";
    QTest::newRow("estratto determinato: first position") << runs << "BA" << "53" << 1 << 0 << 7 << false
                                                           << "2 4 2 2 2021-01-14";
    QTest::newRow("estratto determinato: fourth position") << runs << "BA" << "53" << 4 << 0 << 7 << false
                                                           << "4 4 1 1 2021-01-09";
    QTest::newRow("Tutte: times out and the latest date") << runs << "TT" << "53" << 0 << 0 << 7 << false
                                                          << "1 2 4 6 2021-01-17";
    QTest::newRow("Tutte in first position") << runs << "TT" << "53" << 1 << 0 << 7 << false
                                             << "1 4 3 4 2021-01-17";
    QTest::newRow("terno") << runs << "BA" << "5-7-9" << 0 << 0 << 7 << false << "0 1 6 6 2021-01-19";
    QTest::newRow("empty range") << runs << "BA" << "53" << 0 << 3 << 2 << false << "0 0 0 0 -";
}

void StatsStateTest::figures()
{
    QFETCH(QStringList, draws);
    QFETCH(QString, wheel);
    QFETCH(QString, combination);
    QFETCH(int, position);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(bool, closed);
    QFETCH(QString, expected);

    const IndexedHistory indexed(test::handBuiltHistory(draws));
    const DelayFigures f = indexed.figures(wheelFromCode(wheel), Combination::parse(combination),
                                           DrawRange{first, last},
                                           closed ? RunCounting::ClosedRuns : RunCounting::AllRuns, position);
    QCOMPARE(figuresText(f), expected);
}

void StatsStateTest::runsOfAPeriod()
{
    const IndexedHistory indexed(test::handBuiltHistory(kRuns));
    const Combination c = Combination::of({53});
    // From the third draw: the run from the period's start has no exit before it; the
    // last is still running.
    QCOMPARE(runsText(indexed.runs(0, c, DrawRange{2, 6})), QStringLiteral("1(-1,3) 3(3,-1)"));
    QCOMPARE(runsText(indexed.runs(0, c, DrawRange{0, 6})), QStringLiteral("0(-1,0) 2(0,3) 3(3,-1)"));
    QCOMPARE(runsText(indexed.runs(0, c, DrawRange{0, 6}, RunCounting::ClosedRuns)), QStringLiteral("2(0,3)"));
    QCOMPARE(runsText(indexed.runs(0, c, DrawRange{4, 6})), QStringLiteral("3(-1,-1)"));
    QCOMPARE(indexed.exitDate(0, c, 3), QDate(2022, 2, 11));
}

void StatsStateTest::monthOfTheYear()
{
    // Only January counts: 53 came out in the first January draw and not in the second;
    // its exit in February is not seen.
    const History h = test::handBuiltHistory({
        "2022-01-04 BA 53 1 2 3 4",
        "2022-02-08 BA 53 6 7 8 9",
        "2023-01-10 BA 5 6 7 8 9",
        "2023-02-14 BA 5 6 7 8 9",
    });
    const IndexedHistory january(drawsInMonth(h, 1));
    QCOMPARE(january.drawCount(), 2);
    const DelayFigures f = january.figures(0, Combination::of({53}), january.range(Period{}));
    QCOMPARE(figuresText(f), QStringLiteral("1 1 1 1 2022-01-04"));
}

void StatsStateTest::againstAPlainWalk()
{
    const History h = randomHistory(240);
    const IndexedHistory indexed(h);
    const IndexedHistory numbersOnly(h, IndexedCombinations::Numbers);
    std::mt19937 random(5);
    const std::vector<Combination> ambi = Combination::all(2);
    for (int step = 0; step < 12; ++step) {
        const int last = int(random() % h.size()) - (step == 0 ? 1000 : 0);
        const int lastDraw = std::max(last, -1);
        const int first = step % 3 == 0 ? int(random() % std::size_t(std::max(lastDraw, 1))) : 0;
        const QString where = QStringLiteral("draws %1..%2").arg(first).arg(lastDraw);

        const GameState state = indexed.stateAfter(lastDraw);
        const Period period{h[std::size_t(first)].date, lastDraw >= 0 ? h[std::size_t(lastDraw)].date : QDate(1998, 1, 1)};
        std::vector<Combination> sixteen;
        for (int n = 1; n <= 16; ++n)
            sixteen.push_back(Combination::of({n}));
        for (int w = 0; w <= kTutte; ++w) {
            const WheelState inRange = indexed.wheelState(w, DrawRange{first, lastDraw});
            // The one-pass delays of the library, by position and run counting: rows by number.
            std::map<std::pair<int, bool>, std::vector<DelayFigures>> byPosition;
            for (int position = 0; position <= numbersPerWheel; ++position) {
                for (bool closed : {false, true}) {
                    WheelDelays d = computeDelays(h, w, period, sixteen,
                                                  {position, closed ? RunCounting::ClosedRuns : RunCounting::AllRuns});
                    sortDelays(d.rows, DelayOrder::Combination);
                    byPosition[{position, closed}] = d.rows;
                }
            }
            for (int n = 1; n <= 16; ++n) {
                const NumberState &r = inRange.numbers[std::size_t(n - 1)];
                const PlainFigures inPeriod = walk(h, w, first, lastDraw, {n}, 0);
                QCOMPARE(QStringLiteral("%1 %2 %3 %4").arg(r.delay).arg(r.maxDelay).arg(r.frequency).arg(r.timesOut),
                         QStringLiteral("%1 %2 %3 %4")
                             .arg(inPeriod.delay)
                             .arg(inPeriod.maxAll)
                             .arg(inPeriod.frequency)
                             .arg(inPeriod.times));
                const NumberState &s = state.wheels[std::size_t(w)].numbers[std::size_t(n - 1)];
                const PlainFigures p = walk(h, w, 0, lastDraw, {n}, 0);
                QCOMPARE(QStringLiteral("%1 %2 %3 %4 %5 %6")
                             .arg(w)
                             .arg(n)
                             .arg(s.delay)
                             .arg(s.maxDelay)
                             .arg(s.frequency)
                             .arg(s.timesOut),
                         QStringLiteral("%1 %2 %3 %4 %5 %6")
                             .arg(w)
                             .arg(n)
                             .arg(p.delay)
                             .arg(p.maxAll)
                             .arg(p.frequency)
                             .arg(p.times));
                QCOMPARE(s.lastDate, p.lastDate);
                for (int position = 0; position <= numbersPerWheel; ++position) {
                    for (bool closed : {false, true}) {
                        const QString plain =
                            where + QLatin1Char(' ') + plainText(walk(h, w, first, lastDraw, {n}, position), closed);
                        const DelayFigures f =
                            indexed.figures(w, Combination::of({n}), DrawRange{first, lastDraw},
                                            closed ? RunCounting::ClosedRuns : RunCounting::AllRuns, position);
                        QCOMPARE(where + QLatin1Char(' ') + figuresText(f), plain);
                        const DelayFigures &one = byPosition[{position, closed}][std::size_t(n - 1)];
                        QCOMPARE(where + QLatin1Char(' ') + figuresText(one), plain);
                    }
                }
            }
            // Every ambo after the draw, against the one-pass delays of the library as well.
            const std::vector<DelayFigures> rows = indexed.ambiAfter(w, lastDraw);
            const Period upTo{QDate(), lastDraw >= 0 ? h[std::size_t(lastDraw)].date : QDate(1998, 1, 1)};
            WheelDelays onePass = computeDelays(h, w, upTo, ambi);
            // Back in ascending order of the ambi, as the state gives them.
            std::sort(onePass.rows.begin(), onePass.rows.end(), [](const DelayFigures &a, const DelayFigures &b) {
                return a.combination.key() < b.combination.key();
            });
            QCOMPARE(rows.size(), onePass.rows.size());
            for (std::size_t i = 0; i < rows.size(); ++i)
                QCOMPARE(rows[i].combination.text() + QLatin1Char(' ') + figuresText(rows[i]),
                         onePass.rows[i].combination.text() + QLatin1Char(' ') + figuresText(onePass.rows[i]));
            for (const std::vector<int> &terno : {std::vector<int>{1, 2, 3}, std::vector<int>{4, 9, 14}}) {
                for (bool closed : {false, true}) {
                    const RunCounting counting = closed ? RunCounting::ClosedRuns : RunCounting::AllRuns;
                    const QString plain = plainText(walk(h, w, first, lastDraw, terno, 0), closed);
                    const DrawRange range{first, lastDraw};
                    QCOMPARE(where + QLatin1Char(' ') + figuresText(indexed.figures(w, Combination::of(terno), range, counting)),
                             where + QLatin1Char(' ') + plain);
                    // Without the ambi indexed the terno is found from its first number.
                    QCOMPARE(where + QLatin1Char(' ')
                                 + figuresText(numbersOnly.figures(w, Combination::of(terno), range, counting)),
                             where + QLatin1Char(' ') + plain);
                }
            }
        }
    }
}

// A history longer than 65,536 draws, where the packed index keeps each exit's draw as its
// low 16 bits beside where each 65,536 draws begin: the draws on both sides of that
// boundary, and a period across it, against the plain walk.
void StatsStateTest::longHistoryAgainstAPlainWalk()
{
    const History h = randomHistory(70000);
    const IndexedHistory indexed(h);
    for (const int lastDraw : {65534, 65535, 65536, 69999}) {
        const GameState state = indexed.stateAfter(lastDraw);
        for (const int w : {0, int(nationalWheelIndex), int(kTutte)}) {
            for (const int n : {1, 7, 14}) {
                const NumberState &s = state.wheels[std::size_t(w)].numbers[std::size_t(n - 1)];
                const PlainFigures p = walk(h, w, 0, lastDraw, {n}, 0);
                QCOMPARE(QStringLiteral("%1/%2/%3: %4 %5 %6 %7 %8")
                             .arg(lastDraw)
                             .arg(w)
                             .arg(n)
                             .arg(s.delay)
                             .arg(s.maxDelay)
                             .arg(s.frequency)
                             .arg(s.timesOut)
                             .arg(s.lastDate.toString(Qt::ISODate)),
                         QStringLiteral("%1/%2/%3: %4 %5 %6 %7 %8")
                             .arg(lastDraw)
                             .arg(w)
                             .arg(n)
                             .arg(p.delay)
                             .arg(p.maxAll)
                             .arg(p.frequency)
                             .arg(p.times)
                             .arg(p.lastDate.toString(Qt::ISODate)));
            }
            const std::vector<DelayFigures> ambi = indexed.ambiAfter(w, lastDraw);
            for (const std::vector<int> &ambo : {std::vector<int>{1, 2}, std::vector<int>{7, 13}}) {
                const Combination c = Combination::of(ambo);
                const auto row = std::find_if(ambi.begin(), ambi.end(),
                                              [&](const DelayFigures &f) { return f.combination.key() == c.key(); });
                QVERIFY(row != ambi.end());
                QCOMPARE(figuresText(*row), plainText(walk(h, w, 0, lastDraw, ambo, 0), false));
            }
        }
    }
    // A period across the boundary, by position and run counting, and its exits.
    const DrawRange across{65000, 66000};
    for (const int w : {3, int(kTutte)}) {
        for (const int position : {0, 3}) {
            for (const bool closed : {false, true}) {
                const DelayFigures f = indexed.figures(w, Combination::of({5}), across,
                                                       closed ? RunCounting::ClosedRuns : RunCounting::AllRuns, position);
                QCOMPARE(figuresText(f), plainText(walk(h, w, across.first, across.last, {5}, position), closed));
            }
        }
        const std::vector<int> exits = indexed.exits(w, Combination::of({2, 9}), across);
        QVERIFY(!exits.empty());
        QVERIFY(exits.front() >= across.first && exits.back() <= across.last);
        QVERIFY(std::is_sorted(exits.begin(), exits.end()));
        QCOMPARE(int(exits.size()), walk(h, w, across.first, across.last, {2, 9}, 0).frequency);
    }
}

void StatsStateTest::records()
{
    const IndexedHistory indexed(test::handBuiltHistory(kRuns));
    // 53: runs 0, 2 and 3 still running; 1: out in the first draw only; 90 never out.
    const std::vector<Combination> asked{Combination::of({53}), Combination::of({1}), Combination::of({90}),
                                         Combination::of({5})};
    auto text = [](const std::vector<CombinationRun> &runs) {
        QStringList parts;
        for (const CombinationRun &r : runs)
            parts << QStringLiteral("%1:%2(%3,%4)")
                         .arg(r.combination.text())
                         .arg(r.run.length)
                         .arg(r.run.lastBefore)
                         .arg(r.run.ended);
        return parts.join(QLatin1Char(' '));
    };
    QCOMPARE(text(longestRuns(indexed, 0, asked, DrawRange{0, 6})),
             QStringLiteral("90:7(-1,-1) 1:6(0,-1) 53:3(3,-1) 5:1(-1,1)"));
    // Closed runs only: a number with fewer than two exits has none.
    QCOMPARE(text(longestRuns(indexed, 0, asked, DrawRange{0, 6}, RunCounting::ClosedRuns)),
             QStringLiteral("53:2(0,3) 5:0(1,2)"));
    // The period cuts 53's first runs: from the third draw its record starts with it.
    QCOMPARE(text(runsByLength(indexed, 0, {Combination::of({53})}, DrawRange{2, 6})),
             QStringLiteral("53:3(3,-1) 53:1(-1,3)"));
}

void StatsStateTest::profile()
{
    const IndexedHistory indexed(test::handBuiltHistory(kRuns));
    const CombinationProfile p = profileOf(indexed, 0, Combination::of({53}), DrawRange{0, 6});
    QCOMPARE(p.draws, 7);
    QCOMPARE(figuresText(p.figures), QStringLiteral("3 3 2 2 2022-02-11"));
    QCOMPARE(p.longestClosedRun, 2);
    QCOMPARE(runsText(p.runs), QStringLiteral("0(-1,0) 2(0,3) 3(3,-1)"));
    // Out in first position, then in fourth.
    QCOMPARE(p.byPosition, (std::array<int, 5>{1, 0, 0, 1, 0}));
    QCOMPARE(p.positional[0].delay, 6);
    QCOMPARE(p.positional[3].delay, 3);
    QCOMPARE(p.positional[3].maxDelay, 3);
    QCOMPARE(p.drawsByMonth[0], 3);
    QCOMPARE(p.drawsByMonth[1], 4);
    QCOMPARE(p.byMonth[0], 1);
    QCOMPARE(p.byMonth[1], 1);
    // A fair draw: 1/18 per draw of the wheel, 1/90 per draw in each position.
    QCOMPARE(p.expectedFrequency, 7.0 / 18);
    QCOMPARE(p.expectedByMonth[1], 4.0 / 18);
    QCOMPARE(p.expectedByPosition[2], 7.0 / 90);

    // On Tutte each draw drew two wheels: 1 - (17/18)^2 a draw. 1 came out in first
    // position in the first and third draws (on both wheels in the first), and in fifth on
    // Napoli in the third.
    const IndexedHistory two(test::handBuiltHistory(kSincroni));
    const CombinationProfile t = profileOf(two, kTutte, Combination::of({1}), DrawRange{0, 2});
    QCOMPARE(t.figures.timesOut, 4);
    QCOMPARE(t.byPosition, (std::array<int, 5>{2, 0, 0, 0, 1}));
    QVERIFY(qAbs(t.expectedFrequency - 3 * (1 - (17.0 / 18) * (17.0 / 18))) < 1e-12);
    QVERIFY(qAbs(t.expectedByPosition[0] - 3 * (1 - (89.0 / 90) * (89.0 / 90))) < 1e-12);
}

void StatsStateTest::followers_data()
{
    QTest::addColumn<int>("within");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("exits");
    QTest::addColumn<int>("windows");
    QTest::addColumn<QString>("first"); // the first rows, "number:count"

    // 10 is out in the first, third and last draws: the last one's window is not over.
    QTest::newRow("next draw") << 1 << 4 << 3 << 2 << "20:2 21:1 22:1 23:1 24:1 60:1";
    QTest::newRow("two draws, once per window") << 2 << 4 << 3 << 2 << "10:2 20:2 21:1 22:1 23:1 24:1";
    QTest::newRow("three draws: one window over") << 3 << 4 << 3 << 1 << "10:1 20:1 21:1 22:1 23:1 24:1";
    QTest::newRow("period's end closes no window") << 1 << 2 << 2 << 1 << "20:1 21:1 22:1 23:1 24:1 1:0";
}

void StatsStateTest::followers()
{
    QFETCH(int, within);
    QFETCH(int, last);
    QFETCH(int, exits);
    QFETCH(int, windows);
    QFETCH(QString, first);

    const IndexedHistory indexed(test::handBuiltHistory({
        "2023-03-02 BA 10 1 2 3 4",
        "2023-03-04 BA 20 21 22 23 24",
        "2023-03-07 BA 10 20 30 40 50",
        "2023-03-09 BA 20 60 61 62 63",
        "2023-03-11 BA 70 71 72 73 10",
    }));
    const Followers f = followersOf(indexed, 0, 10, within, DrawRange{0, last});
    QCOMPARE(f.spiaExits, exits);
    QCOMPARE(f.windows, windows);
    QCOMPARE(f.rows.size(), std::size_t(90));
    QStringList rows;
    for (std::size_t i = 0; i < 6; ++i)
        rows << QStringLiteral("%1:%2").arg(f.rows[i].number).arg(f.rows[i].count);
    QCOMPARE(rows.join(QLatin1Char(' ')), first);
}

QTEST_APPLESS_MAIN(StatsStateTest)
#include "tst_stats_state.moc"
