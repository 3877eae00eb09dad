// The plain rules of the calculation grid: the values of a header confirmation, the
// geometry of header lines and the presence scale.

#include "grid/GridGeometry.h"
#include "grid/HeaderConfirmation.h"
#include "grid/PresenceScale.h"
#include "search/ConversionError.h"

#include <QTest>

#include <algorithm>

using namespace quintavio;
using namespace Qt::Literals::StringLiterals;

namespace {

std::array<QString, 10> toLine(const QStringList &texts)
{
    std::array<QString, 10> line;
    std::copy_n(texts.begin(), std::min<qsizetype>(texts.size(), 10), line.begin());
    return line;
}

QStringList repeated(const QString &text)
{
    return QStringList(10, text);
}

} // namespace

class TestGridRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void confirmHeader_data();
    void confirmHeader();
    void headerLines();
    void nextHeaderWalksAllTwenty();
    void presence_data();
    void presence();
    void presenceOfAWholeGridOfOneValue();
};

void TestGridRules::confirmHeader_data()
{
    QTest::addColumn<QString>("own");
    QTest::addColumn<QStringList>("partners");
    QTest::addColumn<bool>("difference");
    QTest::addColumn<QList<int>>("expected");  // empty: the confirmation does nothing
    QTest::addColumn<QString>("error");        // the message, when it fails

    const QString noError;
    const QStringList mixed = {u"50"_s, u"45"_s, u"90"_s, u"99"_s, u"0"_s,
                               u""_s,   u"1"_s,  u"46"_s, u"00"_s, u"89"_s};

    QTest::newRow("sum, 7 over the start state") << u"7"_s << repeated(u"0"_s) << false
                                                 << QList<int>(10, 7) << noError;
    QTest::newRow("difference, 7 over the start state") << u"7"_s << repeated(u"0"_s) << true
                                                        << QList<int>(10, 83) << noError;
    QTest::newRow("sum, 45") << u"45"_s << mixed << false
                             << QList<int>{5, 90, 45, 54, 45, 0, 46, 1, 45, 44} << noError;
    QTest::newRow("difference, 10") << u"10"_s << mixed << true
                                    << QList<int>{40, 35, 80, 89, 80, 0, 81, 36, 80, 79} << noError;
    QTest::newRow("sum, 90 and 99") << u"90"_s << QStringList{u"90"_s, u"99"_s, u"1"_s} << false
                                    << QList<int>{90, 99, 1, 0, 0, 0, 0, 0, 0, 0} << noError;
    QTest::newRow("sum, 99 and 99") << u"99"_s << QStringList{u"99"_s, u"0"_s, u"91"_s} << false
                                    << QList<int>{108, 9, 100, 0, 0, 0, 0, 0, 0, 0} << noError;
    QTest::newRow("difference, 0 - 7") << u"7"_s << QStringList{u"0"_s, u"7"_s, u"8"_s} << true
                                       << QList<int>{83, 90, 1, 0, 0, 0, 0, 0, 0, 0} << noError;
    QTest::newRow("difference, row 10 over column 3") << u"10"_s << QStringList{u"3"_s} << true
                                                      << QList<int>{83, 0, 0, 0, 0, 0, 0, 0, 0, 0}
                                                      << noError;
    QTest::newRow("difference, column 3 over row 10") << u"3"_s << QStringList{u"10"_s} << true
                                                      << QList<int>{7, 0, 0, 0, 0, 0, 0, 0, 0, 0}
                                                      << noError;
    QTest::newRow("difference, equal and extreme headers")
        << u"99"_s << QStringList{u"99"_s, u"0"_s, u"98"_s} << true
        << QList<int>{90, -9, 89, 0, 0, 0, 0, 0, 0, 0} << noError;
    QTest::newRow("sum, own 0 zeroes the line") << u"0"_s << mixed << false << QList<int>(10, 0)
                                                << noError;
    QTest::newRow("difference, own 0 zeroes the line") << u"0"_s << mixed << true
                                                       << QList<int>(10, 0) << noError;
    QTest::newRow("sum, own 00 is the number 0") << u"00"_s << mixed << false
                                                 << QList<int>{50, 45, 90, 9, 0, 0, 1, 46, 0, 89}
                                                 << noError;
    QTest::newRow("difference, own 00 is the number 0")
        << u"00"_s << mixed << true << QList<int>{50, 45, 90, 99, 90, 0, 1, 46, 90, 89} << noError;
    QTest::newRow("all partners empty") << u"12"_s << repeated(QString()) << false
                                        << QList<int>(10, 0) << noError;
    QTest::newRow("pasted signed own header") << u"-5"_s << QStringList{u"3"_s, u"3"_s} << false
                                              << QList<int>{-2, -2, 0, 0, 0, 0, 0, 0, 0, 0}
                                              << noError;

    // Enter in an empty header reads nothing, so not even a bad partner fails.
    QTest::newRow("empty own header") << QString() << QStringList{u"x"_s, u"5"_s} << false
                                      << QList<int>{} << noError;

    const QString badX = u"'x' is not a valid integer value"_s;
    const QString badA = u"'a' is not a valid integer value"_s;
    QTest::newRow("bad partner before a bad own header")
        << u"x"_s << QStringList{u""_s, u""_s, u"a"_s, u"5"_s} << false << QList<int>{} << badA;
    QTest::newRow("bad own header after a good partner")
        << u"x"_s << QStringList{u""_s, u"5"_s, u"a"_s} << true << QList<int>{} << badX;
    QTest::newRow("bad partner later in the line")
        << u"7"_s << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s,
                                 u"9"_s, u"a"_s}
        << false << QList<int>{} << badA;
    QTest::newRow("bad partner with own 0") << u"0"_s << QStringList{u"a"_s} << false
                                            << QList<int>{} << badA;
    QTest::newRow("bad own header never read") << u"x"_s << repeated(QString()) << false
                                               << QList<int>(10, 0) << noError;
    QTest::newRow("own header with a blank") << u"1 "_s << QStringList{u"5"_s} << false
                                             << QList<int>{} << u"'1 ' is not a valid integer value"_s;
}

void TestGridRules::confirmHeader()
{
    QFETCH(QString, own);
    QFETCH(QStringList, partners);
    QFETCH(bool, difference);
    QFETCH(QList<int>, expected);
    QFETCH(QString, error);

    const GridMode mode = difference ? GridMode::Difference : GridMode::Sum;
    try {
        const auto values = quintavio::confirmHeader(own, toLine(partners), mode);
        QVERIFY2(error.isEmpty(), "the confirmation did not fail");
        QCOMPARE(values.has_value(), !expected.isEmpty());
        if (values)
            QCOMPARE(QList<int>(values->begin(), values->end()), expected);
    } catch (const ConversionError &e) {
        QCOMPARE(QString::fromUtf8(e.what()), error);
    }
}

void TestGridRules::headerLines()
{
    // The four corners of the grid, spelled out.
    QCOMPARE(headerLine(1).cells, (std::array<int, 10>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    QCOMPARE(headerLine(1).partners, (std::array<int, 10>{11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
    QCOMPARE(headerLine(10).cells, (std::array<int, 10>{91, 92, 93, 94, 95, 96, 97, 98, 99, 100}));
    QCOMPARE(headerLine(11).cells, (std::array<int, 10>{1, 11, 21, 31, 41, 51, 61, 71, 81, 91}));
    QCOMPARE(headerLine(11).partners, (std::array<int, 10>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    QCOMPARE(headerLine(20).cells, (std::array<int, 10>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    QCOMPARE(headerLine(14).cells[2], 24);  // column 4, row 3

    // Every cell lies on exactly one row and one column, and each is the other's partner.
    std::array<int, 101> seen{};
    for (int header = 1; header <= headerCount; ++header) {
        const HeaderLine line = headerLine(header);
        for (std::size_t k = 0; k < 10; ++k) {
            ++seen[std::size_t(line.cells[k])];
            const HeaderLine across = headerLine(line.partners[k]);
            const auto at = std::find(across.cells.begin(), across.cells.end(), line.cells[k]);
            QVERIFY(at != across.cells.end());
            QCOMPARE(across.partners[std::size_t(at - across.cells.begin())], header);
        }
    }
    QCOMPARE(std::count(seen.begin() + 1, seen.end(), 2), 100);
}

void TestGridRules::nextHeaderWalksAllTwenty()
{
    QCOMPARE(nextHeader(1), 2);
    QCOMPARE(nextHeader(10), 11);  // row 10 -> column 1
    QCOMPARE(nextHeader(11), 12);
    QCOMPARE(nextHeader(20), 1);   // column 10 -> row 1

    int header = 1;
    QList<int> walk;
    for (int i = 0; i < headerCount; ++i) {
        walk.append(header);
        header = nextHeader(header);
    }
    QCOMPARE(header, 1);
    std::sort(walk.begin(), walk.end());
    QCOMPARE(walk.size(), 20);
    QCOMPARE(walk.front(), 1);
    QCOMPARE(walk.back(), 20);
    QVERIFY(std::adjacent_find(walk.begin(), walk.end()) == walk.end());
}

void TestGridRules::presence_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("count");
    QTest::addColumn<uint>("colour");

    // The fixture below holds each value this many times; 0 fills the rest (69 times).
    QTest::newRow("once") << 11 << 1 << 13618624u;
    QTest::newRow("twice") << 22 << 2 << 8769465u;
    QTest::newRow("three times") << 33 << 3 << 14326906u;
    QTest::newRow("four times") << 44 << 4 << 3725523u;
    QTest::newRow("five times") << 55 << 5 << 6986751u;
    QTest::newRow("six times") << 66 << 6 << 13208513u;
    QTest::newRow("seven times") << 77 << 7 << 13208513u;
    QTest::newRow("-9 twice") << -9 << 2 << 8769465u;
    QTest::newRow("9 once beside -9") << 9 << 1 << 13618624u;
    QTest::newRow("zero fills the rest") << 0 << 69 << 13208513u;
}

void TestGridRules::presence()
{
    QFETCH(int, value);
    QFETCH(int, count);
    QFETCH(uint, colour);

    // Values scattered over the grid (stride 37 visits every cell once) so that equal
    // values are never neighbours.
    const QList<std::pair<int, int>> times = {{11, 1}, {22, 2}, {33, 3}, {44, 4}, {55, 5},
                                              {66, 6}, {77, 7}, {-9, 2}, {9, 1}};
    std::array<int, 100> values{};
    int slot = 0;
    for (const auto &[v, n] : times) {
        for (int i = 0; i < n; ++i)
            values[std::size_t((37 * slot++) % 100)] = v;
    }

    const std::array<int, 100> counts = presenceCounts(values);
    int cells = 0;
    for (std::size_t n = 0; n < values.size(); ++n) {
        if (values[n] != value)
            continue;
        ++cells;
        QCOMPARE(counts[n], count);
        const int scale = scaleSlot(counts[n]);
        QCOMPARE(scaleColours[std::size_t(scale)], colour);
    }
    QCOMPARE(cells, count);
}

void TestGridRules::presenceOfAWholeGridOfOneValue()
{
    std::array<int, 100> values{};
    values.fill(0);
    const std::array<int, 100> counts = presenceCounts(values);
    QVERIFY(std::all_of(counts.begin(), counts.end(), [](int c) { return c == 100; }));
    QCOMPARE(scaleSlot(100), 5);
    QCOMPARE(scaleSlot(0), 0);
}

QTEST_APPLESS_MAIN(TestGridRules)
#include "tst_grid_rules.moc"
