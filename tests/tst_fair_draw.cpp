// What a fair draw predicts, checked against exact fractions written here, against plain
// second computations (an enumeration, a closed form, an inclusion-exclusion sum in whole
// numbers) and against simulated fair draws with a fixed seed, within their error.

#include "stats/DelayChance.h"
#include "stats/FairDraw.h"
#include "stats/IncompleteGamma.h"
#include "stats/LeaderDelay.h"
#include "stats/MeanRun.h"
#include "stats/PeriodCounts.h"
#include "stats/ProfileChance.h"
#include "stats/Uniformity.h"
#include "stats/WinChance.h"

#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <random>

using namespace quintavio;
using namespace quintavio::stats;

namespace {

// Whole numbers wide enough for C(10, 2)^23 in the inclusion-exclusion sum.
__extension__ typedef __int128 Wide;

bool near(double actual, double expected, double relative)
{
    return std::abs(actual - expected) <= relative * std::abs(expected);
}

// One wheel's fair draw: 5 different numbers of `numbers`, by a partial shuffle.
class FairWheel
{
public:
    explicit FairWheel(std::uint64_t seed, int numbers = highestNumber)
        : m_random(seed)
        , m_deck(std::size_t(numbers))
    {
        std::iota(m_deck.begin(), m_deck.end(), 1);
    }

    // The five numbers, in m_deck[0..4].
    const int *draw(int drawn = numbersPerWheel)
    {
        for (int i = 0; i < drawn; ++i) {
            std::uniform_int_distribution<int> pick(i, int(m_deck.size()) - 1);
            std::swap(m_deck[std::size_t(i)], m_deck[std::size_t(pick(m_random))]);
        }
        return m_deck.data();
    }

private:
    std::mt19937_64 m_random;
    std::vector<int> m_deck;
};

// The leader's delay of one simulated history, read backwards from its last draw: each
// number's delay is the count of draws after the last one it came out in.
int simulatedLeader(FairWheel &wheel, int wheelsPerDraw)
{
    std::array<bool, highestNumber + 1> seen{};
    int missing = highestNumber;
    for (int delay = 0;; ++delay) {
        for (int w = 0; w < wheelsPerDraw; ++w) {
            const int *five = wheel.draw();
            for (int i = 0; i < numbersPerWheel; ++i) {
                if (!seen[std::size_t(five[i])]) {
                    seen[std::size_t(five[i])] = true;
                    if (--missing == 0)
                        return delay;
                }
            }
        }
    }
}

} // namespace

class FairDrawTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sorteChance_data();
    void sorteChance();
    void absence_data();
    void absence();
    void frequency_data();
    void frequency();
    void runs_data();
    void runs();
    void tabelloneRows();
    void followers_data();
    void followers();
    void winChance_data();
    void winChance();
    void incompleteGamma_data();
    void incompleteGamma();
    void uniformityOfHandTable_data();
    void uniformityOfHandTable();
    void uniformityOfFairDraws();
    void leaderAgainstInclusionExclusion_data();
    void leaderAgainstInclusionExclusion();
    void leaderAgainstSimulation_data();
    void leaderAgainstSimulation();
    void periodCounts();
    void meanRun_data();
    void meanRun();
    void meanRunAgainstSimulation();
    void delayRowChance_data();
    void delayRowChance();
    void profileChance();
};

void FairDrawTest::sorteChance_data()
{
    QTest::addColumn<int>("sorte");
    QTest::addColumn<double>("numerator");   // p_s = C(5,s) / C(90,s), reduced by hand
    QTest::addColumn<double>("denominator");
    QTest::newRow("estratto") << 1 << 1.0 << 18.0;
    QTest::newRow("ambo") << 2 << 2.0 << 801.0;
    QTest::newRow("terno") << 3 << 1.0 << 11748.0;
    QTest::newRow("quaterna") << 4 << 1.0 << 511038.0;
    QTest::newRow("cinquina") << 5 << 1.0 << 43949268.0;
}

void FairDrawTest::sorteChance()
{
    QFETCH(int, sorte);
    QFETCH(double, numerator);
    QFETCH(double, denominator);
    QVERIFY(near(stats::sorteChance(sorte), numerator / denominator, 1e-15));
    QVERIFY(near(sorteAbsence(sorte), (denominator - numerator) / denominator, 1e-15));
}

void FairDrawTest::absence_data()
{
    QTest::addColumn<int>("sorte");
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("wheels");
    QTest::addColumn<double>("expected");
    // Powers of q written out as fractions.
    QTest::newRow("estratto, 3 draws") << 1 << 3 << 1 << 4913.0 / 5832;
    QTest::newRow("ambo, 2 draws") << 2 << 2 << 1 << 638401.0 / 641601;
    QTest::newRow("estratto on Tutte, 1 draw") << 1 << 1 << 10 << 2015993900449.0 / 3570467226624;
    QTest::newRow("no draws") << 3 << 0 << 1 << 1.0;
    // Far into the tail, against long double powers.
    QTest::newRow("estratto, 257 draws") << 1 << 257 << 1 << double(std::pow(17.0L / 18, 257));
    QTest::newRow("estratto on Tutte, 60 draws") << 1 << 60 << 10 << double(std::pow(17.0L / 18, 600));
    QTest::newRow("ambo, 5000 draws") << 2 << 5000 << 1 << double(std::pow(799.0L / 801, 5000));
}

void FairDrawTest::absence()
{
    QFETCH(int, sorte);
    QFETCH(int, delay);
    QFETCH(int, wheels);
    QFETCH(double, expected);
    QVERIFY2(near(delayChance(sorte, delay, wheels), expected, 1e-12),
             qPrintable(QString::number(delayChance(sorte, delay, wheels), 'g', 17)));
}

void FairDrawTest::frequency_data()
{
    QTest::addColumn<int>("sorte"); // 0: a number in a given position (estratto determinato)
    QTest::addColumn<QList<qlonglong>>("drawsByWheels"); // draws with 0, 1, ... 10 wheels drawn
    QTest::addColumn<double>("expected");
    QTest::addColumn<double>("variance");
    const double tutteOut = 1 - 2015993900449.0 / 3570467226624; // 1 - (17/18)^10
    const double eightOut = 1 - 6975757441.0 / 11019960576;      // 1 - (17/18)^8
    QTest::newRow("180 draws of one wheel") << 1 << QList<qlonglong>{0, 180} << 10.0 << 85.0 / 9;
    QTest::newRow("ambo, 801 draws") << 2 << QList<qlonglong>{0, 801} << 2.0 << 2.0 * 799 / 801;
    QTest::newRow("Tutte, 100 draws of ten")
        << 1 << QList<qlonglong>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100} << 100 * tutteOut
        << 100 * tutteOut * (1 - tutteOut);
    QTest::newRow("Tutte, 40 draws of eight and 60 of ten")
        << 1 << QList<qlonglong>{0, 0, 0, 0, 0, 0, 0, 0, 40, 0, 60} << 40 * eightOut + 60 * tutteOut
        << 40 * eightOut * (1 - eightOut) + 60 * tutteOut * (1 - tutteOut);
    QTest::newRow("draws without the wheel do not count") << 1 << QList<qlonglong>{500, 18} << 1.0 << 17.0 / 18;
    // In a given position 1/90 per wheel draw; on Tutte 1 - (89/90)^10 a draw.
    const double firstOnTen = 1 - 31181719929966183601.0 / 34867844010000000000.0;
    QTest::newRow("first position, 180 draws of one wheel") << 0 << QList<qlonglong>{0, 180} << 2.0 << 2.0 * 89 / 90;
    QTest::newRow("first position, Tutte, 90 draws of ten")
        << 0 << QList<qlonglong>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 90} << 90 * firstOnTen << 90 * firstOnTen * (1 - firstOnTen);
}

void FairDrawTest::frequency()
{
    QFETCH(int, sorte);
    QFETCH(QList<qlonglong>, drawsByWheels);
    QFETCH(double, expected);
    QFETCH(double, variance);
    WheelsPerDraw draws;
    for (int k = 0; k < drawsByWheels.size(); ++k)
        draws.draws[std::size_t(k)] = drawsByWheels[k];
    const Expectation e = sorte > 0 ? expectedFrequency(sorte, draws) : expectedFrequency(ExitChance::inPosition(), draws);
    QVERIFY2(near(e.expected, expected, 1e-13), qPrintable(QString::number(e.expected, 'g', 17)));
    QVERIFY(near(e.sd * e.sd, variance, 1e-12));
    QVERIFY(near(e.z(expected + 3 * std::sqrt(variance)), 3, 1e-12));
    QVERIFY(near(e.z(expected - 2 * std::sqrt(variance)), -2, 1e-12));
}

void FairDrawTest::runs_data()
{
    QTest::addColumn<int>("draws");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("closedOnly");
    for (int length : {1, 3, 7, 12}) {
        QTest::addRow("12 draws, runs of %d or more", length) << 12 << length << false;
        QTest::addRow("12 draws, closed runs of %d or more", length) << 12 << length << true;
    }
    QTest::newRow("longer than the period") << 12 << 13 << false;
}

// Against every pattern of exits in the period, weighted by its chance.
void FairDrawTest::runs()
{
    QFETCH(int, draws);
    QFETCH(int, length);
    QFETCH(bool, closedOnly);
    const long double p = 1.0L / 18;
    long double expected = 0;
    for (unsigned pattern = 0; pattern < (1u << draws); ++pattern) {
        const int exits = __builtin_popcount(pattern);
        const long double chance = std::pow(p, exits) * std::pow(1 - p, draws - exits);
        int runs = 0;
        int run = 0;
        bool openedByExit = false;
        for (int i = 0; i <= draws; ++i) {
            const bool exit = i < draws && (pattern & (1u << i));
            if (i < draws && !exit) {
                ++run;
                continue;
            }
            // A run ends at an exit or at the period's end.
            if (run >= length && (!closedOnly || (openedByExit && i < draws)))
                ++runs;
            run = 0;
            openedByExit = true;
        }
        expected += chance * runs;
    }
    const double actual = expectedRuns(1, length, draws, 1, closedOnly);
    QVERIFY2(expected == 0 ? actual == 0 : near(actual, double(expected), 1e-12),
             qPrintable(QStringLiteral("%1 against %2").arg(actual, 0, 'g', 17).arg(double(expected), 0, 'g', 17)));
}

void FairDrawTest::tabelloneRows()
{
    // The last draw's five numbers stand in row 0; then each row holds 17/18 of the one
    // above; the numbers never out close the table at row `draws`: 90 in all.
    QVERIFY(near(expectedInTabelloneRow(0, 50), 5, 1e-15));
    QVERIFY(near(expectedInTabelloneRow(1, 50), 5 * 17.0 / 18, 1e-15));
    QVERIFY(near(expectedInTabelloneRow(50, 50), 90 * double(std::pow(17.0L / 18, 50)), 1e-12));
    QCOMPARE(expectedInTabelloneRow(51, 50), 0.0);
    double total = 0;
    for (int row = 0; row <= 50; ++row)
        total += expectedInTabelloneRow(row, 50);
    QVERIFY(near(total, 90, 1e-13));
}

void FairDrawTest::followers_data()
{
    QTest::addColumn<qlonglong>("windows");
    QTest::addColumn<int>("within");
    QTest::addColumn<double>("held"); // the chance a window holds the number
    QTest::newRow("next draw") << 180LL << 1 << 1.0 / 18;
    QTest::newRow("next three draws") << 5832LL << 3 << 919.0 / 5832;
}

void FairDrawTest::followers()
{
    QFETCH(qlonglong, windows);
    QFETCH(int, within);
    QFETCH(double, held);
    const Expectation e = expectedFollowers(windows, within);
    QVERIFY(near(e.expected, double(windows) * held, 1e-13));
    QVERIFY(near(e.sd, std::sqrt(double(windows) * held * (1 - held)), 1e-13));

    // The chance of |z| >= z0 by chance alone, against hand counts: 4 trials at 1/2 have
    // mean 2 and sd 1; |x - 2| >= 2 is x = 0 or 4 (2/16), |x - 2| >= 1 all but x = 2.
    QVERIFY(near(chanceOfDeviation(4, 0.5, 2), 2.0 / 16, 1e-13));
    QVERIFY(near(chanceOfDeviation(4, 0.5, 1), 10.0 / 16, 1e-13));
    // A large count is nearly normal: 2 x (1 - Phi(3)) = 0.0027, a little more for the
    // binomial's skew.
    const double deviating = chanceOfDeviation(100000, 1.0 / 18, 3);
    QVERIFY2(deviating > 0.0025 && deviating < 0.0030, qPrintable(QString::number(deviating)));
}

void FairDrawTest::winChance_data()
{
    QTest::addColumn<int>("numbers");
    QTest::addColumn<int>("sorte");
    QTest::addColumn<double>("winning"); // fives that win, of C(90,5) = 43949268
    QTest::newRow("one number, estratto") << 1 << 1 << 2441626.0;
    QTest::newRow("two numbers, ambo") << 2 << 2 << 109736.0;
    QTest::newRow("three numbers, ambo") << 3 << 2 << 321726.0;
    QTest::newRow("ten numbers, estratto") << 10 << 1 << double(43949268 - 24040016);
    QTest::newRow("ten numbers, cinquina") << 10 << 5 << 252.0;
    QTest::newRow("fewer numbers than the sorte") << 2 << 3 << 0.0;
}

void FairDrawTest::winChance()
{
    QFETCH(int, numbers);
    QFETCH(int, sorte);
    QFETCH(double, winning);
    const double p = sorteWinChance(numbers, sorte);
    QVERIFY(near(p, winning / 43949268, 1e-15));
    if (p == 0)
        return;
    // Over the colpi: the first wins at each colpo add up to the chance of any win.
    for (int wheels : {1, 10}) {
        double sum = 0;
        for (int colpo = 1; colpo <= 18; ++colpo)
            sum += firstWinAtColpo(p, wheels, colpo);
        QVERIFY(near(sum, winChanceWithin(p, wheels, 18), 1e-12));
        QVERIFY(near(winChanceWithin(p, wheels, 18), double(1 - std::pow(1 - (long double)p, 18 * wheels)), 1e-12));
    }
    if (numbers == 1)
        QVERIFY(near(winChanceWithin(p, 1, 3), 919.0 / 5832, 1e-14));
}

void FairDrawTest::incompleteGamma_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("x");
    for (double a : {0.5, 1.0, 3.0, 10.5, 44.5}) {
        for (double x : {0.01, 0.5, 3.0, 20.0, 44.0, 45.5, 80.0, 150.0})
            QTest::addRow("a=%g x=%g", a, x) << a << x;
    }
}

// Against the closed forms, in long double: Q(1/2, x) = erfc(sqrt x), Q(1, x) = e^-x, and
// Q(a + 1, x) = Q(a, x) + x^a e^-x / Gamma(a + 1) from there (sums of positive terms).
void FairDrawTest::incompleteGamma()
{
    QFETCH(double, a);
    QFETCH(double, x);
    const long double lx = x;
    long double start = a == std::floor(a) ? 1 : 0.5L;
    long double upper = start == 1 ? std::exp(-lx) : std::erfc(std::sqrt(lx));
    for (long double b = start; b < a; b += 1)
        upper += std::exp(b * std::log(lx) - lx - std::lgamma(b + 1));
    // The lower side where it is the small one, by the series written out.
    long double lower = 0;
    {
        long double term = 1, sum = 1;
        for (int n = 1; n < 100000 && term > sum * 1e-21L; ++n)
            sum += (term *= lx / (a + n));
        lower = std::exp(a * std::log(lx) - lx - std::lgamma((long double)a + 1)) * sum;
    }
    const double q = regularizedGammaQ(a, x);
    const double p = regularizedGammaP(a, x);
    QVERIFY2(near(q, double(upper), 1e-11), qPrintable(QStringLiteral("Q %1 against %2").arg(q, 0, 'g', 17).arg(double(upper), 0, 'g', 17)));
    QVERIFY2(near(p, double(lower), 1e-11), qPrintable(QStringLiteral("P %1 against %2").arg(p, 0, 'g', 17).arg(double(lower), 0, 'g', 17)));
}

void FairDrawTest::uniformityOfHandTable_data()
{
    QTest::addColumn<QList<int>>("counts"); // each count given to 30 numbers in turn
    QTest::addColumn<double>("pearson");
    // 36 draws: 180 numbers out, 2 for each number.
    QTest::newRow("even") << QList<int>{2, 2, 2} << 0.0;
    QTest::newRow("1, 2 and 3") << QList<int>{1, 2, 3} << 30.0; // 30 x 1/2 + 0 + 30 x 1/2
    QTest::newRow("0, 0 and 6") << QList<int>{0, 0, 6} << 360.0; // 60 x 2 + 30 x 8
}

void FairDrawTest::uniformityOfHandTable()
{
    QFETCH(QList<int>, counts);
    QFETCH(double, pearson);
    std::array<long long, highestNumber + 1> timesOut{};
    for (int n = 1; n <= highestNumber; ++n)
        timesOut[std::size_t(n)] = counts[(n - 1) / 30];
    const Uniformity u = uniformity(timesOut);
    QCOMPARE(u.total, 180LL);
    QCOMPARE(u.degrees, 89);
    QVERIFY(near(u.pearson, pearson, 1e-14) || (pearson == 0 && u.pearson == 0));
    QVERIFY(near(u.chiSquare, pearson * 89 / 85, 1e-14) || (pearson == 0 && u.chiSquare == 0));
    if (pearson == 0)
        QCOMPARE(u.pValue, 1.0);
    else
        QVERIFY(near(u.pValue, regularizedGammaQ(44.5, pearson * 89 / 85 / 2), 1e-15));
}

// Fair draws: the corrected statistic averages 89 (the plain sum would average 85) and its
// p-value falls under 0.05 one time in twenty.
void FairDrawTest::uniformityOfFairDraws()
{
    FairWheel wheel(20261216);
    const int histories = 3000;
    double sum = 0, sumSquares = 0;
    int below = 0;
    for (int h = 0; h < histories; ++h) {
        std::array<long long, highestNumber + 1> timesOut{};
        for (int d = 0; d < 360; ++d) {
            const int *five = wheel.draw();
            for (int i = 0; i < numbersPerWheel; ++i)
                ++timesOut[std::size_t(five[i])];
        }
        const Uniformity u = uniformity(timesOut);
        sum += u.chiSquare;
        sumSquares += u.chiSquare * u.chiSquare;
        below += u.pValue < 0.05;
    }
    const double mean = sum / histories;
    const double error = std::sqrt((sumSquares / histories - mean * mean) / histories);
    QVERIFY2(std::abs(mean - 89) < 4 * error, qPrintable(QStringLiteral("mean %1 +- %2").arg(mean).arg(error)));
    QVERIFY2(std::abs(mean * 85 / 89 - 89) > 8 * error, "the plain sum would pass too: the test cannot tell");
    const double fraction = double(below) / histories;
    QVERIFY2(std::abs(fraction - 0.05) < 4 * std::sqrt(0.05 * 0.95 / histories), qPrintable(QString::number(fraction)));
}

void FairDrawTest::leaderAgainstInclusionExclusion_data()
{
    QTest::addColumn<int>("numbers");
    QTest::addColumn<int>("drawn");
    QTest::addColumn<int>("wheels");
    QTest::addColumn<int>("highestDelay");
    QTest::newRow("10 numbers, 2 drawn") << 10 << 2 << 1 << 23;
    QTest::newRow("10 numbers, 2 drawn, 3 wheels") << 10 << 2 << 3 << 7;
    QTest::newRow("12 numbers, 5 drawn") << 12 << 5 << 1 << 13;
}

// P(leader >= d) = P(some number missing from d draws)
//   = sum over j >= 1 of (-1)^(j+1) C(N, j) (C(N - j, k) / C(N, k))^(w d), in whole numbers.
void FairDrawTest::leaderAgainstInclusionExclusion()
{
    QFETCH(int, numbers);
    QFETCH(int, drawn);
    QFETCH(int, wheels);
    QFETCH(int, highestDelay);
    auto choose = [](int n, int k) -> Wide {
        if (k < 0 || k > n)
            return 0;
        Wide r = 1;
        for (int i = 1; i <= k; ++i)
            r = r * (n - k + i) / i;
        return r;
    };
    auto power = [](Wide base, int exponent) {
        Wide r = 1;
        while (exponent-- > 0)
            r *= base;
        return r;
    };
    const LeaderDelay leader(wheels, numbers, drawn);
    long double mean = 0;
    for (int j = 1; j <= numbers; ++j) {
        // The sum over d >= 1 of r^d, r = (C(N - j, k) / C(N, k))^w.
        const long double r = std::pow((long double)choose(numbers - j, drawn) / (long double)choose(numbers, drawn), wheels);
        mean += (j % 2 ? 1 : -1) * (long double)choose(numbers, j) * r / (1 - r);
    }
    QVERIFY2(near(leader.mean(), double(mean), 1e-12), qPrintable(QStringLiteral("%1 against %2").arg(leader.mean()).arg(double(mean))));
    for (int d = 1; d <= highestDelay; ++d) {
        Wide missing = 0;
        for (int j = 1; j <= numbers; ++j)
            missing += (j % 2 ? 1 : -1) * choose(numbers, j) * power(choose(numbers - j, drawn), wheels * d);
        const Wide all = power(choose(numbers, drawn), wheels * d);
        const double exact = double((long double)missing / (long double)all);
        QVERIFY2(near(leader.atLeast(d), exact, 1e-12),
                 qPrintable(QStringLiteral("d=%1: %2 against %3").arg(d).arg(leader.atLeast(d), 0, 'g', 17).arg(exact, 0, 'g', 17)));
    }
    // Past the table the tail goes on geometrically.
    QVERIFY(leader.atLeast(100000) >= 0 && leader.atLeast(100000) < 1e-30);
    QCOMPARE(leader.atLeast(0), 1.0);
}

void FairDrawTest::leaderAgainstSimulation_data()
{
    QTest::addColumn<int>("wheels");
    QTest::addColumn<int>("histories");
    QTest::newRow("one wheel") << 1 << 20000;
    QTest::newRow("Tutte") << 10 << 10000;
}

void FairDrawTest::leaderAgainstSimulation()
{
    QFETCH(int, wheels);
    QFETCH(int, histories);
    const LeaderDelay leader(wheels);
    FairWheel wheel(1871u + unsigned(wheels));
    std::vector<int> leaders;
    double sum = 0, sumSquares = 0;
    for (int h = 0; h < histories; ++h) {
        const int d = simulatedLeader(wheel, wheels);
        leaders.push_back(d);
        sum += d;
        sumSquares += double(d) * d;
    }
    const double mean = sum / histories;
    const double error = std::sqrt((sumSquares / histories - mean * mean) / histories);
    QVERIFY2(std::abs(mean - leader.mean()) < 4 * error,
             qPrintable(QStringLiteral("simulated %1 +- %2, exact %3").arg(mean).arg(error).arg(leader.mean())));
    for (double fraction : {0.1, 0.5, 0.9, 0.99}) {
        const int d = leader.quantile(fraction);
        QVERIFY(leader.atMost(d) >= fraction && leader.atMost(d - 1) < fraction);
        const double exact = leader.atMost(d);
        const double simulated = double(std::count_if(leaders.begin(), leaders.end(), [d](int l) { return l <= d; })) / histories;
        QVERIFY2(std::abs(simulated - exact) < 4 * std::sqrt(exact * (1 - exact) / histories) + 1e-9,
                 qPrintable(QStringLiteral("P(leader <= %1): simulated %2, exact %3").arg(d).arg(simulated).arg(exact)));
    }
}

void FairDrawTest::periodCounts()
{
    History history(3);
    for (int i = 0; i < 3; ++i) {
        history[std::size_t(i)].date = QDate(1939, 6, 1).addDays(i * 20);
        for (int w = 0; w < wheelCount; ++w) {
            // Cagliari (1) and Genova (3) join with the third draw.
            WheelDraw &own = history[std::size_t(i)].wheels[std::size_t(w)];
            own.drawn = i == 2 || (w != 1 && w != 3);
            own.numbers = {std::uint8_t(w + 1), 20, 30, 40, 50};
        }
    }
    const PeriodCounts tutte = countPeriod(history, kTutte, {});
    QCOMPARE(tutte.draws.draws[8], 2LL);
    QCOMPARE(tutte.draws.draws[10], 1LL);
    QCOMPARE(tutte.draws.wheelDraws(), 26LL);
    QCOMPARE(tutte.timesOut[20], 26LL);
    QCOMPARE(tutte.timesOut[2], 1LL); // Cagliari's own first number, in the third draw only
    const PeriodCounts genova = countPeriod(history, 3, {});
    QCOMPARE(genova.draws.drawCount(), 1LL);
    QCOMPARE(genova.timesOut[4], 1LL);
    const PeriodCounts bari = countPeriod(history, 0, {QDate(1939, 6, 2), {}});
    QCOMPARE(bari.draws.draws[1], 2LL);
}

void FairDrawTest::meanRun_data()
{
    QTest::addColumn<int>("sorte");
    QTest::addColumn<int>("wheels");
    QTest::addColumn<double>("expected");
    // Q / (1 - Q) with Q = 1 - p_s on one wheel: 85/90 gives 17, 3995/4005 gives 399.5,
    // 117470/117480 gives 11747.
    QTest::newRow("a number on one wheel") << 1 << 1 << 17.0;
    QTest::newRow("an ambo on one wheel") << 2 << 1 << 399.5;
    QTest::newRow("a terno on one wheel") << 3 << 1 << 11747.0;
    // On Tutte Q = (17/18)^10: 17^10 / (18^10 - 17^10), in whole numbers.
    QTest::newRow("a number on the ten") << 1 << 10 << 2015993900449.0 / (3570467226624.0 - 2015993900449.0);
}

// Against the exact fractions.
void FairDrawTest::meanRun()
{
    QFETCH(int, sorte);
    QFETCH(int, wheels);
    QFETCH(double, expected);
    QVERIFY2(near(fairMeanRun(sorte, wheels), expected, 1e-12),
             qPrintable(QStringLiteral("%1 against %2").arg(fairMeanRun(sorte, wheels), 0, 'g', 17).arg(expected, 0, 'g', 17)));
}

// The closed runs of number 1 on a simulated wheel: their mean within four standard errors
// of the fair mean run (the geometric distribution's sd is sqrt(Q) / (1 - Q)).
void FairDrawTest::meanRunAgainstSimulation()
{
    FairWheel wheel(20240611);
    long long total = 0;
    int runs = 0;
    int run = 0;
    for (int d = 0; d < 400000; ++d) {
        const int *five = wheel.draw();
        if (std::find(five, five + numbersPerWheel, 1) == five + numbersPerWheel) {
            ++run;
            continue;
        }
        total += run;
        ++runs;
        run = 0;
    }
    const double mean = double(total) / runs;
    const double q = 17.0 / 18;
    const double standardError = std::sqrt(q) / (1 - q) / std::sqrt(double(runs));
    QVERIFY2(std::abs(mean - fairMeanRun(1, 1)) < 4 * standardError,
             qPrintable(QStringLiteral("%1 over %2 runs").arg(mean).arg(runs)));
// A row of the delays beside a fair draw, against the closed forms written out: a number
// has p = 1/18 in a draw of one wheel (1/90 in a given position), an ambo 10/4005.
void FairDrawTest::delayRowChance_data()
{
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<int>("wheel");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("timesOut");
    QTest::addColumn<double>("delayChance");
    QTest::addColumn<double>("expected");
    QTest::addColumn<int>("observed");
    // 180 draws of Bari, 100 draws of the ten (1000 wheel draws) on Tutte; the row's
    // delay is 12, frequency 9, times out 31.
    QTest::newRow("a number on one wheel") << QList<int>{53} << 0 << 0 << false << std::pow(17.0 / 18, 12) << 10.0 << 9;
    QTest::newRow("estratto determinato") << QList<int>{53} << 0 << 2 << false << std::pow(89.0 / 90, 12) << 2.0 << 9;
    QTest::newRow("an ambo on Tutte, times out") << QList<int>{25, 90} << int(kTutte) << 0 << true
                                                 << std::pow(1 - 10.0 / 4005, 120) << 1000 * 10.0 / 4005 << 31;
    QTest::newRow("an ambo on Tutte, frequency") << QList<int>{25, 90} << int(kTutte) << 0 << false
                                                 << std::pow(1 - 10.0 / 4005, 120)
                                                 << 100 * (1 - std::pow(1 - 10.0 / 4005, 10)) << 9;
}

void FairDrawTest::delayRowChance()
{
    QFETCH(QList<int>, numbers);
    QFETCH(int, wheel);
    QFETCH(int, position);
    QFETCH(bool, timesOut);
    QFETCH(double, delayChance);
    QFETCH(double, expected);
    QFETCH(int, observed);
    DelayFigures row;
    row.combination = Combination::of(std::vector<int>(numbers.begin(), numbers.end()));
    row.delay = 12;
    row.frequency = 9;
    row.timesOut = 31;
    PeriodCounts counts;
    counts.draws = wheel == kTutte ? WheelsPerDraw::uniform(100, wheelCount) : WheelsPerDraw::uniform(180, 1);
    DelayCounting counting;
    counting.position = position;
    const DelayRowChance chance = stats::delayRowChance(row, wheel, counts, counting, timesOut);
    QVERIFY2(near(chance.delayChance, delayChance, 1e-12), qPrintable(QString::number(chance.delayChance)));
    QVERIFY2(near(chance.expectation.expected, expected, 1e-12), qPrintable(QString::number(chance.expectation.expected)));
    QCOMPARE(chance.observed, observed);
}

// A number's profile on Tutte over 90 draws of the ten, 18 of them in January.
void FairDrawTest::profileChance()
{
    CombinationProfile profile;
    profile.wheel = kTutte;
    profile.combination = Combination::of({53});
    profile.wheelsDrawn = WheelsPerDraw::uniform(90, wheelCount);
    profile.wheelsDrawnByMonth[0] = WheelsPerDraw::uniform(18, wheelCount);
    const ProfileChance fair(profile);
    QVERIFY(near(fair.frequency.expected, 90 * (1 - std::pow(17.0 / 18, 10)), 1e-12));
    QVERIFY(near(fair.timesOut.expected, 900.0 / 18, 1e-12));
    QVERIFY(near(fair.inPosition.expected, 90 * (1 - std::pow(89.0 / 90, 10)), 1e-12));
    QVERIFY(near(fair.byMonth[0].expected, 18 * (1 - std::pow(17.0 / 18, 10)), 1e-12));
    QCOMPARE(fair.byMonth[1].expected, 0.0);
    QVERIFY(near(fair.delayChance(3), std::pow(17.0 / 18, 30), 1e-12));
    QVERIFY(near(fair.positionalDelayChance(3), std::pow(89.0 / 90, 30), 1e-12));
}

QTEST_APPLESS_MAIN(FairDrawTest)
#include "tst_fair_draw.moc"
