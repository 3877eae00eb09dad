// Systems and prizes: constructions and counts against their formulas, the proof against
// systems with a block taken away, the chances against a plain count over every draw of
// five of the 90, and the prizes against published wins.

#include "common/InputError.h"
#include "stats/Combination.h"
#include "stats/CoveringSearch.h"
#include "stats/DiaryLedger.h"
#include "stats/LottoSystem.h"
#include "stats/PrizeTable.h"
#include "stats/SteinerSystems.h"
#include "stats/SystemProof.h"

#include <QTest>

#include <bit>
#include <cstdint>
#include <map>
#include <set>

using namespace quintavio;
using namespace quintavio::stats;

namespace {

std::vector<int> range(int first, int last)
{
    std::vector<int> numbers;
    for (int n = first; n <= last; ++n)
        numbers.push_back(n);
    return numbers;
}

// How many blocks hold each ambo, counted plainly.
std::map<std::pair<int, int>, int> pairCounts(const LottoSystem &system)
{
    std::map<std::pair<int, int>, int> counts;
    for (const std::vector<int> &block : system.blocks) {
        for (std::size_t i = 0; i < block.size(); ++i) {
            for (std::size_t j = i + 1; j < block.size(); ++j)
                ++counts[{block[i], block[j]}];
        }
    }
    return counts;
}

std::uint64_t maskOf(const std::vector<int> &numbers)
{
    std::uint64_t mask = 0;
    for (int n : numbers)
        mask |= std::uint64_t(1) << n;
    return mask;
}

} // namespace

class LottoSystemsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void steinerSystems_data();
    void steinerSystems();
    void integralCounts_data();
    void integralCounts();
    void blockTakenAway();
    void chancesAgainstEveryDraw();
    void expectedReturn();
    void lowerBounds_data();
    void lowerBounds();
    void reducedSearch_data();
    void reducedSearch();
    void publishedWins_data();
    void publishedWins();
    void prizeDates();
    void refusedSystems_data();
    void refusedSystems();
    void fairDiary();
};

void LottoSystemsTest::steinerSystems_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("blockSize");
    QTest::newRow("Fano: 7 in terzine") << 1 << 7 << 3;
    QTest::newRow("order 3: 13 in quartine") << 20 << 13 << 4;
    QTest::newRow("order 4: 21 in cinquine") << 1 << 21 << 5;
    QTest::newRow("affine order 5: 25 in cinquine") << 66 << 25 << 5;
    QTest::newRow("order 5: 31 in sestine") << 40 << 31 << 6;
}

void LottoSystemsTest::steinerSystems()
{
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(int, blockSize);
    const std::optional<LottoSystem> system = steinerSystem(range(first, first + count - 1), blockSize);
    QVERIFY(system.has_value());
    QCOMPARE(int(system->blocks.size()), count * (count - 1) / (blockSize * (blockSize - 1)));
    // Every ambo of the numbers exactly once.
    const std::map<std::pair<int, int>, int> pairs = pairCounts(*system);
    QCOMPARE(int(pairs.size()), count * (count - 1) / 2);
    for (const auto &[pair, times] : pairs)
        QVERIFY2(times == 1, qPrintable(QStringLiteral("%1-%2 in %3 blocks").arg(pair.first).arg(pair.second).arg(times)));
    for (const std::vector<int> &block : system->blocks) {
        QCOMPARE(int(block.size()), blockSize);
        QVERIFY(std::is_sorted(block.begin(), block.end()));
    }
    const SystemProof proof = proveSystem(*system, 2, 2);
    QVERIFY(proof.proved());
    QCOMPARE(proof.sets, binomial(count, 2));
    QCOMPARE(systemLowerBound(count, blockSize, 2, 2).blocks, (long long)system->blocks.size());
    // The search hands over the construction.
    const ReducedSystem reduced = findReducedSystem(range(first, first + count - 1), blockSize, 2, 2, {});
    QCOMPARE(reduced.method, ReductionMethod::Steiner);
    QVERIFY(reduced.optimal);
}

void LottoSystemsTest::integralCounts_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("blockSize");
    QTest::newRow("10 in terzine") << 10 << 3;
    QTest::newRow("8 in cinquine") << 8 << 5;
    QTest::newRow("12 in decine") << 12 << 10;
    QTest::newRow("90 in ambi") << 90 << 2;
    QTest::newRow("3 in terzine") << 3 << 3;
}

void LottoSystemsTest::integralCounts()
{
    QFETCH(int, count);
    QFETCH(int, blockSize);
    const LottoSystem system = integralSystem(range(91 - count, 90), blockSize);
    QCOMPARE((long long)system.blocks.size(), binomial(count, blockSize));
    std::set<std::vector<int>> distinct(system.blocks.begin(), system.blocks.end());
    QCOMPARE(distinct.size(), system.blocks.size());
    QVERIFY(std::is_sorted(system.blocks.begin(), system.blocks.end()));
    // The integral development guarantees the block itself when K of the numbers come out.
    const int out = std::min(blockSize, 5);
    QVERIFY(proveSystem(system, out, out).proved());
}

void LottoSystemsTest::blockTakenAway()
{
    // The Fano plane without the block 2-3-5 (its 2nd block): the three ambi of that block are
    // met nowhere, the first of them 2-3.
    LottoSystem fano = *steinerSystem(range(1, 7), 3);
    const std::vector<int> removed = fano.blocks[1];
    fano.blocks.erase(fano.blocks.begin() + 1);
    const SystemProof pairs = proveSystem(fano, 2, 2);
    QVERIFY(!pairs.proved());
    QCOMPARE(pairs.sets, 21);
    QCOMPARE(pairs.met, 18);
    QCOMPARE(pairs.firstUnmet, (std::vector<int>{removed[0], removed[1]}));
    // Yet with three numbers out an ambo is still in some block: any three points of the
    // Fano plane not on the removed line hold a pair of another line.
    const SystemProof threeOut = proveSystem(fano, 2, 3);
    QCOMPARE(threeOut.sets, 35);
    QCOMPARE(threeOut.met, 34);
    QCOMPARE(threeOut.firstUnmet, removed);

    // An integral terzine system of 6 numbers without 11-14-15: that terno alone is lost;
    // with four out a terno is still guaranteed, each quartina holding three other terni.
    LottoSystem integral = integralSystem({10, 11, 12, 13, 14, 15}, 3);
    integral.blocks.erase(std::find(integral.blocks.begin(), integral.blocks.end(), std::vector<int>{11, 14, 15}));
    const SystemProof terni = proveSystem(integral, 3, 3);
    QCOMPARE(terni.met, 19);
    QCOMPARE(terni.firstUnmet, (std::vector<int>{11, 14, 15}));
    QVERIFY(proveSystem(integral, 3, 4).proved());
}

void LottoSystemsTest::chancesAgainstEveryDraw()
{
    // Three small systems, counted over every one of the C(90, 5) draws: the most numbers
    // of one block among the five drawn.
    const LottoSystem fano = *steinerSystem({3, 8, 21, 30, 44, 59, 60}, 3);
    const LottoSystem pair = readSystem(QStringLiteral("1-2-3-4-5\n5-6-7-8-9\n"), {}, 5);
    const LottoSystem ambi = integralSystem({10, 20, 30, 40}, 2);
    const std::vector<const LottoSystem *> systems{&fano, &pair, &ambi};
    std::vector<std::vector<std::uint64_t>> masks;
    for (const LottoSystem *system : systems) {
        std::vector<std::uint64_t> blockMasks;
        for (const std::vector<int> &block : system->blocks)
            blockMasks.push_back(maskOf(block));
        masks.push_back(blockMasks);
    }
    std::vector<std::array<long long, 6>> won(systems.size(), std::array<long long, 6>{});
    auto bit = [](int n) { return n < 64 ? std::uint64_t(1) << n : 0; };
    for (int a = 1; a <= 86; ++a)
        for (int b = a + 1; b <= 87; ++b)
            for (int c = b + 1; c <= 88; ++c)
                for (int d = c + 1; d <= 89; ++d)
                    for (int e = d + 1; e <= 90; ++e) {
                        const std::uint64_t draw = bit(a) | bit(b) | bit(c) | bit(d) | bit(e);
                        for (std::size_t s = 0; s < systems.size(); ++s) {
                            int most = 0;
                            for (std::uint64_t block : masks[s])
                                most = std::max(most, std::popcount(block & draw));
                            for (int sorte = 1; sorte <= most; ++sorte)
                                ++won[s][std::size_t(sorte)];
                        }
                    }
    for (std::size_t s = 0; s < systems.size(); ++s) {
        const std::vector<SystemSorteChance> chances = systemSorteChances(*systems[s]);
        QCOMPARE(int(chances.size()), std::min(systems[s]->blockSize, 5));
        for (const SystemSorteChance &chance : chances)
            QCOMPARE(chance.draws, won[s][std::size_t(chance.sorte)]);
    }
    // A single ambo played wins in the C(88, 3) draws that hold both its numbers.
    const LottoSystem single = readSystem(QStringLiteral("7-8"), {7, 8, 9}, 2);
    QCOMPARE(systemSorteChances(single)[1].draws, binomial(88, 3));
}

void LottoSystemsTest::expectedReturn()
{
    // The mean win of one cinquina played for each sorte, summed over how many of its
    // numbers a fair draw holds: the same as the closed form, whatever the block's size.
    const PrizeRates &rates = prizeRatesFor(QDate(2024, 5, 4));
    for (int k : {5, 8}) {
        for (int sorte = 1; sorte <= 5; ++sorte) {
            double mean = 0;
            for (int m = sorte; m <= 5; ++m) {
                const double drawn = double(binomial(k, m)) * double(binomial(90 - k, 5 - m)) / double(binomial(90, 5));
                mean += drawn * double(rates.multiplier(sorte)) / 100 * double(binomial(m, sorte)) / double(binomial(k, sorte));
            }
            QVERIFY2(std::abs(mean - expectedReturnPerEuro(rates, sorte)) < 1e-12, qPrintable(QString::number(mean)));
        }
    }
    QVERIFY(std::abs(expectedReturnPerEuro(rates, 2) - 250.0 * 10 / 4005) < 1e-12);
}

void LottoSystemsTest::lowerBounds_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("blockSize");
    QTest::addColumn<int>("guarantee");
    QTest::addColumn<int>("ifOut");
    QTest::addColumn<long long>("blocks");
    QTest::addColumn<QString>("method");
    // ceil(10/3 ceil(9/2)) = ceil(50/3) = 17
    QTest::newRow("10 in terzine, ambo") << 10 << 3 << 2 << 2 << 17LL << "Schönheim";
    // ceil(10/5 ceil(9/4)) = 6
    QTest::newRow("10 in cinquine, ambo") << 10 << 5 << 2 << 2 << 6LL << "Schönheim";
    // ceil(30/5 ceil(29/4)) = 48
    QTest::newRow("30 in cinquine, ambo") << 30 << 5 << 2 << 2 << 48LL << "Schönheim";
    // ceil(12/4 ceil(11/3 ceil(10/2))) = ceil(3 x ceil(55/3)) = 57
    QTest::newRow("12 in quartine, terno") << 12 << 4 << 3 << 3 << 57LL << "Schönheim";
    // M = C(5,2) C(5,1) + C(5,3) = 60 of C(10,3) = 120
    QTest::newRow("10 in cinquine, ambo if three out") << 10 << 5 << 2 << 3 << 2LL << "counting";
}

void LottoSystemsTest::lowerBounds()
{
    QFETCH(int, count);
    QFETCH(int, blockSize);
    QFETCH(int, guarantee);
    QFETCH(int, ifOut);
    QFETCH(long long, blocks);
    QFETCH(QString, method);
    const SystemLowerBound bound = systemLowerBound(count, blockSize, guarantee, ifOut);
    QCOMPARE(bound.blocks, blocks);
    QCOMPARE(bound.method, method);
}

void LottoSystemsTest::reducedSearch_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("blockSize");
    QTest::addColumn<int>("guarantee");
    QTest::addColumn<int>("ifOut");
    QTest::newRow("10 in terzine, ambo") << 10 << 3 << 2 << 2;
    QTest::newRow("16 in cinquine, ambo") << 16 << 5 << 2 << 2;
    QTest::newRow("12 in cinquine, ambo if three out") << 12 << 5 << 2 << 3;
    QTest::newRow("11 in quartine, terno") << 11 << 4 << 3 << 3;
    QTest::newRow("20 in cinquine, ambo if five out") << 20 << 5 << 2 << 5;
    QTest::newRow("9 in quartine, quaterna: the integral") << 9 << 4 << 4 << 4;
}

void LottoSystemsTest::reducedSearch()
{
    QFETCH(int, count);
    QFETCH(int, blockSize);
    QFETCH(int, guarantee);
    QFETCH(int, ifOut);
    int reports = 0;
    CoveringSearchOptions options;
    options.limit = std::chrono::milliseconds(300);
    options.progress = [&](const CoveringProgress &) { ++reports; };
    const ReducedSystem reduced = findReducedSystem(range(31, 30 + count), blockSize, guarantee, ifOut, options);
    const SystemProof proof = proveSystem(reduced.system, guarantee, ifOut);
    QVERIFY2(proof.proved(), qPrintable(LottoSystem::blockText(proof.firstUnmet)));
    QVERIFY((long long)reduced.system.blocks.size() >= systemLowerBound(count, blockSize, guarantee, ifOut).blocks);
    // Cheaper than the integral development, unless it is the integral one.
    if (reduced.method == ReductionMethod::Integral)
        QCOMPARE((long long)reduced.system.blocks.size(), binomial(count, blockSize));
    else
        QVERIFY((long long)reduced.system.blocks.size() < binomial(count, blockSize));
    for (const std::vector<int> &block : reduced.system.blocks) {
        QCOMPARE(int(block.size()), blockSize);
        QVERIFY(std::is_sorted(block.begin(), block.end()) && block.front() >= 31 && block.back() <= 30 + count);
    }
    if (reduced.method == ReductionMethod::Search)
        QVERIFY(reports > 0);
}

void LottoSystemsTest::publishedWins_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("sorte");
    QTest::addColumn<int>("numbers");
    QTest::addColumn<int>("wheels");
    QTest::addColumn<int>("out");
    QTest::addColumn<qint64>("gross");
    QTest::addColumn<qint64>("net");
    // A quaterna of 4 numbers on one wheel, 1 EUR on each of ambo, terno and quaterna, all
    // four out: six ambi of 250 / 6, four terni of 4,500 / 4 and the quaterna.
    const QDate after2017(2023, 3, 11);
    QTest::newRow("quaterna of 4: the ambi") << after2017 << 2 << 4 << 1 << 6 << qint64(25000) << qint64(23000);
    QTest::newRow("quaterna of 4: the terni") << after2017 << 3 << 4 << 1 << 4 << qint64(450000) << qint64(414000);
    QTest::newRow("quaterna of 4: the quaterna") << after2017 << 4 << 4 << 1 << 1 << qint64(12000000) << qint64(11040000);
    // The ambo secco of 1 EUR on one wheel: 250 less 8 % = 230; at 6 % before October 2017.
    QTest::newRow("ambo on one wheel") << after2017 << 2 << 2 << 1 << 1 << qint64(25000) << qint64(23000);
    QTest::newRow("ambo on one wheel, 2016") << QDate(2016, 6, 4) << 2 << 2 << 1 << 1 << qint64(25000) << qint64(23500);
    // On Tutte the prize is the wheel's divided by ten.
    QTest::newRow("ambo on Tutte") << after2017 << 2 << 2 << 10 << 1 << qint64(2500) << qint64(2300);
    // Five numbers, a quaterna out: 120,000 / 5 = 24,000, and its six ambi at 250 / 10.
    QTest::newRow("five numbers: the quaterna") << after2017 << 4 << 5 << 1 << 1 << qint64(2400000) << qint64(2208000);
    QTest::newRow("five numbers: six ambi") << after2017 << 2 << 5 << 1 << 6 << qint64(15000) << qint64(13800);
}

void LottoSystemsTest::publishedWins()
{
    QFETCH(QDate, date);
    QFETCH(int, sorte);
    QFETCH(int, numbers);
    QFETCH(int, wheels);
    QFETCH(int, out);
    QFETCH(qint64, gross);
    QFETCH(qint64, net);
    const PrizeRates &rates = prizeRatesFor(date);
    const long long won = grossWinCents(rates, sorte, 100, numbers, wheels, out);
    QCOMPARE(qint64(won), gross);
    QCOMPARE(qint64(won - withholdingCents(rates, won)), net);
}

void LottoSystemsTest::prizeDates()
{
    // Rows follow each other without a gap or an overlap.
    const std::vector<PrizeRates> &table = prizeTable();
    for (std::size_t i = 1; i < table.size(); ++i)
        QCOMPARE(table[i].from, table[i - 1].until.addDays(1));
    QVERIFY(!table.back().until.isValid());
    QCOMPARE(prizeRatesFor(QDate(2017, 9, 30)).withholdingBasisPoints, 600);
    QCOMPARE(prizeRatesFor(QDate(2017, 10, 1)).withholdingBasisPoints, 800);
    QCOMPARE(prizeRatesFor(QDate(2005, 1, 1)).withholdingBasisPoints, 600);
    QVERIFY(prizeRatesOn(QDate(2004, 12, 31)) == nullptr);
    try {
        prizeRatesFor(QDate(1997, 5, 3));
        QFAIL("a date before the table was given prizes");
    } catch (const InputError &error) {
        QVERIFY2(error.message().contains(QLatin1String("1997-05-03")) && error.message().contains(QLatin1String("2005-01-01")),
                 qPrintable(error.message()));
    }
    // Half a cent up: 6 % of 0.25 is 1.5 cents.
    QCOMPARE(withholdingCents(prizeRatesFor(QDate(2010, 1, 2)), 25), 2);
}

void LottoSystemsTest::refusedSystems_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("message");
    QTest::newRow("repeated number") << "numbers 1,2,2,4 3" << "the number 2 is given twice";
    QTest::newRow("number beyond 90") << "numbers 1,2,91 2" << "\"91\", not a number from 1 to 90";
    QTest::newRow("K above the numbers") << "numbers 1,2,3 4" << "blocks of 4 from 3 numbers";
    QTest::newRow("K of 11") << "numbers 1,2,3,4,5,6,7,8,9,10,11,12 11" << "blocks of 11";
    QTest::newRow("two numbers") << "numbers 1,2 2" << "2 numbers given";
    QTest::newRow("T above K") << "guarantee 10 3 4 4" << "a guarantee of 4 in blocks of 3";
    QTest::newRow("P below T") << "guarantee 10 5 3 2" << "--if 2 with a guarantee of 3";
    QTest::newRow("P above 5") << "guarantee 10 5 2 6" << "--if 6";
    QTest::newRow("block of the wrong size") << "file 1-2-3\n4-5" << "line 2: \"4-5\" holds 2 numbers, not 3";
    QTest::newRow("number outside the system") << "file 1-2-3\n1-2-9" << "line 2: the number 9 is not one of";
    QTest::newRow("number twice in a block") << "file 1-2-2" << "line 1: the number 2 is twice";
    QTest::newRow("integral too large") << "integral 60 10" << "at most 1000000 are developed";
}

void LottoSystemsTest::refusedSystems()
{
    QFETCH(QString, what);
    QFETCH(QString, message);
    const QStringList words = what.split(QLatin1Char(' '));
    try {
        if (words[0] == QLatin1String("numbers")) {
            refuseBadSystemNumbers(Combination::parseNumbers(words[1]), words[2].toInt());
        } else if (words[0] == QLatin1String("guarantee")) {
            refuseBadGuarantee(words[1].toInt(), words[2].toInt(), words[3].toInt(), words[4].toInt());
        } else if (words[0] == QLatin1String("file")) {
            readSystem(what.mid(5), {1, 2, 3, 4, 5, 6}, 3);
        } else {
            integralSystem(range(1, words[1].toInt()), words[2].toInt());
        }
        QFAIL("accepted");
    } catch (const InputError &error) {
        QVERIFY2(error.message().contains(message), qPrintable(error.message()));
    }
}

void LottoSystemsTest::fairDiary()
{
    const PrizeRates &rates = prizeRatesFor(QDate(2016, 1, 9));
    // One colpo of three numbers for the ambo, 1 EUR on Bari: wins of 0, 83.33 (one ambo) and
    // 250.00 (a terno out: three ambi), with the hypergeometric chances.
    const DiaryPlay ambo{3, 1, 2, 100, 1, &rates};
    const std::vector<std::pair<long long, double>> one = colpoWinDistribution(ambo);
    QCOMPARE(int(one.size()), 3);
    const double draws = double(binomial(90, 5));
    QCOMPARE(one[1].first, 8333LL);
    QVERIFY(std::abs(one[1].second - 3.0 * double(binomial(87, 3)) / draws) < 1e-15);
    QCOMPARE(one[2].first, 25000LL);
    QVERIFY(std::abs(one[2].second - double(binomial(87, 2)) / draws) < 1e-15);
    // Over one colpo the mean is the expected return, up to the rounding of the cent.
    QVERIFY(std::abs(fairMeanWinCents(ambo) - 100 * expectedReturnPerEuro(rates, 2)) < 0.01);

    // Tutte: ten wheels, each an ambo of 250 / 10; the wins add up over the wheels.
    const DiaryPlay tutte{2, 10, 2, 100, 1, &rates};
    const std::vector<std::pair<long long, double>> ten = colpoWinDistribution(tutte);
    double total = 0;
    for (const auto &[cents, p] : ten)
        total += p;
    QVERIFY(std::abs(total - 1) < 1e-12);
    QCOMPARE(ten[1].first, 2500LL);
    const double q = 1 - double(binomial(88, 3)) / draws;
    QVERIFY(std::abs(ten[0].second - std::pow(q, 10)) < 1e-12);

    // Played until the first win over 20 colpi: won with 1 - q^20, so the simulated chance of
    // winning anything is that, within the simulation's error (seeded, so it is fixed).
    const DiaryPlay colpi{2, 1, 2, 100, 20, &rates};
    const double exact = 1 - std::pow(q, 20);
    const double simulated = chanceOfWinningAtLeast({colpi}, 1, 200000, 7);
    QVERIFY2(std::abs(simulated - exact) < 4 * std::sqrt(exact * (1 - exact) / 200000), qPrintable(QString::number(simulated)));
    QVERIFY(std::abs(fairMeanWinCents(colpi) - exact * 25000) < 1e-6);
    QCOMPARE(chanceOfWinningAtLeast({colpi}, 0, 10, 7), 1.0);
    QCOMPARE(chanceOfWinningAtLeast({colpi}, 25001, 10000, 7), 0.0);
}

QTEST_APPLESS_MAIN(LottoSystemsTest)
#include "tst_lotto_systems.moc"
