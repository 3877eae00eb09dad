// The one rule of a wheel's five and the wheel codes, as every reader and writer of draws
// applies them: which rule breaks, on which number, in the order the callers report.

#include "common/DrawRules.h"
#include "common/FiveRule.h"
#include "common/MessageDate.h"
#include "common/WheelCodes.h"

#include <QTest>

using namespace quintavio;

namespace {

constexpr int kEmpty = -100;

// The faults as text, "R2:95" a number out of range at position 2, "D3=1:7" position 3
// repeating position 1's 7, then "empty N" when some are empty.
QString faultsText(const FiveCheck &check)
{
    QStringList parts;
    for (int i = 0; i < check.faultCount; ++i) {
        const FiveFault &f = check.faults[std::size_t(i)];
        parts << (f.rule == FiveFault::Rule::Range ? QStringLiteral("R%1:%2").arg(f.position).arg(f.number)
                                                   : QStringLiteral("D%1=%2:%3").arg(f.position).arg(f.earlier).arg(f.number));
    }
    if (check.empty > 0)
        parts << QStringLiteral("empty %1").arg(check.empty);
    return parts.join(QLatin1Char(' '));
}

} // namespace

class TestDrawRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fiveChecked_data()
    {
        QTest::addColumn<QList<int>>("cells");
        QTest::addColumn<QString>("faults");
        QTest::addColumn<bool>("whole");
        QTest::newRow("a draw") << QList<int>{90, 1, 45, 2, 89} << "" << true;
        QTest::newRow("0 and 91") << QList<int>{0, 5, 91, 6, 7} << "R0:0 R2:91" << false;
        QTest::newRow("a repeat, named by the later") << QList<int>{7, 8, 9, 7, 10} << "D3=0:7" << false;
        QTest::newRow("three alike: each earlier one") << QList<int>{4, 4, 4, 1, 2} << "D1=0:4 D2=0:4 D2=1:4" << false;
        QTest::newRow("out of range is not compared") << QList<int>{95, 95, 3, 4, 5} << "R0:95 R1:95" << false;
        QTest::newRow("none given") << QList<int>{kEmpty, kEmpty, kEmpty, kEmpty, kEmpty} << "empty 5" << false;
        QTest::newRow("some given") << QList<int>{1, kEmpty, 2, 2, kEmpty} << "D3=2:2 empty 2" << false;
    }
    void fiveChecked()
    {
        QFETCH(QList<int>, cells);
        QFETCH(QString, faults);
        QFETCH(bool, whole);
        const std::array<int, numbersPerWheel> five{cells[0], cells[1], cells[2], cells[3], cells[4]};
        const FiveCheck check = checkFive(five, kEmpty);
        QCOMPARE(faultsText(check), faults);
        QCOMPARE(check.isWholeFive(), whole);
        QCOMPARE(check.partlyEmpty(), check.empty > 0 && check.empty < 5);
        QCOMPARE(isValidFive(Five{cells[0], cells[1], cells[2], cells[3], cells[4]}), whole);
    }

    void firstFaultOfEachRule()
    {
        const FiveCheck check = checkFive(std::array<int, 5>{3, 3, 200, 1, 2});
        QCOMPARE(check.first()->rule, FiveFault::Rule::Repeat);
        QCOMPARE(check.first(FiveFault::Rule::Range)->position, 2);
        QVERIFY(!checkFive(std::array<int, 5>{1, 2, 3, 4, 5}).first());
    }

    void wheelCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("wheel");
        QTest::newRow("own code") << "BA" << 0;
        QTest::newRow("any case") << "ve" << 9;
        QTest::newRow("Roma") << "RM" << 7;
        QTest::newRow("Roma's older code") << "Ro" << 7;
        QTest::newRow("national") << "RN" << nationalWheelIndex;
        QTest::newRow("national alias") << "nz" << nationalWheelIndex;
        QTest::newRow("Tutte is no wheel of a draw") << "TT" << -1;
        QTest::newRow("not a letter folded") << "B!" << -1;
        QTest::newRow("too long") << "BAR" << -1;
    }
    void wheelCodes()
    {
        QFETCH(QString, code);
        QFETCH(int, wheel);
        const QByteArray latin = code.toLatin1();
        QCOMPARE(wheelOfCode(std::string_view(latin.constData(), std::size_t(latin.size()))), wheel);
    }

    void messageDateIsTheHistoryTextsWay()
    {
        QCOMPARE(messageDate(QDate(2017, 1, 4)), QStringLiteral("2017/01/04"));
    }
};

QTEST_GUILESS_MAIN(TestDrawRules)
#include "tst_draw_rules.moc"
