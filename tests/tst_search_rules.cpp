// The plain rules of the draw-table searches: the cell number reading, figure and
// cadence, the counters of the two keys, the search passes and the isotopes.

#include "search/CellNumber.h"
#include "common/Wheels.h"
#include "search/CellSearch.h"
#include "search/ConversionError.h"
#include "search/Isotopes.h"
#include "search/SearchCounter.h"

#include <QPoint>
#include <QTest>

#include <functional>
#include <utility>

using namespace quintavio;
using namespace Qt::Literals::StringLiterals;

namespace {

QString messageFor(const QString &text)
{
    return u"'"_s + text + u"' is not a valid integer value"_s;
}

// Either the number a rule gives or the text its ConversionError names.
struct Outcome
{
    bool ok = false;
    int value = 0;
    QString failingText;
};

Outcome gives(int value) { return {true, value, {}}; }
Outcome failsOn(const QString &text) { return {false, 0, text}; }

Outcome outcomeOf(const std::function<int(QStringView)> &rule, const QString &text)
{
    try {
        return gives(rule(text));
    } catch (const ConversionError &error) {
        if (QString::fromUtf8(error.what()) != messageFor(error.text()))
            return {false, -1, u"<message does not match its text: "_s + QString::fromUtf8(error.what())};
        return failsOn(error.text());
    }
}

void compareOutcome(const Outcome &actual, const Outcome &expected)
{
    QCOMPARE(actual.ok, expected.ok);
    QCOMPARE(actual.value, expected.value);
    QCOMPARE(actual.failingText, expected.failingText);
}

// Fifty distinct texts, "1" to "50" in wheel order: no isotopes, and a figure and a
// cadence for every cell.
QStringList distinctDraw()
{
    QStringList texts;
    for (int n = 1; n <= drawCellCount; ++n)
        texts.append(QString::number(n));
    return texts;
}

} // namespace

Q_DECLARE_METATYPE(Outcome)

using Edits = QList<std::pair<QPoint, QString>>;  // (wheel, position) -> text
using Positions = QMap<int, int>;                  // cell index -> position colour

class TestSearchRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readCellNumber_data();
    void readCellNumber();
    void figureAndCadenceOfEveryTwoDigitText();
    void figureAndCadence_data();
    void figureAndCadence();
    void counters_data();
    void counters();
    void failedClickSearchesTheSameValueAgain_data();
    void failedClickSearchesTheSameValueAgain();
    void searchPassStopsAtTheFirstUnreadableCell();
    void searchPassWithoutFailure();
    void isotopes_data();
    void isotopes();
};

void TestSearchRules::readCellNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Outcome>("expected");

    QTest::newRow("empty") << QString() << failsOn(QString());
    for (int d = 0; d <= 9; ++d) {
        const QString digit = QString::number(d);
        QTest::addRow("digit %d", d) << digit << gives(d);
    }
    QTest::newRow("letter") << u"a"_s << failsOn(u"a"_s);
    QTest::newRow("blank") << u" "_s << failsOn(u" "_s);
    QTest::newRow("minus alone") << u"-"_s << failsOn(u"-"_s);
    QTest::newRow("plus alone") << u"+"_s << failsOn(u"+"_s);
    QTest::newRow("non-ASCII digit") << u"\u0663"_s << failsOn(u"\u0663"_s);
    QTest::newRow("+5") << u"+5"_s << gives(5);
    QTest::newRow("-5") << u"-5"_s << gives(-5);
    QTest::newRow("05") << u"05"_s << gives(5);
    QTest::newRow("00") << u"00"_s << gives(0);
    QTest::newRow("12") << u"12"_s << gives(12);
    QTest::newRow("trailing blank") << u"1 "_s << failsOn(u"1 "_s);
    QTest::newRow("leading blank") << u" 1"_s << failsOn(u" 1"_s);
    QTest::newRow("two signs") << u"+-5"_s << failsOn(u"+-5"_s);
    QTest::newRow("sign after") << u"5-"_s << failsOn(u"5-"_s);
    QTest::newRow("hex") << u"0x1F"_s << failsOn(u"0x1F"_s);
    QTest::newRow("largest") << u"2147483647"_s << gives(2147483647);
    QTest::newRow("smallest") << u"-2147483648"_s << gives(-2147483647 - 1);
    QTest::newRow("one above largest") << u"2147483648"_s << failsOn(u"2147483648"_s);
    QTest::newRow("one below smallest") << u"-2147483649"_s << failsOn(u"-2147483649"_s);
    QTest::newRow("far too large") << u"99999999999"_s << failsOn(u"99999999999"_s);
    QTest::newRow("leading zeros") << u"000000000000042"_s << gives(42);
}

void TestSearchRules::readCellNumber()
{
    QFETCH(QString, text);
    QFETCH(Outcome, expected);
    compareOutcome(outcomeOf(&quintavio::readCellNumber, text), expected);
}

void TestSearchRules::figureAndCadenceOfEveryTwoDigitText()
{
    for (int v = 0; v <= 99; ++v) {
        const QString text = QString::number(v);
        const int figure = v == 0 ? 0 : 1 + (v - 1) % 9;
        QCOMPARE(figureOf(text), figure);
        QCOMPARE(cadenceOf(text), v % 10);
    }
}

void TestSearchRules::figureAndCadence_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Outcome>("figure");
    QTest::addColumn<Outcome>("cadence");

    QTest::newRow("09") << u"09"_s << gives(9) << gives(9);
    QTest::newRow("00") << u"00"_s << gives(0) << gives(0);
    QTest::newRow("99") << u"99"_s << gives(9) << gives(9);
    QTest::newRow("-5") << u"-5"_s << failsOn(u"-"_s) << gives(5);
    QTest::newRow("a5") << u"a5"_s << failsOn(u"a"_s) << gives(5);
    QTest::newRow("5a") << u"5a"_s << failsOn(u"a"_s) << failsOn(u"a"_s);
    QTest::newRow("both bad") << u"ab"_s << failsOn(u"a"_s) << failsOn(u"b"_s);
    QTest::newRow("empty") << QString() << failsOn(QString()) << failsOn(QString());
    QTest::newRow("one letter") << u"x"_s << failsOn(u"x"_s) << failsOn(u"x"_s);
    QTest::newRow("three characters read whole") << u"100"_s << gives(100) << gives(100);
    QTest::newRow("three characters bad") << u"1 2"_s << failsOn(u"1 2"_s) << failsOn(u"1 2"_s);
}

void TestSearchRules::figureAndCadence()
{
    QFETCH(QString, text);
    QFETCH(Outcome, figure);
    QFETCH(Outcome, cadence);
    compareOutcome(outcomeOf(&figureOf, text), figure);
    compareOutcome(outcomeOf(&cadenceOf, text), cadence);
}

void TestSearchRules::counters_data()
{
    QTest::addColumn<bool>("isFigure");
    QTest::addColumn<QString>("initialCaption");
    QTest::addColumn<QList<int>>("searched");  // the value of each of eleven clicks

    QTest::newRow("figure") << true << u"1"_s << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2};
    QTest::newRow("cadence") << false << u"0"_s << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1};
}

void TestSearchRules::counters()
{
    QFETCH(bool, isFigure);
    QFETCH(QString, initialCaption);
    QFETCH(QList<int>, searched);

    SearchCounter counter = isFigure ? SearchCounter::figure() : SearchCounter::cadence();
    QCOMPARE(counter.caption(), initialCaption);
    QCOMPARE(counter.value(), 1);
    for (int click = 0; click < searched.size(); ++click) {
        const int value = counter.beginClick();
        QCOMPARE(value, searched[click]);
        QCOMPARE(counter.caption(), QString::number(value));
        counter.completeClick();
        QCOMPARE(counter.value(), value + 1);
    }
}

void TestSearchRules::failedClickSearchesTheSameValueAgain_data()
{
    QTest::addColumn<bool>("isFigure");
    QTest::addColumn<int>("completedClicks");
    QTest::addColumn<int>("searched");

    QTest::newRow("figure, first click") << true << 0 << 1;
    QTest::newRow("figure, at the wrap") << true << 9 << 1;
    QTest::newRow("cadence, first click") << false << 0 << 1;
    QTest::newRow("cadence, at the wrap") << false << 9 << 0;
}

void TestSearchRules::failedClickSearchesTheSameValueAgain()
{
    QFETCH(bool, isFigure);
    QFETCH(int, completedClicks);
    QFETCH(int, searched);

    SearchCounter counter = isFigure ? SearchCounter::figure() : SearchCounter::cadence();
    for (int i = 0; i < completedClicks; ++i) {
        counter.beginClick();
        counter.completeClick();
    }
    // A click that fails never completes: the counter stays on what it searched.
    QCOMPARE(counter.beginClick(), searched);
    QCOMPARE(counter.value(), searched);
    QCOMPARE(counter.caption(), QString::number(searched));
    QCOMPARE(counter.beginClick(), searched);
    counter.completeClick();
    QCOMPARE(counter.value(), searched + 1);
}

void TestSearchRules::searchPassStopsAtTheFirstUnreadableCell()
{
    // Cells of figure 1 and of cadence 1 before and after an empty Firenze E2 (DBEdit12).
    QStringList texts = distinctDraw();
    texts[drawCellIndex(3, 2)] = QString();
    texts[drawCellIndex(3, 4)] = u"x"_s;

    const CellSearchResult figure = searchFigure(texts, 1);
    QCOMPARE(figure.matches, (QList<int>{0, 9}));  // "1" and "10"; "19" comes after
    QVERIFY(figure.failure.has_value());
    QCOMPARE(figure.failure->index, 11);
    QCOMPARE(QString::fromUtf8(figure.failure->error.what()), u"'' is not a valid integer value"_s);
    try {
        figure.throwIfFailed();
        QFAIL("the failure was not thrown");
    } catch (const ConversionError &error) {
        QCOMPARE(QString::fromUtf8(error.what()), messageFor(QString()));
    }

    const CellSearchResult cadence = searchCadence(texts, 1);
    QCOMPARE(cadence.matches, (QList<int>{0, 10}));  // "1" and "11"
    QCOMPARE(cadence.failure->index, 11);
}

void TestSearchRules::searchPassWithoutFailure()
{
    QStringList texts = distinctDraw();
    texts[drawCellIndex(10, 5)] = u"-5"_s;  // a sign typed during correction: cadence 5
    texts[drawCellIndex(10, 4)] = u"00"_s;  // figure and cadence 0

    const CellSearchResult cadence = searchCadence(texts, 5);
    QVERIFY(!cadence.failure);
    QCOMPARE(cadence.matches, (QList<int>{4, 14, 24, 34, 44, 49}));
    cadence.throwIfFailed();

    const CellSearchResult zero = searchCadence(texts, 0);
    QCOMPARE(zero.matches, (QList<int>{9, 19, 29, 39, 48}));

    texts[drawCellIndex(10, 5)] = u"45"_s;
    const CellSearchResult figure = searchFigure(texts, 9);
    QVERIFY(!figure.failure);
    QCOMPARE(figure.matches, (QList<int>{8, 17, 26, 35, 44, 49}));  // 9 18 27 36 45 and 45

    const CellSearchResult none = searchFigure(distinctDraw().mid(0, 8), 9);
    QVERIFY(none.matches.isEmpty());
    QVERIFY(!none.failure);
}

void TestSearchRules::isotopes_data()
{
    QTest::addColumn<Edits>("edits");
    QTest::addColumn<Positions>("expected");

    QTest::newRow("no repeats") << Edits{} << Positions{};
    QTest::newRow("Bari, Roma, Venezia at E1")
        << Edits{{{1, 1}, u"77"_s}, {{8, 1}, u"77"_s}, {{10, 1}, u"77"_s}}
        << Positions{{0, 1}, {35, 1}, {45, 1}};
    QTest::newRow("two different pairs at E2")
        << Edits{{{1, 2}, u"60"_s}, {{4, 2}, u"60"_s}, {{6, 2}, u"61"_s}, {{9, 2}, u"61"_s}}
        << Positions{{1, 2}, {16, 2}, {26, 2}, {41, 2}};
    QTest::newRow("same number at different positions")
        << Edits{{{1, 1}, u"70"_s}, {{2, 3}, u"70"_s}, {{2, 4}, u"70"_s}} << Positions{};
    QTest::newRow("two empty cells") << Edits{{{3, 4}, QString()}, {{7, 4}, QString()}}
                                     << Positions{{13, 4}, {33, 4}};
    QTest::newRow("7 and 07 differ") << Edits{{{1, 5}, u"7"_s}, {{2, 5}, u"07"_s}} << Positions{};
    QTest::newRow("pairs in every column")
        << Edits{{{9, 1}, u"80"_s}, {{10, 1}, u"80"_s}, {{2, 3}, u" 8"_s}, {{5, 3}, u" 8"_s},
                 {{3, 5}, u"88"_s}, {{4, 5}, u"88"_s}, {{5, 5}, u"88"_s}, {{1, 4}, u"89"_s},
                 {{2, 4}, u"89"_s}, {{1, 2}, u"a"_s}, {{10, 2}, u"a"_s}}
        << Positions{{40, 1}, {45, 1}, {7, 3}, {22, 3}, {14, 5}, {19, 5}, {24, 5},
                     {3, 4}, {8, 4}, {1, 2}, {46, 2}};
}

void TestSearchRules::isotopes()
{
    QFETCH(Edits, edits);
    QFETCH(Positions, expected);

    QStringList texts = distinctDraw();
    for (const auto &[cell, text] : edits)
        texts[drawCellIndex(cell.x(), cell.y())] = text;

    const auto result = findIsotopes(texts);
    for (int i = 0; i < drawCellCount; ++i) {
        const int position = result[std::size_t(i)].value_or(0);
        QCOMPARE(position, expected.value(i, 0));
    }
}

QTEST_APPLESS_MAIN(TestSearchRules)
#include "tst_search_rules.moc"
