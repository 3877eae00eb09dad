// Delays, frequencies and the forecast check on small histories written by hand, whose
// answers can be counted on one's fingers.

#include "common/InputError.h"
#include "stats/Combination.h"
#include "stats/Delays.h"
#include "stats/ForecastCheck.h"
#include "stats/ForecastColpi.h"
#include "stats/History.h"
#include "stats/PrizeTable.h"
#include "support/HandBuiltHistory.h"

#include <QRegularExpression>
#include <QTest>

#include <optional>

using namespace quintavio;
using namespace quintavio::stats;

namespace {

History history(const QStringList &lines)
{
    return test::handBuiltHistory(lines);
}

QDate day(const char *iso)
{
    return QDate::fromString(QLatin1String(iso), Qt::ISODate);
}

// "delay max frequency lastdate" ("-" for never) of one combination.
QString figures(const WheelDelays &result, const QString &combination)
{
    for (const DelayFigures &f : result.rows) {
        if (f.combination.text() == combination)
            return QStringLiteral("%1 %2 %3 %4")
                .arg(f.delay)
                .arg(f.maxDelay)
                .arg(f.frequency)
                .arg(f.lastDate.isValid() ? f.lastDate.toString(Qt::ISODate) : QStringLiteral("-"));
    }
    return QStringLiteral("not listed");
}

// The outcome in one line: "estratto won@2 2020-01-04 BA,NA 12-34; ambo lost; checked 5".
QString render(const ForecastOutcome &outcome)
{
    QStringList sorti;
    for (const SorteOutcome &s : outcome.sorti) {
        QString text = sorteName(s.sorte);
        if (s.status == SorteStatus::Lost)
            text += QStringLiteral(" lost");
        else if (s.status == SorteStatus::Open)
            text += QStringLiteral(" open");
        for (const SorteHit &hit : s.hits) {
            QStringList wheels;
            for (const WheelHit &w : hit.wheels)
                wheels << wheelCode(w.wheel);
            QStringList numbers;
            for (int n : hit.numbers())
                numbers << QString::number(n);
            text += QStringLiteral(" won@%1 %2 %3 %4")
                        .arg(hit.colpo)
                        .arg(hit.date().toString(Qt::ISODate), wheels.join(QLatin1Char(',')),
                             numbers.join(QLatin1Char('-')));
        }
        sorti << text;
    }
    return sorti.join(QStringLiteral("; ")) + QStringLiteral("; checked %1").arg(outcome.checked);
}

} // namespace

class StatsRulesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void delays_data();
    void delays();
    void delaysOfAllNumbersAndAmbi();
    void forecast_data();
    void forecast();
    void win_data();
    void win();
    void combinationText();
    void colpoDraws_data();
    void colpoDraws();
};

void StatsRulesTest::delays_data()
{
    QTest::addColumn<QStringList>("draws");
    QTest::addColumn<QString>("wheel");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("until");
    QTest::addColumn<QString>("combination");
    QTest::addColumn<int>("wheelDraws");
    QTest::addColumn<QString>("expected"); // delay max frequency last date

    const QStringList plain{
        "2020-01-02 BA 53 1 2 3 4 | NA 10 11 12 13 14",
        "2020-01-04 BA 5 6 7 8 9 | NA 53 11 12 13 14",
        "2020-01-07 BA 5 6 7 8 53 | NA 10 11 12 13 14",
        "2020-01-09 BA 5 6 7 8 9 | NA 10 11 12 13 14",
        "2020-01-11 BA 5 6 7 8 9 | NA 10 11 12 13 14",
        "2020-01-14 BA 5 6 7 8 9 | NA 10 11 12 13 14",
    };
    QTest::newRow("runs of a number") << plain << "BA" << QDate() << QDate() << "53" << 6
                                      << "3 3 2 2020-01-07";
    QTest::newRow("out in the last draw") << plain << "BA" << QDate() << day("2020-01-07") << "53" << 3
                                          << "0 1 2 2020-01-07";
    QTest::newRow("never out: all the draws") << plain << "BA" << QDate() << QDate() << "90" << 6
                                              << "6 6 0 -";
    QTest::newRow("period's start cuts the first run") << plain << "BA" << day("2020-01-04") << QDate() << "53" << 5
                                                       << "3 3 1 2020-01-07";
    QTest::newRow("both edges included") << plain << "BA" << day("2020-01-02") << day("2020-01-07") << "53" << 3
                                         << "0 1 2 2020-01-07";
    QTest::newRow("edges between draws") << plain << "BA" << day("2020-01-03") << day("2020-01-10") << "53" << 3
                                         << "1 1 1 2020-01-07";
    QTest::newRow("a period with no draw") << plain << "BA" << day("2020-02-01") << day("2020-02-28") << "53" << 0
                                           << "0 0 0 -";
    QTest::newRow("Tutte counts a draw once") << plain << "TT" << QDate() << QDate() << "53" << 6
                                              << "3 3 3 2020-01-07";
    QTest::newRow("Tutte: an ambo on two wheels is not out")
        << plain << "TT" << QDate() << QDate() << "10-53" << 6 << "6 6 0 -";
    QTest::newRow("ambo") << plain << "NA" << QDate() << QDate() << "11-14" << 6 << "0 0 6 2020-01-14";
    QTest::newRow("terno out once") << plain << "BA" << QDate() << QDate() << "5-8-53" << 6 << "3 3 1 2020-01-07";
    QTest::newRow("terno, two of three only") << plain << "BA" << QDate() << QDate() << "1-2-90" << 6 << "6 6 0 -";
    QTest::newRow("cinquina") << plain << "BA" << QDate() << QDate() << "5-6-7-8-9" << 6 << "0 1 4 2020-01-14";

    // Cagliari not drawn in the second and third draws: they do not count for it, and
    // Tutte still counts them.
    const QStringList gap{
        "1938-12-24 BA 1 2 3 4 5 | CA 53 11 12 13 14",
        "1938-12-31 BA 1 2 3 4 5",
        "1939-01-07 BA 1 2 3 4 5",
        "1939-07-01 BA 1 2 3 4 5 | CA 10 11 12 13 14",
    };
    QTest::newRow("wheel not drawn for a while") << gap << "CA" << QDate() << QDate() << "53" << 2
                                                 << "1 1 1 1938-12-24";
    QTest::newRow("not drawn: Tutte counts the draw") << gap << "TT" << QDate() << QDate() << "53" << 4
                                                      << "3 3 1 1938-12-24";
    QTest::newRow("not drawn: none in the period") << gap << "CA" << day("1938-12-25") << day("1939-06-30") << "53"
                                                   << 0 << "0 0 0 -";

    // Torino of the second draw dated a day later: it goes with its draw, and its own date
    // is the last date.
    const QStringList split{
        "1969-03-08 TO 1 2 3 4 5 | VE 6 7 8 9 10",
        "1969-03-15 TO@1969-03-16 53 2 3 4 5 | VE 6 7 8 9 53",
        "1969-03-22 TO 1 2 3 4 5 | VE 6 7 8 9 10",
    };
    QTest::newRow("split date: the wheel's own date") << split << "TO" << QDate() << QDate() << "53" << 3
                                                      << "1 1 1 1969-03-16";
    QTest::newRow("split date: with its draw in the period") << split << "TO" << QDate() << day("1969-03-15") << "53"
                                                             << 2 << "0 1 1 1969-03-16";
    QTest::newRow("split date: not before its draw") << split << "TO" << day("1969-03-16") << QDate() << "53" << 1
                                                     << "1 1 0 -";
    QTest::newRow("split date: Tutte's latest date") << split << "TT" << QDate() << QDate() << "53" << 3
                                                     << "1 1 1 1969-03-16";

    // The national wheel from 2005-05-04: earlier draws are not its draws.
    const QStringList national{
        "2005-04-30 BA 1 2 3 4 5",
        "2005-05-04 BA 1 2 3 4 5 | RN 7 20 30 40 50",
        "2005-05-07 BA 1 2 3 4 5 | RN 8 20 30 40 50",
        "2005-05-11 BA 1 2 3 4 5 | RN 9 20 30 40 50",
    };
    QTest::newRow("national wheel's start") << national << "RN" << QDate() << QDate() << "7" << 3 << "2 2 1 2005-05-04";
    QTest::newRow("national wheel is not in Tutte") << national << "TT" << QDate() << QDate() << "20" << 4
                                                    << "4 4 0 -";
}

void StatsRulesTest::delays()
{
    QFETCH(QStringList, draws);
    QFETCH(QString, wheel);
    QFETCH(QDate, from);
    QFETCH(QDate, until);
    QFETCH(QString, combination);
    QFETCH(int, wheelDraws);
    QFETCH(QString, expected);

    // The combination among others, so that the index of several sizes is exercised.
    const std::vector<Combination> asked{Combination::of({1}), Combination::parse(combination), Combination::of({88, 89})};
    const WheelDelays result = computeDelays(history(draws), wheelFromCode(wheel), Period{from, until}, asked);
    QCOMPARE(result.draws, wheelDraws);
    QCOMPARE(result.rows.size(), asked.size());
    QCOMPARE(figures(result, combination), expected);
}

void StatsRulesTest::delaysOfAllNumbersAndAmbi()
{
    const History h = history({
        "2020-01-02 BA 1 2 3 4 5",
        "2020-01-04 BA 90 2 3 4 6",
        "2020-01-07 BA 7 8 9 10 11",
    });
    const WheelDelays numbers = computeDelays(h, 0, {}, Combination::all(1));
    QCOMPARE(numbers.rows.size(), std::size_t(90));
    // Longest first; equal delays in ascending order of the numbers.
    QCOMPARE(numbers.rows.front().combination.text(), QStringLiteral("12"));
    QCOMPARE(numbers.rows[77].combination.text(), QStringLiteral("89"));
    QCOMPARE(figures(numbers, "1"), QStringLiteral("2 2 1 2020-01-02"));
    QCOMPARE(figures(numbers, "2"), QStringLiteral("1 1 2 2020-01-04"));
    QCOMPARE(numbers.rows.back().combination.text(), QStringLiteral("11"));

    const WheelDelays ambi = computeDelays(h, 0, {}, Combination::all(2));
    QCOMPARE(ambi.rows.size(), std::size_t(4005));
    int out = 0;
    for (const DelayFigures &f : ambi.rows)
        out += f.frequency;
    QCOMPARE(out, 30); // ten ambi in each draw
    QCOMPARE(figures(ambi, "2-90"), QStringLiteral("1 1 1 2020-01-04"));
    QCOMPARE(figures(ambi, "2-3"), QStringLiteral("1 1 2 2020-01-04"));

    // A combination asked twice gets the same figures in both rows.
    const WheelDelays twice = computeDelays(h, 0, {}, {Combination::of({1, 2, 3}), Combination::of({3, 2, 1})});
    QCOMPARE(twice.rows.size(), std::size_t(2));
    QCOMPARE(twice.rows[1].frequency, 1);
    QCOMPARE(twice.rows[1].delay, 2);
}

void StatsRulesTest::forecast_data()
{
    QTest::addColumn<QStringList>("draws");
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<QStringList>("wheels");
    QTest::addColumn<QDate>("after");
    QTest::addColumn<int>("colpi");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QString>("expected");

    const QStringList draws{
        "2020-01-02 BA 12 1 2 3 4 | NA 34 1 2 3 4 | VE 56 1 2 3 4",
        "2020-01-04 BA 12 5 6 7 8 | NA 34 5 6 7 8 | VE 12 34 6 7 8",
        "2020-01-07 BA 12 34 56 7 8 | NA 1 2 3 4 5 | VE 1 2 3 4 5",
        "2020-01-09 BA 1 2 3 4 5 | NA 12 34 56 4 5 | VE 1 2 3 4 5",
    };
    const QStringList tutte{"TT"};
    QTest::newRow("two wheels at the same colpo")
        << draws << QList<int>{12, 34} << QStringList{"BA", "NA"} << day("2020-01-03") << 3 << false
        << "estratto won@1 2020-01-04 BA,NA 12-34; ambo won@2 2020-01-07 BA 12-34; checked 3";
    QTest::newRow("earliest colpo over wheel order")
        << draws << QList<int>{12, 34, 56} << tutte << day("2020-01-03") << 5 << false
        << "estratto won@1 2020-01-04 BA,NA,VE 12-34; ambo won@1 2020-01-04 VE 12-34; "
           "terno won@2 2020-01-07 BA 12-34-56; checked 3";
    QTest::newRow("earliest colpo: a later wheel first")
        << draws << QList<int>{56} << QStringList{"BA", "VE"} << day("2020-01-01") << 4 << false
        << "estratto won@1 2020-01-02 VE 56; checked 4";
    QTest::newRow("open at the archive's end")
        << draws << QList<int>{12, 34, 56, 80} << QStringList{"NA"} << day("2020-01-04") << 5 << false
        << "estratto won@2 2020-01-09 NA 12-34-56; ambo won@2 2020-01-09 NA 12-34-56; "
           "terno won@2 2020-01-09 NA 12-34-56; quaterna open; checked 2";
    QTest::newRow("lost when all the colpi were there")
        << draws << QList<int>{80, 81} << tutte << day("2020-01-01") << 4 << false
        << "estratto lost; ambo lost; checked 4";
    QTest::newRow("nothing after the date")
        << draws << QList<int>{12} << tutte << day("2020-01-09") << 1 << false << "estratto open; checked 0";
    QTest::newRow("every hit with --all")
        << draws << QList<int>{12, 34} << QStringList{"BA"} << day("2020-01-01") << 4 << true
        << "estratto won@1 2020-01-02 BA 12 won@2 2020-01-04 BA 12 won@3 2020-01-07 BA 12-34; "
           "ambo won@3 2020-01-07 BA 12-34; checked 4";

    // Cagliari is not drawn in the second draw: for Cagliari alone it is no colpo.
    const QStringList gap{
        "1938-12-24 BA 1 2 3 4 5 | CA 6 7 8 9 10",
        "1938-12-31 BA 53 2 3 4 5",
        "1939-01-07 BA 1 2 3 4 5 | CA 53 7 8 9 10",
    };
    QTest::newRow("wheel not drawn on a colpo")
        << gap << QList<int>{53} << QStringList{"CA"} << day("1938-12-24") << 1 << false
        << "estratto won@1 1939-01-07 CA 53; checked 1";
    QTest::newRow("wheel not drawn: Tutte counts the draw")
        << gap << QList<int>{53} << tutte << day("1938-12-24") << 1 << false
        << "estratto won@1 1938-12-31 BA 53; checked 1";

    // Torino dated a day after its draw: one draw, one colpo, Torino's own date.
    const QStringList split{
        "1969-03-08 TO 1 2 3 4 5 | VE 6 7 8 9 10",
        "1969-03-15 TO@1969-03-16 53 2 3 4 5 | VE 6 7 8 9 10",
        "1969-03-22 TO 1 2 3 4 5 | VE 6 7 8 9 53",
    };
    QTest::newRow("split date is one colpo")
        << split << QList<int>{53} << QStringList{"TO", "VE"} << day("1969-03-08") << 2 << true
        << "estratto won@1 1969-03-16 TO 53 won@2 1969-03-22 VE 53; checked 2";
    QTest::newRow("split date: after the draw's date")
        << split << QList<int>{53} << tutte << day("1969-03-15") << 1 << false
        << "estratto won@1 1969-03-22 VE 53; checked 1";

    // Tutte leaves the national wheel out; RN asked alone counts from its start.
    const QStringList national{
        "2005-04-30 BA 1 2 3 4 5",
        "2005-05-04 BA 1 2 3 4 5 | RN 7 20 30 40 50",
    };
    QTest::newRow("Tutte is the ten") << national << QList<int>{7} << tutte << day("2005-01-01") << 2 << false
                                      << "estratto lost; checked 2";
    QTest::newRow("national wheel") << national << QList<int>{8} << QStringList{"RN"} << day("2005-01-01") << 2
                                    << false << "estratto open; checked 1";
    QTest::newRow("national wheel with the ten") << national << QList<int>{7} << QStringList{"RN", "TT"}
                                                 << day("2005-01-01") << 2 << false
                                                 << "estratto won@2 2005-05-04 RN 7; checked 2";

    const QStringList ten{
        "2021-03-02 BA 1 2 3 4 90",
        "2021-03-04 BA 1 2 3 4 5 | MI 6 7 8 9 10",
    };
    QTest::newRow("ten numbers up to cinquina")
        << ten << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10} << tutte << day("2021-03-01") << 2 << false
        << "estratto won@1 2021-03-02 BA 1-2-3-4; ambo won@1 2021-03-02 BA 1-2-3-4; "
           "terno won@1 2021-03-02 BA 1-2-3-4; quaterna won@1 2021-03-02 BA 1-2-3-4; "
           "cinquina won@2 2021-03-04 BA,MI 1-2-3-4-5-6-7-8-9-10; checked 2";
}

void StatsRulesTest::forecast()
{
    QFETCH(QStringList, draws);
    QFETCH(QList<int>, numbers);
    QFETCH(QStringList, wheels);
    QFETCH(QDate, after);
    QFETCH(int, colpi);
    QFETCH(bool, all);
    QFETCH(QString, expected);

    Forecast forecast;
    forecast.numbers.assign(numbers.begin(), numbers.end());
    for (const QString &code : wheels)
        forecast.wheels.push_back(wheelFromCode(code));
    forecast.after = after;
    forecast.draws = colpi;
    QVERIFY_THROWS_NO_EXCEPTION(refuseUncheckableForecast(forecast));
    QCOMPARE(render(checkForecast(history(draws), forecast, all)), expected);
}

void StatsRulesTest::win_data()
{
    QTest::addColumn<int>("sorte");
    QTest::addColumn<int>("stakeCents");
    QTest::addColumn<int>("numbers");
    QTest::addColumn<int>("wheels");
    QTest::addColumn<int>("out");
    QTest::addColumn<qint64>("cents");

    // 250 x 1 / C(3,2) = 83.333...
    QTest::newRow("ambo, three numbers, one wheel, one ambo out") << 2 << 100 << 3 << 1 << 1 << qint64(8333);
    QTest::newRow("ambo, three numbers, a terno out: three ambi") << 2 << 100 << 3 << 1 << 3 << qint64(25000);
    QTest::newRow("estratto, one number, one wheel") << 1 << 100 << 1 << 1 << 1 << qint64(1123);
    // 11.23 / 10 = 1.123
    QTest::newRow("estratto on Tutte") << 1 << 100 << 1 << 10 << 1 << qint64(112);
    // 11.23 x 2 / (2 x 2) = 5.615, half a cent up
    QTest::newRow("estratto, half a cent") << 1 << 100 << 2 << 2 << 2 << qint64(562);
    // 0.50 x 250 / 10 = 12.50
    QTest::newRow("ambo on Tutte, 50 cents") << 2 << 50 << 2 << 10 << 1 << qint64(1250);
    QTest::newRow("terno secco") << 3 << 100 << 3 << 1 << 1 << qint64(450000);
    // 120000 x 2 / (C(5,4) x 2) = 24000
    QTest::newRow("quaterna, five numbers, two out on two wheels") << 4 << 100 << 5 << 2 << 2 << qint64(2400000);
    // 6,000,000 / C(10,5) = 23809.5238...
    QTest::newRow("cinquina among ten numbers") << 5 << 100 << 10 << 1 << 1 << qint64(2380952);
    // 10,000 EUR on a cinquina secca: 60 billion euros, beyond an int.
    QTest::newRow("largest stake") << 5 << 1000000 << 5 << 1 << 1 << qint64(6000000000000LL);
}

void StatsRulesTest::win()
{
    QFETCH(int, sorte);
    QFETCH(int, stakeCents);
    QFETCH(int, numbers);
    QFETCH(int, wheels);
    QFETCH(int, out);
    QFETCH(qint64, cents);
    QCOMPARE(qint64(grossWinCents(prizeRatesFor(QDate(2020, 1, 7)), sorte, stakeCents, numbers, wheels, out)), cents);
}

void StatsRulesTest::combinationText()
{
    // What parse() throws for the text; nothing when it reads it.
    auto refusal = [](QStringView text) -> std::optional<QString> {
        try {
            Combination::parse(text);
        } catch (const InputError &e) {
            return e.message();
        }
        return std::nullopt;
    };
    QCOMPARE(Combination::parse(u"90-25").text(), QStringLiteral("25-90"));
    QVERIFY(refusal(u"25-91").value_or(QString()).contains(QLatin1String("91")));
    QVERIFY(refusal(u"5-5").value_or(QString()).contains(QLatin1String("repeats the number 5")));
    QVERIFY(refusal(u"1-2-3-4-5-6"));
    QVERIFY(refusal(u"x"));
    QCOMPARE(Combination::parse(u" 7, 9 12-3 ").text(), QStringLiteral("3-7-9-12"));
    // A sign or a separator without a number on one side is no number.
    for (const QString &bad : {u"-5"_qs, u"+5"_qs, u"1-"_qs, u"1--2"_qs, u"1-,2"_qs}) {
        const std::optional<QString> error = refusal(bad);
        QVERIFY2(error, qPrintable(bad));
        QVERIFY2(error->contains(QLatin1Char('"') + bad + QLatin1Char('"')), qPrintable(*error));
    }
    QCOMPARE(Combination::all(3).size(), std::size_t(117480));
    QCOMPARE(Combination::all(3).back().text(), QStringLiteral("88-89-90"));
}

void StatsRulesTest::colpoDraws_data()
{
    QTest::addColumn<int>("lastCounted");
    QTest::addColumn<QList<int>>("wheels");
    QTest::addColumn<int>("colpi");
    QTest::addColumn<QList<int>>("expected");
    // Draws 0..4: Bari in 0, 3 and 4, Naples in 0 and 1, Venice in 2 and 4.
    QTest::newRow("a wheel's own draws, the history ending first") << -1 << QList<int>{0} << 9 << QList<int>{0, 3, 4};
    QTest::newRow("after the state only") << 0 << QList<int>{0} << 9 << QList<int>{3, 4};
    QTest::newRow("a draw counts once for two wheels") << 0 << QList<int>{0, 9} << 9 << QList<int>{2, 3, 4};
    QTest::newRow("no more than the colpi") << -1 << QList<int>{0, 5, 9} << 3 << QList<int>{0, 1, 2};
    QTest::newRow("a wheel not drawn after the state") << 1 << QList<int>{5} << 9 << QList<int>{};
    QTest::newRow("the state on the last draw") << 4 << QList<int>{0} << 9 << QList<int>{};
}

// Colpo k is the k-th draw after the state in which a wheel played was drawn.
void StatsRulesTest::colpoDraws()
{
    QFETCH(int, lastCounted);
    QFETCH(QList<int>, wheels);
    QFETCH(int, colpi);
    QFETCH(QList<int>, expected);
    const History draws = history({
        "2020-01-02 BA 1 2 3 4 5 | NA 6 7 8 9 10",
        "2020-01-04 NA 1 2 3 4 5",
        "2020-01-07 VE 1 2 3 4 5",
        "2020-01-09 BA 1 2 3 4 5",
        "2020-01-11 BA 1 2 3 4 5 | VE 6 7 8 9 10",
    });
    const std::vector<int> shown = stats::colpoDraws(draws, lastCounted, {wheels.begin(), wheels.end()}, colpi);
    QCOMPARE(QList<int>(shown.begin(), shown.end()), expected);
}

QTEST_MAIN(StatsRulesTest)
#include "tst_stats_rules.moc"
