// Ciclometria: the distance and the ciclometric sum, the figures found in hand-built draws
// (at the seam of the circle too, and in draws that only nearly hold one), their exact
// chance against an enumeration of the fives and against simulated couples of wheels, and
// the counts over the shared real history against a plain walk over its text.

#include "stats/Ciclometria.h"
#include "stats/CircleFigures.h"
#include "stats/MethodCheck.h"
#include "stats/MethodFile.h"
#include "common/InputError.h"
#include "support/HandBuiltHistory.h"

#include <QFile>
#include <QTest>

#include <array>
#include <cmath>
#include <map>
#include <numeric>
#include <random>

using namespace quintavio;
using namespace quintavio::stats;

Q_DECLARE_METATYPE(quintavio::stats::CircleFigure)

namespace {

QString foundText(const std::vector<FoundFigure> &found)
{
    QStringList figures;
    for (const FoundFigure &f : found) {
        QStringList numbers;
        for (int n : f.numbers)
            numbers << QString::number(n);
        figures << numbers.join(QLatin1Char('-'));
    }
    return figures.join(QLatin1Char(' '));
}

CircleFigure shape(FigureShape s, int distance = 0)
{
    return {s, distance};
}

// Plain distance, written apart from the library's.
int plainDistance(int a, int b)
{
    int d = a > b ? a - b : b - a;
    if (d > 45)
        d = 90 - d;
    return d;
}

// Plain test of a figure among a few numbers: every subset of the right size, by its
// sorted gaps round the circle.
bool plainHolds(const CircleFigure &figure, const std::vector<int> &numbers)
{
    const int n = int(numbers.size());
    const int size = figure.vertexCount();
    for (unsigned subset = 0; subset < (1u << n); ++subset) {
        if (__builtin_popcount(subset) != size)
            continue;
        std::vector<int> chosen;
        for (int i = 0; i < n; ++i) {
            if (subset & (1u << i))
                chosen.push_back(numbers[std::size_t(i)]);
        }
        std::sort(chosen.begin(), chosen.end());
        std::vector<int> gaps;
        for (int i = 0; i < size; ++i)
            gaps.push_back(i + 1 < size ? chosen[std::size_t(i + 1)] - chosen[std::size_t(i)]
                                        : chosen[0] + 90 - chosen[std::size_t(i)]);
        bool holds = false;
        if (figure.shape == FigureShape::Distanza)
            holds = plainDistance(chosen[0], chosen[1]) == figure.distance;
        else if (figure.shape == FigureShape::Rettangolo)
            holds = gaps[0] == gaps[2] && gaps[1] == gaps[3];
        else
            holds = std::all_of(gaps.begin(), gaps.end(), [&](int g) { return g == 90 / size; });
        if (holds)
            return true;
    }
    return false;
}

} // namespace

class CiclometriaTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void distanceAndSum();
    void parseFigure_data();
    void parseFigure();
    void findInOneWheel_data();
    void findInOneWheel();
    void findOnTwoWheels();
    void setsHoldingAgainstEnumeration();
    void chanceOfOneWheel();
    void chanceOfTwoWheelsAgainstSimulation();
    void pairsAtDistanceAgainstEnumeration();
    void searchOverHandBuiltHistory();
    void realHistoryAgainstPlainWalk();
    void rectangleClosure_data();
    void rectangleClosure();
    void readmeMethods();
};

void CiclometriaTest::distanceAndSum()
{
    struct Case
    {
        int a, b, distance, sum;
    };
    for (const Case &c : {Case{1, 90, 1, 1}, Case{89, 2, 3, 1}, Case{1, 46, 45, 47}, Case{10, 60, 40, 70},
                          Case{45, 45, 0, 90}, Case{90, 90, 0, 90}, Case{44, 90, 44, 44}, Case{30, 77, 43, 17}}) {
        QCOMPARE(circleDistance(c.a, c.b), c.distance);
        QCOMPARE(circleDistance(c.b, c.a), c.distance);
        QCOMPARE(ciclometricSum(c.a, c.b), c.sum);
    }
    QCOMPARE(diametralOf(45), 90);
    QCOMPARE(diametralOf(90), 45);
    QCOMPARE(diametralOf(46), 1);
    QCOMPARE(circleStep(2, -3), 89);
    int ambi = 0;
    for (int d = 0; d <= 46; ++d)
        ambi += ambiAtDistance(d);
    QCOMPARE(ambi, 4005);
}

void CiclometriaTest::parseFigure_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("distance");
    QTest::addColumn<QString>("title"); // empty: refused
    QTest::addColumn<QString>("error");
    QTest::newRow("terzina") << "Terzina-Simmetrica" << 0 << "terzina simmetrica" << "";
    QTest::newRow("distanza") << "distanza" << 45 << "ambo a distanza 45" << "";
    QTest::newRow("unknown") << "quadrato" << 0 << "" << "\"quadrato\" is not a figure";
    QTest::newRow("no distance") << "distanza" << 0 << "" << "needs a distance from 1 to 45";
    QTest::newRow("distance 46") << "distanza" << 46 << "" << "the distance 46 is not from 1 to 45";
    QTest::newRow("distance -1") << "distanza" << -1 << "" << "the distance -1 is not from 1 to 45";
    QTest::newRow("distance elsewhere") << "pentagono" << 5 << "" << "goes only with the figure \"distanza\"";
}

void CiclometriaTest::parseFigure()
{
    QFETCH(QString, word);
    QFETCH(int, distance);
    QFETCH(QString, title);
    QFETCH(QString, error);
    try {
        const CircleFigure figure = CircleFigure::parse(word, distance);
        QCOMPARE(figure.title(), title);
    } catch (const InputError &e) {
        QVERIFY2(!error.isEmpty() && e.message().contains(error), qPrintable(e.message()));
    }
}

void CiclometriaTest::findInOneWheel_data()
{
    QTest::addColumn<CircleFigure>("figure");
    QTest::addColumn<std::vector<int>>("five");
    QTest::addColumn<QString>("found");
    const CircleFigure diametrali = shape(FigureShape::Diametrali), terzina = shape(FigureShape::TerzinaSimmetrica),
                       pentagono = shape(FigureShape::Pentagono), rettangolo = shape(FigureShape::Rettangolo);
    QTest::newRow("diametrali, two") << diametrali << std::vector<int>{12, 80, 57, 3, 35} << "12-57 35-80";
    QTest::newRow("diametrali at the seam") << diametrali << std::vector<int>{90, 2, 45, 89, 1} << "45-90";
    QTest::newRow("diametrali missed by one") << diametrali << std::vector<int>{1, 47, 3, 49, 10} << "";
    QTest::newRow("terzina at the seam") << terzina << std::vector<int>{90, 30, 60, 7, 8} << "30-60-90";
    QTest::newRow("terzina by 89") << terzina << std::vector<int>{89, 29, 59, 1, 2} << "29-59-89";
    QTest::newRow("terzina missed by one") << terzina << std::vector<int>{1, 31, 62, 2, 60} << "";
    QTest::newRow("pentagono") << pentagono << std::vector<int>{73, 1, 19, 37, 55} << "1-19-37-55-73";
    QTest::newRow("pentagono missed by one") << pentagono << std::vector<int>{1, 19, 37, 55, 74} << "";
    QTest::newRow("rettangolo") << rettangolo << std::vector<int>{1, 46, 2, 47, 90} << "1-2-46-47";
    QTest::newRow("rettangolo at the seam") << rettangolo << std::vector<int>{45, 90, 44, 89, 3} << "44-45-89-90";
    QTest::newRow("rettangolo missed by one") << rettangolo << std::vector<int>{1, 46, 2, 49, 3} << "";
    QTest::newRow("distanza 3 across the seam")
        << shape(FigureShape::Distanza, 3) << std::vector<int>{89, 2, 50, 60, 5} << "2-5 89-2";
    QTest::newRow("distanza 1 at the seam")
        << shape(FigureShape::Distanza, 1) << std::vector<int>{90, 1, 2, 50, 52} << "1-2 90-1";
    QTest::newRow("distanza 45") << shape(FigureShape::Distanza, 45) << std::vector<int>{1, 46, 90, 45, 10}
                                 << "1-46 45-90";
    QTest::newRow("distanza 44 is not 46") << shape(FigureShape::Distanza, 44) << std::vector<int>{1, 47, 5, 20, 33}
                                           << "47-1";
    QTest::newRow("esagono needs six") << shape(FigureShape::Esagono) << std::vector<int>{1, 16, 31, 46, 61} << "";
}

void CiclometriaTest::findInOneWheel()
{
    QFETCH(CircleFigure, figure);
    QFETCH(std::vector<int>, five);
    QFETCH(QString, found);
    CircleMarks m;
    for (int n : five)
        m.set(std::size_t(n));
    QCOMPARE(foundText(findFigures(figure, m)), found);
    QCOMPARE(holdsFigure(figure, m), !found.isEmpty());
    QCOMPARE(plainHolds(figure, five), !found.isEmpty());
}

// Ten numbers of two wheels: figures of more than five vertices, and where each vertex was
// drawn (a number both wheels drew has two places).
void CiclometriaTest::findOnTwoWheels()
{
    const History history = test::handBuiltHistory(
        {"2016-01-05 BA 1 10 19 28 37 | CA 82 73 64 55 46 | MI 3 18 33 70 71 | TO 81 48 63 78 80 "
         "| NA 5 15 25 35 45 | PA 55 65 75 85 5"});
    struct Case
    {
        FigureShape shape;
        int first, second;
        QString numbers, places;
    };
    const std::vector<Case> cases{
        {FigureShape::Decagono, 0, 1, "1-10-19-28-37-46-55-64-73-82", "BA1 BA2 BA3 BA4 BA5 CA5 CA4 CA3 CA2 CA1"},
        {FigureShape::Esagono, 4, 8, "3-18-33-48-63-78", "MI1 MI2 MI3 TO2 TO3 TO4"},
        {FigureShape::Ennagono, 5, 6, "5-15-25-35-45-55-65-75-85", "NA1/PA5 NA2 NA3 NA4 NA5 PA1 PA2 PA3 PA4"},
    };
    for (const Case &c : cases) {
        const CircleFigure figure = shape(c.shape);
        const FigureSearch search = searchFiguresOnPair(history, figure, c.first, c.second, {});
        QCOMPARE(search.occurrences.size(), std::size_t(1));
        const FigureOccurrence &o = search.occurrences.front();
        QCOMPARE(foundText({o.found}), c.numbers);
        QStringList places;
        for (const std::vector<DrawnPlace> &where : o.places) {
            QStringList both;
            for (const DrawnPlace &p : where)
                both << wheelCode(p.wheel) + QString::number(p.position);
            places << both.join(QLatin1Char('/'));
        }
        QCOMPARE(places.join(QLatin1Char(' ')), c.places);
        QCOMPARE(search.summaries.front().drawsHolding, 1);
        // One wheel alone never holds a figure of more than five numbers.
        const int one[] = {c.first, c.second};
        QVERIFY(searchFigures(history, figure, one, {}).occurrences.empty());
    }
    // The same two wheels the other way round find the same figure, places led by the first.
    const FigureSearch swapped = searchFiguresOnPair(history, shape(FigureShape::Ennagono), 6, 5, {});
    QCOMPARE(swapped.occurrences.size(), std::size_t(1));
    QCOMPARE(swapped.occurrences.front().places.front().front().wheel, 6);
}

// The counts of sets holding each figure against an enumeration of every set of 4, 5 and
// 6 numbers holding the number 1 (the regular figures of 5 and 6 numbers on the fives
// only): every figure is the same all round the circle, so the sets of k holding one are
// 90 / k times those among the sets with 1.
void CiclometriaTest::setsHoldingAgainstEnumeration()
{
    const std::vector<CircleFigure> figures{shape(FigureShape::Diametrali), shape(FigureShape::TerzinaSimmetrica),
                                            shape(FigureShape::Rettangolo), shape(FigureShape::Pentagono),
                                            shape(FigureShape::Esagono)};
    for (int k : {4, 5, 6}) {
        std::vector<long long> holding(figures.size());
        std::array<long long, 46> atDistance{};
        std::vector<int> set(static_cast<std::size_t>(k));
        set[0] = 1;
        std::vector<int> rest(static_cast<std::size_t>(k - 1));
        std::iota(rest.begin(), rest.end(), 2);
        for (;;) {
            std::copy(rest.begin(), rest.end(), set.begin() + 1);
            std::array<int, 46> count{};
            for (int i = 0; i < k; ++i) {
                for (int j = i + 1; j < k; ++j)
                    ++count[std::size_t(plainDistance(set[std::size_t(i)], set[std::size_t(j)]))];
            }
            for (int d = 1; d <= 45; ++d)
                atDistance[std::size_t(d)] += count[std::size_t(d)] > 0;
            // Diametrali: a pair 45 apart; rettangolo: two of them (never sharing a number).
            holding[0] += count[45] > 0;
            holding[2] += count[45] > 1;
            // Terzina: three numbers each 30 from the others.
            bool terzina = false;
            for (int a = 0; a < k && !terzina; ++a) {
                for (int b = a + 1; b < k; ++b) {
                    for (int c = b + 1; c < k; ++c)
                        terzina = terzina
                                  || (plainDistance(set[std::size_t(a)], set[std::size_t(b)]) == 30
                                      && plainDistance(set[std::size_t(b)], set[std::size_t(c)]) == 30
                                      && plainDistance(set[std::size_t(a)], set[std::size_t(c)]) == 30);
                }
            }
            holding[1] += terzina;
            // The regular figures of 5 and 6: a subset with every gap 90 / n (a plain look at
            // every subset, kept to the fives).
            if (k == 5) {
                for (std::size_t f : {std::size_t(3), std::size_t(4)})
                    holding[f] += plainHolds(figures[f], set);
            }
            int i = k - 2;
            while (i >= 0 && rest[std::size_t(i)] == 90 - (k - 2 - i))
                --i;
            if (i < 0)
                break;
            ++rest[std::size_t(i)];
            for (int j = i + 1; j < k - 1; ++j)
                rest[std::size_t(j)] = rest[std::size_t(j - 1)] + 1;
        }
        for (std::size_t f = 0; f < figures.size(); ++f) {
            if (f < 3 || k == 5)
                QCOMPARE(setsHoldingFigure(figures[f], k) * k, holding[f] * 90);
        }
        for (int d = 1; d <= 45; ++d)
            QCOMPARE(setsHoldingFigure(shape(FigureShape::Distanza, d), k) * k, atDistance[std::size_t(d)] * 90);
    }
}

// Exact fractions counted by hand. One wheel: a terzina and two more numbers, 30 C(87, 2)
// (two terzine need six); two diametral pairs and any fifth number, C(45, 2) 86; no
// diametral pair, C(45, 5) 2^5 of the fives. Two wheels: a decagono is two disjoint fives,
// 9 x C(10, 5) couples; an ennagono with a number on both wheels, 10 x C(9, 5) x 5, or
// with a tenth number, 10 x 81 x C(10, 5).
void CiclometriaTest::chanceOfOneWheel()
{
    const long long fives = 43949268;
    struct Case
    {
        CircleFigure figure;
        int wheels;
        long long favourable, total;
    };
    const std::vector<Case> cases{
        {shape(FigureShape::Diametrali), 1, fives - 1221759LL * 32, fives},
        {shape(FigureShape::Distanza, 45), 1, fives - 1221759LL * 32, fives},
        {shape(FigureShape::TerzinaSimmetrica), 1, 30 * 3741, fives},
        {shape(FigureShape::Rettangolo), 1, 990 * 86, fives},
        {shape(FigureShape::Pentagono), 1, 18, fives},
        {shape(FigureShape::Esagono), 1, 0, fives},
        {shape(FigureShape::Decagono), 2, 9 * 252, fives * fives},
        {shape(FigureShape::Ennagono), 2, 10 * 126 * 5 + 10 * 81 * 252, fives * fives},
    };
    for (const Case &c : cases) {
        const FigureChance chance = figureChance(c.figure, c.wheels);
        // Compared in lowest terms: the cross products of two wheels' totals would overflow.
        if (c.favourable == 0) {
            QVERIFY2(chance.favourable == 0, qPrintable(c.figure.title()));
            continue;
        }
        const long long common = std::gcd(c.favourable, c.total);
        QVERIFY2(chance.favourable == c.favourable / common && chance.total == c.total / common,
                 qPrintable(c.figure.title()));
    }
    QCOMPARE(figureChance(shape(FigureShape::Pentagono), 1).oneIn(), double(fives) / 18);
    QCOMPARE(figureChance(shape(FigureShape::Esagono), 1).oneIn(), 0.0);
}

// Two wheels drawn independently, simulated with a fixed seed: the draws holding each
// figure within four standard deviations of the exact chance.
void CiclometriaTest::chanceOfTwoWheelsAgainstSimulation()
{
    const std::vector<CircleFigure> figures{shape(FigureShape::Diametrali), shape(FigureShape::TerzinaSimmetrica),
                                            shape(FigureShape::Rettangolo), shape(FigureShape::Pentagono),
                                            shape(FigureShape::Distanza, 7), shape(FigureShape::Distanza, 30)};
    std::mt19937_64 random(20161231);
    std::array<int, 90> deck{};
    std::iota(deck.begin(), deck.end(), 1);
    auto five = [&] {
        WheelDraw wheel;
        for (int i = 0; i < 5; ++i) {
            std::uniform_int_distribution<int> pick(i, 89);
            std::swap(deck[std::size_t(i)], deck[std::size_t(pick(random))]);
            wheel.numbers[std::size_t(i)] = std::uint8_t(deck[std::size_t(i)]);
        }
        return wheel;
    };
    const int draws = 300000;
    std::vector<int> holding(figures.size());
    for (int i = 0; i < draws; ++i) {
        const CircleMarks m = marksOf(five(), five());
        for (std::size_t f = 0; f < figures.size(); ++f)
            holding[f] += holdsFigure(figures[f], m);
    }
    for (std::size_t f = 0; f < figures.size(); ++f) {
        const double p = figureChance(figures[f], 2).value();
        const double sd = std::sqrt(draws * p * (1 - p));
        QVERIFY2(std::abs(holding[f] - draws * p) < 4 * sd,
                 qPrintable(QStringLiteral("%1: %2 against %3").arg(figures[f].title()).arg(holding[f]).arg(draws * p)));
    }
}

// The mean and variance of the ambi at distance d in one draw against the whole
// enumeration of the fives holding 1 (the sums over all fives are 18 times those).
void CiclometriaTest::pairsAtDistanceAgainstEnumeration()
{
    std::array<long long, 46> sum{}, squares{};
    long long fives = 0;
    for (int b = 2; b <= 90; ++b) {
        for (int c = b + 1; c <= 90; ++c) {
            for (int d = c + 1; d <= 90; ++d) {
                for (int e = d + 1; e <= 90; ++e) {
                    const int set[] = {1, b, c, d, e};
                    std::array<int, 46> count{};
                    for (int i = 0; i < 5; ++i) {
                        for (int j = i + 1; j < 5; ++j)
                            ++count[std::size_t(plainDistance(set[i], set[j]))];
                    }
                    for (int x = 1; x <= 45; ++x) {
                        sum[std::size_t(x)] += count[std::size_t(x)];
                        squares[std::size_t(x)] += count[std::size_t(x)] * count[std::size_t(x)];
                    }
                    ++fives;
                }
            }
        }
    }
    QCOMPARE(fives * 18, 43949268LL);
    double totalMean = 0;
    for (int x = 1; x <= 45; ++x) {
        const double mean = double(sum[std::size_t(x)]) / double(fives);
        const double variance = double(squares[std::size_t(x)]) / double(fives) - mean * mean;
        const Expectation one = expectedPairsAtDistance(x, 1);
        QVERIFY(std::abs(one.expected - mean) < 1e-12);
        QVERIFY(std::abs(one.sd * one.sd - variance) < 1e-12);
        // 10 pairs a draw, 90 (45) of the 4,005 ambi at distance x.
        QVERIFY(std::abs(one.expected - 10.0 * ambiAtDistance(x) / 4005) < 1e-15);
        const Expectation many = expectedPairsAtDistance(x, 1000);
        QVERIFY(std::abs(many.expected - 1000 * one.expected) < 1e-9);
        QVERIFY(std::abs(many.sd - std::sqrt(1000.0) * one.sd) < 1e-9);
        totalMean += one.expected;
    }
    QVERIFY(std::abs(totalMean - 10) < 1e-12);
}

// A short history: draws in and out of the period, a wheel not drawn, two figures in one draw.
void CiclometriaTest::searchOverHandBuiltHistory()
{
    const History history = test::handBuiltHistory({
        "2015-12-29 BA 10 40 70 1 2 | VE 11 41 71 2 3",
        "2016-01-02 BA 1 2 3 4 46 | VE 5 35 65 20 50",
        "2016-01-05 BA 30 60 90 45 15 | VE 1 2 3 4 5",
        "2016-01-07 BA 7 8 9 10 11",
        "2016-01-09 BA 20 21 22 23 24 | VE 31 61 1 77 78",
    });
    const Period year{QDate(2016, 1, 1), QDate(2016, 12, 31)};
    const int wheels[] = {9, 0};
    const FigureSearch search = searchFigures(history, shape(FigureShape::TerzinaSimmetrica), wheels, year);
    QStringList rows;
    for (const FigureOccurrence &o : search.occurrences) {
        QStringList positions;
        for (const std::vector<DrawnPlace> &where : o.places)
            positions << QString::number(where.front().position);
        rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(o.date.toString(Qt::ISODate), wheelCode(o.wheel), foundText({o.found}), positions.join('-'));
    }
    // Draw order, then the wheels in the order asked; 2015 is outside the period.
    QCOMPARE(rows, QStringList({"2016-01-02 VE 5-35-65 1-2-3", "2016-01-05 BA 30-60-90 1-2-3",
                                "2016-01-09 VE 1-31-61 3-1-2"}));
    QCOMPARE(search.summaries.size(), std::size_t(2));
    QCOMPARE(search.summaries[0].wheel, 9);
    QCOMPARE(search.summaries[0].draws, 3);        // Venezia was not drawn on the 7th
    QCOMPARE(search.summaries[0].drawsHolding, 2);
    QCOMPARE(search.summaries[1].draws, 4);
    QCOMPARE(search.summaries[1].drawsHolding, 1);
    const double p = 112230.0 / 43949268;
    QVERIFY(std::abs(search.summaries[1].fair.expected - 4 * p) < 1e-15);
    QVERIFY(std::abs(search.summaries[1].fair.sd - std::sqrt(4 * p * (1 - p))) < 1e-15);

    // The distance table of one draw: 1 2 3 4 46 gives 1 three times, 2 twice, 3, 42, 43,
    // 44 and 45 once.
    const DistanceTable table = computeDistanceTable(history, 0, {QDate(2016, 1, 2), QDate(2016, 1, 2)});
    QCOMPARE(table.wheelDraws, 1);
    std::map<int, long long> pairs;
    for (const DistanceRow &row : table.rows) {
        if (row.pairs)
            pairs[row.distance] = row.pairs;
    }
    QCOMPARE(pairs, (std::map<int, long long>{{1, 3}, {2, 2}, {3, 1}, {42, 1}, {43, 1}, {44, 1}, {45, 1}}));
    // Tutte counts each wheel drawn: 4 + 3 draws of Bari and Venezia in 2016.
    QCOMPARE(computeDistanceTable(history, kTutte, year).wheelDraws, 7);
}

// The shared official history read as plain text, one wheel a line: the library's counts
// on a history built from it against a plain walk over the lines.
void CiclometriaTest::realHistoryAgainstPlainWalk()
{
    const QString path = QStringLiteral(QUINTAVIO_SHARED_DIR "/data/storico.txt");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        QSKIP("the shared data folder is not beside the project");
    History history;
    std::array<long long, 10> terzineDraws{};
    std::array<long long, 46> bariPairs{};
    long long bariDraws = 0;
    while (!file.atEnd()) {
        const QStringList fields = QString::fromLatin1(file.readLine()).trimmed().split(QLatin1Char('\t'));
        if (fields.size() != 7)
            continue;
        const QDate date = QDate::fromString(fields[0], QStringLiteral("yyyy/MM/dd"));
        const int wheel = wheelFromCode(fields[1]);
        if (!date.isValid() || wheel < 0 || wheel >= wheelCount)
            continue;
        if (history.empty() || history.back().date != date) {
            history.emplace_back();
            history.back().date = date;
            history.back().year = date.year();
            history.back().number = int(history.size());
        }
        std::vector<int> five;
        WheelDraw &own = history.back().wheels[std::size_t(wheel)];
        own.drawn = true;
        for (int i = 0; i < 5; ++i) {
            five.push_back(fields[i + 2].toInt());
            own.numbers[std::size_t(i)] = std::uint8_t(five.back());
        }
        // Plain: any three of the five with every distance 30.
        bool terzina = false;
        for (int a = 0; a < 5; ++a) {
            for (int b = a + 1; b < 5; ++b) {
                for (int c = b + 1; c < 5; ++c)
                    terzina = terzina
                              || (plainDistance(five[a], five[b]) == 30 && plainDistance(five[b], five[c]) == 30
                                  && plainDistance(five[a], five[c]) == 30);
            }
        }
        terzineDraws[std::size_t(wheel)] += terzina;
        if (wheel == 0) {
            ++bariDraws;
            for (int a = 0; a < 5; ++a) {
                for (int b = a + 1; b < 5; ++b)
                    ++bariPairs[std::size_t(plainDistance(five[a], five[b]))];
            }
        }
    }
    QVERIFY(history.size() > 5000);
    const std::array<int, 10> ten{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const FigureSearch search = searchFigures(history, shape(FigureShape::TerzinaSimmetrica), ten, {});
    long long total = 0;
    for (const FigureSummary &s : search.summaries) {
        QCOMPARE(s.drawsHolding, terzineDraws[std::size_t(s.wheel)]);
        total += s.drawsHolding;
    }
    QVERIFY(total > 0);
    const DistanceTable table = computeDistanceTable(history, 0, {});
    QCOMPARE(table.wheelDraws, bariDraws);
    for (const DistanceRow &row : table.rows) {
        QCOMPARE(row.pairs, bariPairs[std::size_t(row.distance)]);
        QVERIFY(std::abs(row.fair.expected - double(bariDraws) * 10 * ambiAtDistance(row.distance) / 4005)
                < 1e-9 * double(bariDraws));
    }
}

void CiclometriaTest::rectangleClosure_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<long long>("value");
    // BA 1 46 7 80 35.
    QTest::newRow("first two diametrali") << "rett(BA1, BA2, BA3)" << 52LL;
    QTest::newRow("diametrali first and last") << "rett(BA1, BA3, BA2)" << 52LL;
    QTest::newRow("diametrali last two") << "rett(BA3, BA1, BA2)" << 52LL;
    QTest::newRow("across the seam") << "rett(BA4, BA5, 50)" << 5LL; // 35 and 80 diametrali
    QTest::newRow("fuori 90 first") << "rett(91, 136, 100)" << 55LL;  // 1, 46, 10
    QTest::newRow("no two diametrali") << "rett(BA1, BA3, BA4)" << 0LL;
    QTest::newRow("a number twice") << "rett(BA1, BA2, BA1)" << 0LL;
    QTest::newRow("nested") << "diam(rett(BA1, BA2, BA3))" << 7LL;
}

void CiclometriaTest::rectangleClosure()
{
    QFETCH(QString, expression);
    QFETCH(long long, value);
    const History draw = test::handBuiltHistory({"2020-01-02 BA 1 46 7 80 35"});
    const Method method = parseMethodFile(
        QStringLiteral("metodo: m\nnumeri: %1\nsorte: estratto\nruote: BA\ncolpi: 1\n").arg(expression).toUtf8());
    QCOMPARE(method.numbers.front().evaluate(draw.front(), 0), value);
}

// The ciclometric methods written in the README, each checked over a small history: the
// cases, their numbers and outcomes.
void CiclometriaTest::readmeMethods()
{
    QFile readme(QStringLiteral(QUINTAVIO_SOURCE_DIR "/README.md"));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype start = text.indexOf(QLatin1String("### Ciclometria"));
    const QString section = text.mid(start, text.indexOf(QLatin1String("\n### "), start + 1) - start);
    QStringList methods;
    for (const QString &block : section.split(QLatin1String("```"))) {
        if (block.contains(QLatin1String("metodo:")))
            methods << block.trimmed();
    }
    QCOMPARE(methods.size(), 3);
    const History history = test::handBuiltHistory({
        "2020-01-02 BA 10 20 30 40 50 | NA 5 15 60 70 80",
        "2020-01-04 BA 1 46 7 8 9 | NA 11 12 13 14 15",
        "2020-01-07 BA 52 3 4 5 6 | NA 10 5 16 17 18",
        "2020-01-09 BA 56 2 3 4 5 | NA 1 2 3 4 6",
    });
    const QStringList expected{
        "2020-01-02 5-10 won@2",  // distances 10 and 10; the ambo 10-5 out on Napoli
        "2020-01-04 52 won@1",    // 1 and 46 diametrali, 7 closes on 52
        "2020-01-04 56 won@2",    // 1 and 46 on Bari, 11 on Napoli: 56
    };
    for (qsizetype i = 0; i < methods.size(); ++i) {
        const MethodCheck check = MethodCheck::run(history, parseMethodFile(methods[i].toUtf8()), {});
        QStringList cases;
        for (const MethodCase &c : check.cases) {
            QStringList numbers;
            for (int n : c.numbers)
                numbers << QString::number(n);
            cases << QStringLiteral("%1 %2 %3")
                         .arg(c.date.toString(Qt::ISODate), numbers.join(QLatin1Char('-')),
                              c.status == CaseStatus::Won ? QStringLiteral("won@%1").arg(c.colpo)
                                                          : QStringLiteral("not won"));
        }
        QCOMPARE(cases, QStringList{expected[i]});
    }
}

QTEST_GUILESS_MAIN(CiclometriaTest)
#include "tst_ciclometria.moc"
