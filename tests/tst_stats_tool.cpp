// quintavio-archive delays and verify, run as a user runs them: on small archives written
// with SQL, and on the shared real history cross-checked with plain SQL queries.

#include "support/ArchiveFixture.h"
#include "support/PgTestServer.h"
#include "support/ToolRun.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <array>
#include <climits>
#include <set>
#include <map>

using namespace quintavio;
using test::lines;
using test::Run;
using test::runTool;

namespace {

const QStringList kTables{"bari", "Cagliari", "Firenze", "genova", "Milano", "napoli",
                          "Palermo", "roma", "torino", "venezia", "nazionale"};
const QStringList kCodes{"BA", "CA", "FI", "GE", "MI", "NA", "PA", "RM", "TO", "VE", "RN"};

const QStringList kDraws{
    "1969-03-08 BA 1 2 3 4 5 | TO 1 2 3 4 53 | VE 6 7 8 9 10",
    "1969-03-15 BA 1 2 3 4 5 | TO@1969-03-16 53 2 3 4 5 | VE 6 7 8 9 53",
    "1969-03-22 BA 1 2 3 4 5 | TO 1 2 3 4 6 | VE 6 7 8 9 10",
    "2005-05-04 BA 90 2 3 4 5 | TO 1 2 3 4 6 | VE 6 7 8 9 10 | RN 53 1 2 3 4",
    "2005-05-07 BA 90 2 3 4 5 | TO 1 2 3 4 6 | VE 6 7 8 9 10 | RN 8 1 2 3 4",
};

// The same draws with the first three moved to March 2005, where the prize table reaches:
// the forecasts played with a stake.
QStringList prizedDraws()
{
    QStringList draws = kDraws;
    for (QString &draw : draws)
        draw.replace(QLatin1String("1969-03-"), QLatin1String("2005-03-"));
    return draws;
}

} // namespace

class StatsToolTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void delaysCsv();
    void delaysTable();
    void delaysOfNoDraws_data();
    void delaysOfNoDraws();
    void headings_data();
    void headings();
    void verifyCsv();
    void verifyReport();
    void stateCommands_data();
    void stateCommands();
    void stateReports();
    void delaysChance();
    void chanceColumns_data();
    void chanceColumns();
    void verifyFromAndTotals();
    void leaderChance();
    void badInput_data();
    void badInput();
    void archiveWithoutDates();
    void realHistory();
    void databaseServer();
};

void StatsToolTest::delaysCsv()
{
    test::TempHome home;
    QVERIFY(test::writeDrawArchive(home.archivePath(), kDraws));
    // Torino's second draw is dated a day apart and still one draw; Tutte counts the
    // draw where Torino and Venezia both hold 53 once; RN has two draws.
    const Run run = runTool({"delays", "--csv", "--wheel", "to", "--wheel", "TT", "--wheel", "RN", "--wheel", "CA",
                             "53", "1-2", "2-90"});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, lines({
                          "wheel,combination,delay,max_delay,frequency,last_date",
                          "TO,2-90,5,5,0,",
                          "TO,53,3,3,2,1969-03-16",
                          "TO,1-2,0,1,4,2005-05-07",
                          "TT,53,3,3,2,1969-03-16",
                          "TT,1-2,0,0,5,2005-05-07",
                          "TT,2-90,0,3,2,2005-05-07",
                          "RN,2-90,2,2,0,",
                          "RN,53,1,1,1,2005-05-04",
                          "RN,1-2,0,0,2,2005-05-07",
                          "CA,53,0,0,0,",
                          "CA,1-2,0,0,0,",
                          "CA,2-90,0,0,0,",
                      }));

    // The period by the draws' dates: Torino of 1969-03-15 goes with its draw.
    const Run period = runTool({"delays", "--csv", "--wheel", "TO", "--from", "1969/03/10", "--until", "1969-03-15",
                                "53"});
    QCOMPARE(period.status, 0);
    QCOMPARE(period.out, lines({"wheel,combination,delay,max_delay,frequency,last_date", "TO,53,0,0,1,1969-03-16"}));

    // The same typed the Italian way: day first, wheels by name in a comma list, the
    // state before the draw of 1969-03-22; a bare year as the start of the period.
    const Run italian = runTool({"ritardi", "--csv", "--wheel", "torino,Venezia", "--from", "10/03/1969", "--before",
                                 "22/03/1969", "53"});
    QCOMPARE(italian.err, QString());
    QCOMPARE(italian.out, lines({"wheel,combination,delay,max_delay,frequency,last_date", "TO,53,0,0,1,1969-03-16",
                                 "VE,53,0,0,1,1969-03-15"}));
    const Run year = runTool({"delays", "--csv", "--wheel", "RN", "--from", "2005", "--until", "2005", "53"});
    QCOMPARE(year.out, lines({"wheel,combination,delay,max_delay,frequency,last_date", "RN,53,1,1,1,2005-05-04"}));
}

void StatsToolTest::delaysTable()
{
    test::TempHome home;
    QVERIFY(test::writeDrawArchive(home.archivePath(), kDraws));
    const Run run = runTool({"delays", "--top", "3"});
    QCOMPARE(run.status, 0);
    const QStringList out = run.out.split(QLatin1Char('\n'));
    // Ten wheels, a blank line between: Bari, Torino and Venezia each a header, the column
    // titles and three rows; the seven wheels never drawn their header alone, no table of
    // numbers "never" out.
    QCOMPARE(out.size(), 3 * 5 + 7 + 9 + 1);
    QCOMPARE(out[0], QStringLiteral("BA Bari: 1969-03-08 to 2005-05-07, 5 draws of the wheel"));
    QVERIFY2(out[1].startsWith(QLatin1String("Combination")), qPrintable(out[1]));
    QCOMPARE(out[2].simplified(), QStringLiteral("6 5 5 0 never"));
    QCOMPARE(out[6], QStringLiteral("CA Cagliari: no draws of the wheel in the period"));
    QCOMPARE(out[7], QString());
    QCOMPARE(out[20], QStringLiteral("TO Torino: 1969-03-08 to 2005-05-07, 5 draws of the wheel"));

    // The national wheel's period starts with its own first draw; Tutte counts draws of
    // the ten; one draw is "1 draw".
    const Run headings = runTool({"delays", "--wheel", "RN,TT", "--top", "1"});
    QCOMPARE(headings.status, 0);
    QCOMPARE(headings.out.split(QLatin1Char('\n'))[0], QStringLiteral("RN Nazionale: 2005-05-04 to 2005-05-07, 2 draws of the wheel"));
    QCOMPARE(headings.out.split(QLatin1Char('\n'))[4],
             QStringLiteral("TT Tutte: 1969-03-08 to 2005-05-07, 5 draws of the ten wheels, each counted once"));
    const Run one = runTool({"delays", "--wheel", "TO", "--from", "2005-05-07", "--top", "1"});
    QCOMPARE(one.out.section(QLatin1Char('\n'), 0, 0), QStringLiteral("TO Torino: 2005-05-07 to 2005-05-07, 1 draw of the wheel"));
}

// A period without any draw is a failure said plainly, naming the archive's own span;
// nothing is printed on the standard output.
void StatsToolTest::delaysOfNoDraws_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    const QString span = QStringLiteral("there are no draws in the period asked: the archive's draws run from "
                                        "1969-03-08 to 2005-05-07");
    QTest::newRow("before the first draw") << QStringList{"delays", "--until", "1850"} << span;
    QTest::newRow("after the last draw") << QStringList{"delays", "--csv", "--wheel", "RN", "--from", "2006"} << span;
    QTest::newRow("a month never drawn") << QStringList{"delays", "--month", "1"}
                                         << QStringLiteral("there are no draws in the archive in that month");
}

void StatsToolTest::delaysOfNoDraws()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    test::TempHome home;
    QVERIFY(test::writeDrawArchive(home.archivePath(), kDraws));
    const Run run = runTool(arguments);
    QCOMPARE(run.status, 1);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
}

// A heading names the period by its first and last draws, whatever dates were typed: a
// bare year is not its 31 December, --before is not the day before.
void StatsToolTest::headings_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("heading");
    QTest::newRow("until a bare year") << QStringList{"delays", "--wheel", "TO", "--from", "1969", "--until", "1969"}
                                       << "TO Torino: 1969-03-08 to 1969-03-22, 3 draws of the wheel";
    QTest::newRow("before a draw") << QStringList{"ritardi", "--wheel", "TT", "--before", "2005-05-04"}
                                   << "TT Tutte: 1969-03-08 to 1969-03-22, 3 draws of the ten wheels, each counted once";
    QTest::newRow("one month, one position")
        << QStringList{"delays", "--wheel", "TT", "--month", "3", "--position", "2", "--closed-runs"}
        << "TT Tutte: 1969-03-08 to 1969-03-22, 3 draws of the ten wheels in March, each counted once; out only in "
           "position 2 (estratto determinato); maximum delay of closed runs only";
    QTest::newRow("records") << QStringList{"records", "--wheel", "VE", "--until", "2005"}
                             << "VE Venezia: 1969-03-08 to 2005-05-07, 5 draws of the wheel";
    QTest::newRow("followers") << QStringList{"spia", "--wheel", "TO", "--before", "05/05/2005", "53"}
                               << "TO Torino: 1969-03-08 to 2005-05-04, 4 draws of the wheel";
    QTest::newRow("profile") << QStringList{"profile", "TT", "53", "--from", "1969-03-09", "--until", "1999"}
                             << "Profile of 53 on TT Tutte: 1969-03-15 to 1969-03-22, 2 draws of the ten wheels, "
                                "each counted once";
    QTest::newRow("tabellone") << QStringList{"tabellone", "--wheel", "RN", "--until", "2005-05-06"}
                               << "Tabellone analitico after the draw of 2005-05-04 (2005 n. 1)\n"
                                  "RN Nazionale: 2005-05-04 to 2005-05-04, 1 draw of the wheel";
}

void StatsToolTest::headings()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, heading);
    test::TempHome home;
    QVERIFY(test::writeDrawArchive(home.archivePath(), kDraws));
    const Run run = runTool(arguments);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out.left(heading.size() + 1), heading + QLatin1Char('\n'));
}

void StatsToolTest::verifyCsv()
{
    test::TempHome home;
    QVERIFY(test::writeDrawArchive(home.archivePath(), prizedDraws()));
    // Played on Torino and Venezia after 2005-03-08: colpo 1 is the split draw, where
    // Torino (dated 03-16) holds 53 and 2, Venezia 53.
    const Run run = runTool({"verify", "--after", "2005-03-08", "--draws", "3", "--wheel", "TO", "--wheel", "VE",
                             "--stake", "1", "--csv", "--all", "2", "53", "90"});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    // Estratto at colpo 1: 1 EUR x 11.23 / 3 numbers / 2 wheels x 3 numbers out = 5.615.
    // Later estratti of 2 on Torino: 11.23 / 3 / 2 = 1.87. Ambo at colpo 1: 250 / 3 / 2 x 1
    // = 41.67. Terno: not out in 3 draws.
    QCOMPARE(run.out, lines({
                          "sorte,status,colpo,date,wheels,numbers,checked,win",
                          "estratto,won,1,2005-03-15,TO VE,2-53,3,5.62",
                          "estratto,won,2,2005-03-22,TO,2,3,1.87",
                          "estratto,won,3,2005-05-04,TO,2,3,1.87",
                          "ambo,won,1,2005-03-16,TO,2-53,3,41.67",
                          "terno,lost,,,,,3,0.00",
                      }));

    // Tutte by default, and the archive's end before the N colpi.
    const Run open = runTool({"verify", "--after", "2005-05-04", "--draws", "5", "--csv", "90", "77"});
    QCOMPARE(open.status, 0);
    QCOMPARE(open.out, lines({
                           "sorte,status,colpo,date,wheels,numbers,checked",
                           "estratto,won,1,2005-05-07,BA,90,1",
                           "ambo,open,,,,,1",
                       }));
}

void StatsToolTest::verifyReport()
{
    test::TempHome home;
    QVERIFY(test::writeDrawArchive(home.archivePath(), prizedDraws()));
    const Run run = runTool({"verify", "--after", "2005-03-08", "--draws", "2", "--wheel", "TO", "--stake", "1",
                             "53", "2", "90"});
    QCOMPARE(run.status, 0);
    QVERIFY2(run.out.contains(QLatin1String("Draws checked: 2 of 2, up to 2005-03-22.")), qPrintable(run.out));
    QVERIFY2(run.out.contains(QLatin1String("ambo       won at colpo 1, 2005-03-16: TO 2-53  win 83.33 EUR")),
             qPrintable(run.out));
    QVERIFY2(run.out.contains(QLatin1String("terno      lost: not out in 2 draws")), qPrintable(run.out));
}

// The chance columns on the small archive, against fractions worked out here.
void StatsToolTest::delaysChance()
{
    test::TempHome home;
    QVERIFY(test::writeDrawArchive(home.archivePath(), kDraws));
    const Run run = runTool({"delays", "--csv", "--chance", "--wheel", "TO", "--wheel", "TT", "53", "1-2"});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    // Torino, 5 draws. 53: delay 3, q^3 = (17/18)^3 = 4913/5832; expected 5/18 = 0.28;
    // z = (2 - 5/18) / sqrt(5 x 1/18 x 17/18) = 3.36. 1-2: out in 4 of 5; expected
    // 5 x 2/801 = 0.01; z = (4 - 10/801) / sqrt(5 x 2/801 x 799/801) = 35.73.
    // Tutte: three of the ten drawn each time (BA, TO, VE), a draw counted once:
    // 53 expected 5 (1 - (17/18)^3) = 0.79, 1-2 out in all 5: expected 5 (1 - (799/801)^3).
    const double ambo = 1 - std::pow(799.0 / 801, 3);
    const double tutteAmboZ = (5 - 5 * ambo) / std::sqrt(5 * ambo * (1 - ambo));
    const double tutte53 = 5 * (1 - 4913.0 / 5832);
    const double tutte53Z = (2 - tutte53) / std::sqrt(tutte53 * (4913.0 / 5832));
    QCOMPARE(run.out, lines({
                          "wheel,combination,delay,max_delay,frequency,last_date,p_delay,expected,z",
                          "TO,53,3,3,2,1969-03-16,0.842421,0.28,3.36",
                          "TO,1-2,0,1,4,2005-05-07,1,0.01,35.73",
                          QStringLiteral("TT,53,3,3,2,1969-03-16,%1,%2,%3")
                              .arg(QString::number(std::pow(17.0 / 18, 30), 'g', 6))
                              .arg(tutte53, 0, 'f', 2)
                              .arg(tutte53Z, 0, 'f', 2),
                          QStringLiteral("TT,1-2,0,0,5,2005-05-07,1,%1,%2").arg(5 * ambo, 0, 'f', 2).arg(tutteAmboZ, 0, 'f', 2),
                      }));

    // With --times the expectation is of the times out on the ten: 3 wheels x 5 draws x
    // 1/18, and 53 came out 3 times. By position a number is out with 1/90 per wheel draw:
    // 53 first on Torino once in 5 draws, delay 3; on Tutte the draw holds it first on
    // one of its 3 wheels with 1 - (89/90)^3.
    const Run times = runTool({"delays", "--csv", "--chance", "--times", "--wheel", "TT", "53"});
    QCOMPARE(times.status, 0);
    QCOMPARE(times.out, lines({"wheel,combination,delay,max_delay,frequency,last_date,times_out,p_delay,expected,z",
                               QStringLiteral("TT,53,3,3,2,1969-03-16,3,%1,0.83,%2")
                                   .arg(QString::number(std::pow(17.0 / 18, 30), 'g', 6))
                                   .arg((3 - 15.0 / 18) / std::sqrt(15.0 / 18 * 17 / 18), 0, 'f', 2)}));
    const Run position = runTool({"delays", "--csv", "--chance", "--position", "1", "--wheel", "TO,TT", "53"});
    QCOMPARE(position.status, 0);
    const double first = 1 - std::pow(89.0 / 90, 3);
    QCOMPARE(position.out, lines({"wheel,combination,delay,max_delay,frequency,last_date,p_delay,expected,z",
                                  QStringLiteral("TO,53,3,3,1,1969-03-16,%1,0.06,%2")
                                      .arg(QString::number(std::pow(89.0 / 90, 3), 'g', 10)) // ten digits from 0.9 up
                                      .arg((1 - 5.0 / 90) / std::sqrt(5.0 / 90 * 89 / 90), 0, 'f', 2),
                                  QStringLiteral("TT,53,3,3,1,1969-03-16,%1,%2,%3")
                                      .arg(QString::number(std::pow(89.0 / 90, 30), 'g', 6))
                                      .arg(5 * first, 0, 'f', 2)
                                      .arg((1 - 5 * first) / std::sqrt(5 * first * (1 - first)), 0, 'f', 2)}));

    // The heading gives Torino's uniformity: its 25 numbers out are 1 x4, 2 3 4 x5, 53 x2,
    // 5 x1, 6 x3; Pearson's sum (90/25) x 105 - 25 = 353, x 89/85 = 369.61.
    const Run table = runTool({"delays", "--chance", "--wheel", "TO", "53"});
    QCOMPARE(table.status, 0);
    QVERIFY2(table.out.contains(QLatin1String("Uniformity of the numbers (times out, every position): chi-square 369.61 (Pearson's x 89/85, "
                                              "89 degrees of freedom), p-value ")),
             qPrintable(table.out));
    QVERIFY2(table.out.contains(QRegularExpression(QStringLiteral("\\n53 +3 +3 +2 +1969-03-16 +1 in 1.2 +0.28 +3.36\\n"))),
             qPrintable(table.out));
}

// A chance in the CSV as the tool writes it: six significant digits, ten from 0.9 up.
QString chanceText(double p)
{
    return QString::number(p, 'g', p < 0.9 ? 6 : 10);
}

QString fixed2(double value)
{
    return QString::number(value, 'f', 2);
}

// An expected count as the tool writes it: two decimals, or three significant digits
// below 1 (0.0168, not 0.02).
QString expectedCount(double value)
{
    return value >= 1 ? fixed2(value) : QString::number(value, 'f', 2 - int(std::floor(std::log10(value))));
}

void StatsToolTest::chanceColumns_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("lines"); // lines the output holds, the header first

    const double q = 17.0 / 18, p = 1.0 / 18;
    // Torino before 2005-05-04: 3 draws. A row of delay d holds 90 p q^d numbers on average,
    // the row of the numbers never out 90 q^3.
    QTest::newRow("tabellone")
        << QStringList{"tabellone", "--csv", "--chance", "--wheel", "TO", "--before", "2005-05-04"}
        << QStringList{"wheel,delay,number,position,sincroni,p_delay,expected_in_row",
                       QStringLiteral("TO,3,7,,0,%1,%2").arg(chanceText(q * q * q), fixed2(90 * q * q * q)),
                       QStringLiteral("TO,1,53,1,2,%1,%2").arg(chanceText(q), fixed2(90 * p * q)),
                       QStringLiteral("TO,0,6,5,5,1,%1").arg(fixed2(90 * p))};
    // Venezia's 53: out in the second of 5 draws, then absent 3. The expected runs of at
    // least 3 in 5 draws: Q^3 (1 + (5 - 3) P).
    QTest::newRow("records")
        << QStringList{"records", "--csv", "--chance", "--wheel", "VE", "--top", "1", "53"}
        << QStringList{"wheel,combination,run,last_before,ended,p_delay,expected_runs",
                       QStringLiteral("VE,53,3,1969-03-15,,%1,%2").arg(chanceText(q * q * q), expectedCount(q * q * q * (1 + 2 * p)))};
    // Venezia's 10 closed runs: 1 between its first two exits. Closed runs of at least 1
    // in 5 draws: P Q (m - Q (1 - Q^m) / P), m = 5 - 1 - 1.
    QTest::newRow("records of closed runs")
        << QStringList{"records", "--csv", "--chance", "--closed-runs", "--wheel", "VE", "--top", "1", "10"}
        << QStringList{"wheel,combination,run,last_before,ended,p_delay,expected_runs",
                       QStringLiteral("VE,10,1,1969-03-08,1969-03-22,%1,%2")
                           .arg(chanceText(q), expectedCount(p * q * (3 - q * (1 - q * q * q) / p)))};
    // 53 on Torino within 2 draws: 2 windows, each holding a number with 1 - q^2.
    const double held = 1 - q * q;
    QTest::newRow("followers")
        << QStringList{"followers", "--csv", "--chance", "--wheel", "TO", "--within", "2", "--top", "1", "53"}
        << QStringList{"wheel,spia,number,count,windows,expected,lift,z",
                       QStringLiteral("TO,53,1,2,2,%1,%2,%3")
                           .arg(fixed2(2 * held), fixed2(2 / (2 * held)),
                                fixed2((2 - 2 * held) / std::sqrt(2 * held * (1 - held))))};
    // 53 on Torino: 2 of 5 draws, in first position once with delay 3; 2 of March's 3.
    QTest::newRow("profile")
        << QStringList{"profile", "--csv", "--chance", "TO", "53"}
        << QStringList{"figure,key,value,expected,last_before,ended,z,p_delay",
                       QStringLiteral("delay,,3,,,,,%1").arg(chanceText(q * q * q)),
                       QStringLiteral("frequency,,2,0.28,,,%1,").arg(fixed2((2 - 5 * p) / std::sqrt(5 * p * q))),
                       QStringLiteral("position,1,1,0.06,,,%1,").arg(fixed2((1 - 5.0 / 90) / std::sqrt(5.0 / 90 * 89 / 90))),
                       QStringLiteral("positional_delay,1,3,,,,,%1").arg(chanceText(std::pow(89.0 / 90, 3))),
                       QStringLiteral("month,3,2,0.17,,,%1,").arg(fixed2((2 - 3 * p) / std::sqrt(3 * p * q))),
                       QStringLiteral("month,5,0,0.11,,,%1,").arg(fixed2(-2 * p / std::sqrt(2 * p * q)))};
    // On Tutte (three wheels drawn each time) the times out beside 15 wheel draws.
    QTest::newRow("profile on Tutte")
        << QStringList{"scheda", "--csv", "--chance", "TT", "53"}
        << QStringList{"figure,key,value,expected,last_before,ended,z,p_delay",
                       QStringLiteral("times_out,,3,0.83,,,%1,").arg(fixed2((3 - 15 * p) / std::sqrt(15 * p * q))),
                       QStringLiteral("delay,,3,,,,,%1").arg(chanceText(std::pow(q, 30)))};
    // 5 numbers followed 53 in both windows (z 4.06); chance alone puts a number there
    // with held^2, the only count 3 sd or more away: 90 held^2 of the 90 pairs.
    QTest::newRow("followers' text")
        << QStringList{"spia", "--chance", "--wheel", "TO", "--within", "2", "53"}
        << QStringList{QStringLiteral("90 pairs examined: 5 at |z| >= 3, where chance alone gives %1.").arg(fixed2(90 * held * held))};
}

void StatsToolTest::chanceColumns()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, lines);
    test::TempHome home;
    QVERIFY(test::writeDrawArchive(home.archivePath(), kDraws));
    const Run run = runTool(arguments);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    const QStringList out = run.out.split(QLatin1Char('\n'));
    if (arguments.contains(QLatin1String("--csv")))
        QCOMPARE(out.first(), lines.first());
    for (const QString &line : lines)
        QVERIFY2(out.contains(line), qPrintable(line + QStringLiteral("\nnot in\n") + run.out));
}

void StatsToolTest::verifyFromAndTotals()
{
    test::TempHome home;
    QVERIFY(test::writeDrawArchive(home.archivePath(), prizedDraws()));
    // From the split draw itself: colpo 1 is the draw of 2005-03-15 (Torino's own date the
    // 16th). 2, 53, 90 on Torino for 3 colpi at 1 EUR: the estratto won at colpo 1 (2 and
    // 53: 11.23 x 2 / 3 = 7.49), the ambo at colpo 1 (250 / 3 = 83.33), the terno lost
    // after 3 colpi: staked 1 + 1 + 3 = 5.00, net 90.82 - 5.00.
    const Run run = runTool({"verify", "--from", "2005-03-15", "--draws", "3", "--wheel", "TO", "--stake", "1",
                             "--chance", "2", "53", "90"});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    const QStringList out = run.out.split(QLatin1Char('\n'));
    QCOMPARE(out[0], QStringLiteral("Forecast 2 53 90 on TO, 3 draws from 2005-03-15: colpo 1 is the draw of 2005-03-15"));
    QVERIFY2(run.out.contains(QLatin1String("\nStaked: 5.00 EUR (1.00 EUR on each sorte for each colpo played until it "
                                            "is won; colpi: estratto 1, ambo 1, terno 3)\nGross win: 90.82 EUR. Net: "
                                            "+85.82 EUR.\n")),
             qPrintable(run.out));
    // The terno with three numbers on one wheel in 3 colpi: 1 - (1 - 1/11748)^3, 1 in 3,916.
    QVERIFY2(run.out.contains(QLatin1String("a fair draw wins it within 3 colpi on 1 wheel 0.03% of the time (1 in 3,916)")),
             qPrintable(run.out));

    // With --all every hit is cashed and every colpo played.
    const Run csv = runTool({"verify", "--after", "2005-03-14", "--draws", "3", "--wheel", "TO", "--stake", "1",
                             "--all", "--chance", "--csv", "2", "53", "90"});
    QCOMPARE(csv.status, 0);
    // With three numbers one draw wins the estratto with 1 - C(87,5)/C(90,5) =
    // 6999411/43949268, the ambo with (3 C(87,3) + C(87,2))/C(90,5) = 321726/43949268.
    const double estratto = 1 - std::pow(1 - 6999411.0 / 43949268, 3);
    const double ambo = 1 - std::pow(1 - 321726.0 / 43949268, 3);
    QCOMPARE(csv.out.split(QLatin1Char('\n')).value(0), QStringLiteral("sorte,status,colpo,date,wheels,numbers,checked,win,chance"));
    QCOMPARE(csv.out.split(QLatin1Char('\n')).value(1),
             QStringLiteral("estratto,won,1,2005-03-16,TO,2-53,3,7.49,%1").arg(QString::number(estratto, 'g', 6)));
    QVERIFY2(csv.out.contains(QStringLiteral("\nambo,won,1,2005-03-16,TO,2-53,3,83.33,%1\n").arg(QString::number(ambo, 'g', 6))),
             qPrintable(csv.out));
}

void StatsToolTest::leaderChance()
{
    // No archive needed. On Tutte a draw is ten wheel draws: a capolista of 20 there is as
    // likely as one of 200 on one wheel.
    test::TempHome home;
    const Run one = runTool({"chance", "--leader", "200", "--leader", "0", "--csv"});
    QCOMPARE(one.err, QString());
    QCOMPARE(one.status, 0);
    const QStringList rows = one.out.split(QLatin1Char('\n'));
    QCOMPARE(rows.value(0), QStringLiteral("wheel,delay,probability,mean"));
    QVERIFY2(rows.value(1).startsWith(QLatin1String("1,200,0.000975")), qPrintable(one.out));
    QVERIFY2(rows.value(2).startsWith(QLatin1String("1,0,1,88.")), qPrintable(one.out));
    const Run tutte = runTool({"chance", "--leader", "20", "--wheel", "tt", "--csv"});
    QCOMPARE(tutte.status, 0);
    QCOMPARE(tutte.out.section(QLatin1Char('\n'), 1, 1).section(QLatin1Char(','), 2, 2),
             rows.value(1).section(QLatin1Char(','), 2, 2));
    QVERIFY(tutte.out.section(QLatin1Char('\n'), 1, 1).startsWith(QLatin1String("TT,20,")));

    const Run text = runTool({"chance", "--leader", "150"});
    QCOMPARE(text.status, 0);
    QVERIFY2(text.out.contains(QRegularExpression(QStringLiteral("^mean 88\\.\\d\\d, median \\d+, percentiles 90th"),
                                                  QRegularExpression::MultilineOption)),
             qPrintable(text.out));

    // A number absent 257 draws on one wheel: (17/18)^257.
    const Run delay = runTool({"chance", "--delay", "257", "--csv"});
    QCOMPARE(delay.status, 0);
    QCOMPARE(delay.out, lines({"wheel,sorte,delay,probability",
                               QStringLiteral("1,1,257,%1").arg(QString::number(std::pow(17.0L / 18, 257), 'g', 6))}));
}

void StatsToolTest::stateCommands_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expected"); // the output's lines; "..." skips the lines up to the next

    // kDraws on Torino: 53 in fifth position, then first (the draw dated a day late);
    // 1 2 3 4 in the first four positions of most draws.
    // kDraws, delays: 53 first on Torino in its split draw, fifth before; 1 first on Bari
    // and Torino; Venezia's 53 in the second draw only, its 10 in every other.
    QTest::newRow("delays by position, with the times out")
        << QStringList{"delays", "--csv", "--wheel", "TO,TT", "--position", "1", "--times", "53", "1"}
        << QStringList{"wheel,combination,delay,max_delay,frequency,last_date,times_out", "TO,53,3,3,1,1969-03-16,1",
                       "TO,1,0,1,4,2005-05-07,4", "TT,53,3,3,1,1969-03-16,1", "TT,1,0,0,5,2005-05-07,7"};
    QTest::newRow("delays on Tutte with the times out")
        << QStringList{"delays", "--csv", "--wheel", "TT", "--times", "53", "1-2"}
        << QStringList{"wheel,combination,delay,max_delay,frequency,last_date,times_out", "TT,53,3,3,2,1969-03-16,3",
                       "TT,1-2,0,0,5,2005-05-07,7"};
    QTest::newRow("delays of one month")
        << QStringList{"delays", "--csv", "--wheel", "TO", "--month", "5", "53", "1"}
        << QStringList{"wheel,combination,delay,max_delay,frequency,last_date", "TO,53,2,2,0,", "TO,1,0,0,2,2005-05-07"};
    QTest::newRow("delays of closed runs")
        << QStringList{"delays", "--csv", "--wheel", "VE", "--closed-runs", "10", "53", "6"}
        << QStringList{"wheel,combination,delay,max_delay,frequency,last_date", "VE,53,3,0,1,1969-03-15",
                       "VE,10,0,1,4,2005-05-07", "VE,6,0,0,5,2005-05-07"};
    QTest::newRow("delays by frequency")
        << QStringList{"delays", "--csv", "--wheel", "TO", "--sort", "frequency", "--top", "3", "53", "5", "6", "1"}
        << QStringList{"wheel,combination,delay,max_delay,frequency,last_date", "TO,1,0,1,4,2005-05-07",
                       "TO,6,0,2,3,2005-05-07", "TO,53,3,3,2,1969-03-16"};
    QTest::newRow("delays by maximum delay")
        << QStringList{"delays", "--csv", "--wheel", "TO", "--sort", "MAX", "6", "1", "5", "53"}
        << QStringList{"wheel,combination,delay,max_delay,frequency,last_date", "TO,5,3,3,1,1969-03-16",
                       "TO,53,3,3,2,1969-03-16", "TO,6,0,2,3,2005-05-07", "TO,1,0,1,4,2005-05-07"};
    QTest::newRow("delays by number")
        << QStringList{"delays", "--csv", "--wheel", "TO", "--sort", "number", "53", "6", "1", "5"}
        << QStringList{"wheel,combination,delay,max_delay,frequency,last_date", "TO,1,0,1,4,2005-05-07",
                       "TO,5,3,3,1,1969-03-16", "TO,6,0,2,3,2005-05-07", "TO,53,3,3,2,1969-03-16"};
    QTest::newRow("tabellone before a draw")
        << QStringList{"tabellone", "--csv", "--wheel", "TO", "--before", "2005-05-04"}
        << QStringList{"wheel,delay,number,position,sincroni", "TO,3,7,,0", "...", "TO,1,53,1,2", "TO,1,5,5,2",
                       "TO,0,1,1,5", "TO,0,2,2,5", "TO,0,3,3,5", "TO,0,4,4,5", "TO,0,6,5,5"};
    QTest::newRow("tabellone after a draw")
        << QStringList{"tabellone", "--csv", "--wheel", "TO", "--until", "2005-05-04"}
        << QStringList{"wheel,delay,number,position,sincroni", "TO,4,7,,0", "...", "TO,2,53,1,2", "TO,2,5,5,2",
                       "TO,0,1,1,5", "TO,0,2,2,5", "TO,0,3,3,5", "TO,0,4,4,5", "TO,0,6,5,5"};
    QTest::newRow("records of one number, longest first")
        << QStringList{"records", "--csv", "--wheel", "TO", "53"}
        << QStringList{"wheel,combination,run,last_before,ended", "TO,53,3,1969-03-16,", "TO,53,0,,1969-03-08",
                       "TO,53,0,1969-03-08,1969-03-16"};
    QTest::newRow("records of several, the top three")
        << QStringList{"record", "--csv", "--wheel", "VE", "--top", "3", "6", "10", "53"}
        << QStringList{"wheel,combination,run,last_before,ended", "VE,53,3,1969-03-15,", "VE,10,1,1969-03-08,1969-03-22",
                       "VE,53,1,,1969-03-15"};
    QTest::newRow("records: closed runs only")
        << QStringList{"records", "--csv", "--wheel", "VE", "--closed-runs", "--top", "1", "10"}
        << QStringList{"wheel,combination,run,last_before,ended", "VE,10,1,1969-03-08,1969-03-22"};
    QTest::newRow("followers within two draws")
        << QStringList{"spia", "--csv", "--wheel", "TO", "--within", "2", "--top", "3", "53"}
        << QStringList{"wheel,spia,number,count,windows", "TO,53,1,2,2", "TO,53,2,2,2", "TO,53,3,2,2"};
    QTest::newRow("followers: a window not over")
        << QStringList{"followers", "--csv", "--wheel", "TO", "--until", "1969-03-15", "--top", "2", "53"}
        << QStringList{"wheel,spia,number,count,windows", "TO,53,2,1,1", "TO,53,3,1,1"};
}

void StatsToolTest::stateCommands()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expected);
    test::TempHome home;
    QVERIFY(test::writeDrawArchive(home.archivePath(), kDraws));
    const Run run = runTool(arguments);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    QStringList out = run.out.split(QLatin1Char('\n'));
    QCOMPARE(out.takeLast(), QString());
    // "..." stands for the lines up to the one that follows it.
    const qsizetype skip = expected.indexOf(QStringLiteral("..."));
    if (skip >= 0) {
        const qsizetype resume = out.indexOf(expected[skip + 1]);
        QVERIFY2(resume > skip, qPrintable(run.out));
        out.remove(skip, resume - skip);
        expected.removeAt(skip);
    }
    QCOMPARE(out, expected);
}

void StatsToolTest::stateReports()
{
    test::TempHome home;
    QVERIFY(test::writeDrawArchive(home.archivePath(), kDraws));
    // The tabellone names its state and marks the coppia of Torino, 53 and 5.
    const Run tabellone = runTool({"tabellone", "--wheel", "TO,VE", "--before", "2005-05-04"});
    QCOMPARE(tabellone.status, 0);
    QVERIFY2(tabellone.out.startsWith(QLatin1String("Tabellone analitico after the draw of 1969-03-22 (1969 n. 3)\n")),
             qPrintable(tabellone.out));
    QVERIFY2(tabellone.out.contains(QLatin1String("    1 |  53*  .   .   .   5* |   .   .   .   .  53 \n")),
             qPrintable(tabellone.out));
    // Sincroni side by side keep a blank between a mark and the next number.
    QVERIFY2(tabellone.out.contains(QLatin1String("|   6*  7*  8*  9* 10*\n")), qPrintable(tabellone.out));
    QVERIFY2(tabellone.out.contains(QLatin1String("  TO Torino: delay 1, coppia sincrona 53 5\n")), qPrintable(tabellone.out));
    QVERIFY2(tabellone.out.contains(QLatin1String("  VE Venezia: delay 0, cinquina sincrona 6 7 8 9 10\n")),
             qPrintable(tabellone.out));

    // The profile of 53 on Torino: out in fifth, then in first position, both in March.
    const Run profile = runTool({"scheda", "--csv", "TO", "53"});
    QCOMPARE(profile.status, 0);
    const QStringList lines = profile.out.split(QLatin1Char('\n'));
    for (const char *line : {"delay,,3,,,", "max_delay,,3,,,", "max_closed_run,,0,,,", "frequency,,2,0.28,,",
                             "last_date,,1969-03-16,,,", "position,1,1,0.06,,", "position,5,1,0.06,,",
                             "positional_delay,1,3,,,", "positional_delay,5,4,,,", "month_draws,3,3,,,",
                             "month,3,2,0.17,,", "month,5,0,0.11,,", "run,1,0,,,1969-03-08",
                             "run,2,0,,1969-03-08,1969-03-16", "run,3,3,,1969-03-16,"})
        QVERIFY2(lines.contains(QLatin1String(line)), line);
    const Run text = runTool({"profile", "Torino", "53"});
    QVERIFY2(text.out.startsWith(QLatin1String("Profile of 53 on TO Torino: 1969-03-08 to 2005-05-07, 5 draws of the wheel\n")),
             qPrintable(text.out));
}

void StatsToolTest::badInput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    QTest::newRow("unknown wheel") << QStringList{"delays", "--wheel", "XY"} << "unknown wheel \"XY\"";
    QTest::newRow("number beyond 90") << QStringList{"delays", "91"} << "not a number from 1 to 90";
    QTest::newRow("number 0 in an ambo") << QStringList{"delays", "0-5"} << "\"0\", not a number from 1 to 90";
    QTest::newRow("repeated number") << QStringList{"delays", "5-5"} << "repeats the number 5";
    QTest::newRow("six numbers") << QStringList{"delays", "1-2-3-4-5-6"} << "at most five";
    QTest::newRow("no such date") << QStringList{"delays", "--from", "2023-02-29"} << "there is no such date";
    QTest::newRow("not a date") << QStringList{"delays", "--until", "yesterday"} << "is not a date";
    QTest::newRow("from after until") << QStringList{"delays", "--from", "2020-01-02", "--until", "2020/01/01"}
                                      << "--from 2020-01-02 comes after --until 2020-01-01";
    QTest::newRow("until with before") << QStringList{"delays", "--until", "2020", "--before", "2020-06-01"}
                                       << "--until and --before exclude each other";
    QTest::newRow("years backwards") << QStringList{"delays", "--from", "2021", "--until", "2020"}
                                     << "--from 2021-01-01 comes after --until 2020-12-31";
    QTest::newRow("unknown wheel in a list") << QStringList{"delays", "--wheel", "NA,XY"} << "unknown wheel \"XY\"";
    QTest::newRow("ambi and combinations") << QStringList{"delays", "--ambi", "1-2"} << "either --ambi or";
    QTest::newRow("top zero") << QStringList{"delays", "--top", "0"} << "not a positive whole number";
    QTest::newRow("unknown option") << QStringList{"delays", "--colpi"} << "colpi";
    QTest::newRow("no numbers") << QStringList{"verify", "--after", "2020-01-01", "--draws", "5"} << "verify needs NUMBER...";
    QTest::newRow("eleven numbers") << QStringList{"verify", "--after", "2020-01-01", "--draws", "5", "1", "2", "3",
                                                   "4", "5", "6", "7", "8", "9", "10", "11"}
                                    << "11 numbers given";
    QTest::newRow("number given twice") << QStringList{"verify", "--after", "2020-01-01", "--draws", "5", "7", "7"}
                                        << "the number 7 is given twice";
    QTest::newRow("number 0") << QStringList{"verify", "--after", "2020-01-01", "--draws", "5", "0"}
                              << "\"0\" is not a number from 1 to 90";
    QTest::newRow("draws zero") << QStringList{"verify", "--after", "2020-01-01", "--draws", "0", "7"}
                                << "--draws \"0\" is not a positive whole number";
    QTest::newRow("draws not a number") << QStringList{"verify", "--after", "2020-01-01", "--draws", "ten", "7"}
                                        << "--draws \"ten\"";
    QTest::newRow("no after") << QStringList{"verify", "--draws", "3", "7"} << "--after DATE or --from DATE is needed";
    QTest::newRow("after no such date") << QStringList{"verify", "--after", "2021-13-01", "--draws", "3", "7"}
                                        << "there is no such date";
    QTest::newRow("verify unknown wheel") << QStringList{"verify", "--after", "2020-01-01", "--draws", "3",
                                                         "--wheel", "ZZ", "7"}
                                          << "unknown wheel \"ZZ\"";
    QTest::newRow("after and from") << QStringList{"verify", "--after", "2020-01-01", "--from", "2020-01-02",
                                                   "--draws", "3", "7"}
                                    << "--after and --from exclude each other";
    QTest::newRow("chance without a question") << QStringList{"chance"} << "--leader D or --delay D is needed";
    QTest::newRow("leader below zero") << QStringList{"chance", "--leader", "-1"} << "not a whole number of draws";
    QTest::newRow("sorte beyond cinquina") << QStringList{"chance", "--delay", "9", "--sorte", "6"}
                                           << "--sorte \"6\" is not from 1";
    QTest::newRow("position beyond 5") << QStringList{"delays", "--position", "6"} << "--position \"6\" is not a whole number from 1 to 5";
    QTest::newRow("month 13") << QStringList{"delays", "--month", "13"} << "--month \"13\" is not a whole number from 1 to 12";
    QTest::newRow("position of an ambo") << QStringList{"delays", "--position", "1", "1-2"} << "--position counts numbers only";
    QTest::newRow("position of all the ambi") << QStringList{"delays", "--position", "1", "--ambi"} << "--position counts numbers only";
    QTest::newRow("unknown order") << QStringList{"delays", "--sort", "date"} << "--sort \"date\" is not delay, max, frequency or number";
    QTest::newRow("records before with until") << QStringList{"records", "--until", "2020", "--before", "2020-06-01"}
                                               << "--until and --before exclude each other";
    QTest::newRow("tabellone of Tutte") << QStringList{"tabellone", "--wheel", "TT"} << "Tutte has no tabellone";
    QTest::newRow("profile never out") << QStringList{"profile", "TO", "77"} << "77 never came out on Torino";
    QTest::newRow("profile of a wheel not drawn") << QStringList{"scheda", "CA", "1"} << "1 never came out on Cagliari";
    QTest::newRow("profile without a combination") << QStringList{"profile", "TO"} << "profile takes exactly 2";
    QTest::newRow("spia beyond 90") << QStringList{"followers", "--wheel", "BA", "91"} << "the spia \"91\" is not a number";
    QTest::newRow("within zero") << QStringList{"spia", "--wheel", "BA", "--within", "0", "5"}
                                 << "--within \"0\" is not a whole number from 1 to 1000000";
    // A window reaching past the end of an int from any draw.
    QTest::newRow("within the largest int") << QStringList{"spia", "--wheel", "BA", "--within", "2147483647", "5"}
                                            << "--within \"2147483647\" is not a whole number from 1 to 1000000";
    QTest::newRow("within past an int") << QStringList{"spia", "--wheel", "BA", "--within", "4294967297", "5"}
                                        << "--within \"4294967297\" is not a whole number from 1 to 1000000";
    QTest::newRow("followers without a wheel") << QStringList{"followers", "5"} << "--wheel WHEEL is needed";
    QTest::newRow("followers on two wheels") << QStringList{"followers", "--wheel", "BA,NA", "5"} << "one wheel";
    QTest::newRow("stake not an amount") << QStringList{"verify", "--after", "2020-01-01", "--draws", "3", "--stake",
                                                        "-1", "7"}
                                         << "--stake";
    QTest::newRow("stake before the prize table") << QStringList{"verify", "--after", "1969-03-08", "--draws", "2",
                                                                 "--wheel", "TO", "--stake", "1", "53"}
                                                  << "no prizes known for a draw of 1969-03-15: the prize table covers "
                                                     "draws from 2005-01-01 on";
}

void StatsToolTest::badInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    test::TempHome home;
    QVERIFY(test::writeDrawArchive(home.archivePath(), kDraws));
    const Run run = runTool(arguments);
    QCOMPARE(run.status, 2);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
}

void StatsToolTest::archiveWithoutDates()
{
    {
        test::TempHome home;
        QVERIFY(test::writeDrawArchive(home.archivePath(), kDraws, test::ArchiveSchema::WithoutDates));
        for (const QStringList &arguments : {QStringList{"delays"}, QStringList{"verify", "--after", "2000-01-01",
                                                                                 "--draws", "3", "7"}}) {
            const Run run = runTool(arguments);
            QCOMPARE(run.status, 1);
            QCOMPARE(run.out, QString());
            QVERIFY2(run.err.contains(QLatin1String("has no draw dates")) && run.err.contains(QLatin1String("adds the dates")),
                     qPrintable(run.err));
        }
    }
    {
        // An archive without the national wheel serves the ten, and says so when RN is asked.
        test::TempHome home;
        QVERIFY(test::writeDrawArchive(home.archivePath(), kDraws, test::ArchiveSchema::WithoutNational));
        QCOMPARE(runTool({"delays", "--wheel", "TT", "53"}).status, 0);
        const Run run = runTool({"delays", "--wheel", "RN"});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QLatin1String("no national wheel")), qPrintable(run.err));
    }
    {
        test::TempHome home;
        const Run run = runTool({"delays"});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QLatin1String("zentovar")), qPrintable(run.err));
    }
}

// The whole history built from the three shared files by the tool's own import, and the
// tool's figures compared with a second computation: SQL queries on the same archive and
// a plain walk over their rows.
void StatsToolTest::realHistory()
{
    const QStringList files =
        test::sharedHistoryFiles(qEnvironmentVariable("QUINTAVIO_SHARED_DIR", QStringLiteral(QUINTAVIO_SHARED_DIR)));
    if (files.isEmpty())
        QSKIP("the shared data folder is not beside the project");
    test::TempHome home;
    QVERIFY(test::importHistoryFiles(files, 60000));

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plain"));
    db.setDatabaseName(home.archivePath());
    QVERIFY(db.open());
    auto scalar = [&](const QString &sql) {
        QSqlQuery q(db);
        if (!q.exec(sql) || !q.next())
            qWarning() << sql << q.lastError().text();
        return q.value(0).toString();
    };
    // The rows of the wheels (all ten for TT) that were drawn in the period and satisfy
    // `condition`: a draw's key (year and number, in draw order) and the row's date.
    auto rows = [&](const QString &wheel, const QString &where, const QString &condition) {
        QStringList tables;
        if (wheel == QLatin1String("TT"))
            tables = kTables.mid(0, 10);
        else
            tables << kTables[kCodes.indexOf(wheel)];
        QStringList selects;
        for (const QString &t : tables)
            selects << QStringLiteral("SELECT ANNO * 1000 + CONCORSO AS k, DATA FROM %1 WHERE E1 IS NOT NULL AND %2 AND %3")
                           .arg(t, where, condition);
        return QStringLiteral("(%1)").arg(selects.join(QStringLiteral(" UNION ALL ")));
    };
    auto holds = [](const QString &combination) {
        QStringList conditions;
        for (const QString &n : combination.split(QLatin1Char('-')))
            conditions << QStringLiteral("%1 IN (E1, E2, E3, E4, E5)").arg(n.toInt());
        return conditions.join(QStringLiteral(" AND "));
    };

    struct Case
    {
        QString wheel;
        QString combination;
        QString from, until;
        QString position = {}; // the estratto determinato's position
        QString month = {};    // only the draws of this month of the year
    };
    // Cagliari and Genova were not drawn before July 1939; Tutte over the 1871-1938 years
    // has eight wheels; the national wheel starts in 2005.
    const std::vector<Case> cases{{"BA", "53", "", ""},          {"NA", "90", "1990-01-01", "2010-12-31"},
                                  {"RN", "7", "", ""},           {"VE", "25-90", "", ""},
                                  {"TT", "8", "", "1970-06-30"}, {"CA", "1-2", "1930-01-01", "1950-12-31"},
                                  {"GE", "4-40", "", ""},        {"TT", "1-2-3", "", ""},
                                  {"FI", "82", "", "2018-12-03", "1"}, {"TT", "53", "1900-01-01", "", "3"},
                                  {"PA", "7", "1939-01-01", "", "", "8"}, {"TT", "77", "", "", "", "12"}};
    // The tool's rows, one run per period with every wheel and combination of that period.
    std::map<QString, QString> figures; // "from until position month wheel,combination" -> CSV row
    auto asked = [](const Case &c) {
        return QStringList{c.from, c.until, c.position, c.month}.join(QLatin1Char(' ')) + QLatin1Char(' ');
    };
    for (const Case &c : cases) {
        const QString period = asked(c);
        if (figures.count(period + c.wheel + QLatin1Char(',') + c.combination))
            continue;
        QStringList arguments{"delays", "--csv"};
        if (!c.from.isEmpty())
            arguments << "--from" << c.from;
        if (!c.until.isEmpty())
            arguments << "--until" << c.until;
        if (!c.position.isEmpty())
            arguments << "--position" << c.position;
        if (!c.month.isEmpty())
            arguments << "--month" << c.month;
        for (const Case &other : cases) {
            if (asked(other) == period)
                arguments << "--wheel" << other.wheel << other.combination;
        }
        const Run run = runTool(arguments);
        QVERIFY2(run.status == 0, qPrintable(run.err));
        for (const QString &line : run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(1))
            figures[period + line.section(QLatin1Char(','), 0, 1)] = line;
    }
    for (const Case &c : cases) {
        QString where = QStringLiteral("1");
        if (!c.from.isEmpty())
            where += QStringLiteral(" AND DATA >= '%1'").arg(c.from);
        if (!c.until.isEmpty())
            where += QStringLiteral(" AND DATA <= '%1'").arg(c.until);
        if (!c.month.isEmpty())
            where += QStringLiteral(" AND CAST(strftime('%m', DATA) AS INTEGER) = %1").arg(c.month);
        const QStringList row = figures[asked(c) + c.wheel + QLatin1Char(',') + c.combination].split(QLatin1Char(','));
        QCOMPARE(row.size(), 6);

        const QString drawn = rows(c.wheel, where, QStringLiteral("1"));
        const QString held = rows(c.wheel, where,
                                  c.position.isEmpty() ? holds(c.combination)
                                                       : QStringLiteral("E%1 = %2").arg(c.position, c.combination));
        // Walk the wheel's draws in order, each marked when it holds the combination.
        QSqlQuery walk(db);
        QVERIFY2(walk.exec(QStringLiteral("SELECT k, k IN (SELECT k FROM %2) FROM (SELECT DISTINCT k FROM %1) "
                                          "ORDER BY k")
                               .arg(drawn, held)),
                 qPrintable(walk.lastError().text()));
        int since = 0, longest = 0, times = 0;
        while (walk.next()) {
            if (walk.value(1).toInt() == 1) {
                longest = std::max(longest, since);
                since = 0;
                ++times;
            } else {
                ++since;
            }
        }
        longest = std::max(longest, since);
        const QString what = c.wheel + QLatin1Char(' ') + c.combination;
        QVERIFY2(times > 0, qPrintable(what));
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(DISTINCT k) FROM %1").arg(held)).toInt(), times);
        const QString expected = QStringList{c.wheel, c.combination, QString::number(since), QString::number(longest),
                                             QString::number(times),
                                             scalar(QStringLiteral("SELECT MAX(DATA) FROM %1").arg(held))}
                                     .join(QLatin1Char(','));
        QCOMPARE(row.join(QLatin1Char(',')), expected);
    }

    // A forecast: the first colpo of the estratto and of the ambo, counted by SQL.
    struct Forecast
    {
        QString wheel;
        QString after;
        QStringList numbers;
    };
    const std::vector<Forecast> forecasts{{"NA", "2017-01-24", {"53", "25"}},
                                          {"TT", "1939-01-01", {"1", "2", "3"}},
                                          {"CA", "1938-12-01", {"7", "77"}}};
    for (const Forecast &f : forecasts) {
        const Run run = runTool(QStringList{"verify", "--csv", "--after", f.after, "--draws", "500", "--wheel", f.wheel}
                                + f.numbers);
        QCOMPARE(run.status, 0);
        const QStringList out = run.out.split(QLatin1Char('\n'));
        const QString after = QStringLiteral("DATA > '%1'").arg(f.after);
        for (int sorte = 1; sorte <= 2; ++sorte) {
            // Draws with at least `sorte` of the numbers on one wheel.
            QStringList any;
            for (const QString &n : f.numbers)
                any << QStringLiteral("(%1 IN (E1, E2, E3, E4, E5))").arg(n);
            const QString hit = QStringLiteral("%1 >= %2").arg(any.join(QStringLiteral(" + "))).arg(sorte);
            const QString first = scalar(QStringLiteral("SELECT MIN(k) FROM %1").arg(rows(f.wheel, after, hit)));
            QVERIFY2(!first.isEmpty(), qPrintable(f.wheel));
            const int colpo = scalar(QStringLiteral("SELECT COUNT(DISTINCT k) FROM %1 WHERE k <= %2")
                                         .arg(rows(f.wheel, after, QStringLiteral("1")), first))
                                  .toInt();
            const QString date = scalar(QStringLiteral("SELECT MIN(DATA) FROM %1 WHERE k = %2")
                                            .arg(rows(f.wheel, after, hit), first));
            const QStringList row = out.value(sorte).split(QLatin1Char(','));
            QCOMPARE(row.mid(0, 4).join(QLatin1Char(',')),
                     QStringLiteral("%1,won,%2,%3").arg(sorte == 1 ? "estratto" : "ambo").arg(colpo).arg(date));
        }
    }
    // Bari's uniformity from 1939 to 1999: each number's times out counted by SQL, Pearson's
    // sum worked here, x 89/85, beside the tool's heading.
    {
        QStringList columns;
        for (int e = 1; e <= 5; ++e)
            columns << QStringLiteral("SELECT E%1 AS n FROM bari WHERE E1 IS NOT NULL AND DATA >= '1939-01-01' AND "
                                      "DATA <= '1999-12-31'")
                           .arg(e);
        QSqlQuery counts(db);
        QVERIFY(counts.exec(QStringLiteral("SELECT n, COUNT(*) FROM (%1) GROUP BY n").arg(columns.join(QStringLiteral(" UNION ALL ")))));
        std::vector<double> timesOut(91, 0.0);
        double total = 0;
        while (counts.next()) {
            timesOut[std::size_t(counts.value(0).toInt())] = counts.value(1).toDouble();
            total += counts.value(1).toDouble();
        }
        double pearson = 0;
        for (int n = 1; n <= 90; ++n)
            pearson += std::pow(timesOut[std::size_t(n)] - total / 90, 2) / (total / 90);
        const Run run = runTool({"delays", "--chance", "--wheel", "BA", "--from", "1939-01-01", "--until", "1999-12-31",
                                 "--top", "1"});
        QCOMPARE(run.status, 0);
        const QString expected = QStringLiteral("chi-square %1 (").arg(pearson * 89 / 85, 0, 'f', 2);
        QVERIFY2(run.out.contains(expected), qPrintable(expected + QLatin1Char('\n') + run.out));
    }

    // The state of the game, walked here over one table's rows in draw order: the rows of
    // the wheel drawn (dated before `before` when given), each with its date and numbers.
    struct WheelRow
    {
        QString date;
        std::array<int, 5> numbers{};
    };
    auto wheelRows = [&](const QString &table, const QString &before) {
        std::vector<WheelRow> result;
        QSqlQuery q(db);
        const QString sql = QStringLiteral("SELECT DATA, E1, E2, E3, E4, E5 FROM %1 WHERE E1 IS NOT NULL%2 "
                                           "ORDER BY ANNO * 1000 + CONCORSO")
                                .arg(table, before.isEmpty() ? QString() : QStringLiteral(" AND DATA < '%1'").arg(before));
        if (!q.exec(sql))
            qWarning() << sql << q.lastError().text();
        while (q.next()) {
            WheelRow row;
            row.date = q.value(0).toString().left(10);
            for (int i = 0; i < 5; ++i)
                row.numbers[std::size_t(i)] = q.value(1 + i).toInt();
            result.push_back(row);
        }
        return result;
    };

    // Genova's tabellone before 2016-07-14: each number's delay, last position and the
    // numbers sharing its last draw.
    {
        const std::vector<WheelRow> genova = wheelRows(QStringLiteral("genova"), QStringLiteral("2016-07-14"));
        std::map<int, std::pair<int, int>> last; // number -> row, position
        for (int r = 0; r < int(genova.size()); ++r) {
            for (int p = 0; p < 5; ++p)
                last[genova[std::size_t(r)].numbers[std::size_t(p)]] = {r, p + 1};
        }
        QStringList expected{"wheel,delay,number,position,sincroni"};
        std::multimap<int, QString, std::greater<>> byDelay; // rows by delay, then position
        for (const auto &[n, at] : last) {
            int sharing = 0;
            for (const auto &[m, other] : last)
                sharing += other.first == at.first ? 1 : 0;
            const int delay = int(genova.size()) - at.first - 1;
            byDelay.emplace(delay * 10 - at.second, QStringLiteral("GE,%1,%2,%3,%4").arg(delay).arg(n).arg(at.second).arg(sharing));
        }
        for (const auto &[order, line] : byDelay)
            expected << line;
        const Run tabellone = runTool({"tabellone", "--csv", "--wheel", "GE", "--before", "14/07/2016"});
        QCOMPARE(tabellone.status, 0);
        QCOMPARE(tabellone.out, lines(expected));
    }

    // Bari's records: each number's longest run with the dates around it (the earliest of
    // equal runs).
    {
        const std::vector<WheelRow> bari = wheelRows(QStringLiteral("bari"), QString());
        std::map<int, QString> record; // number -> "run,last_before,ended"
        std::map<int, int> longest, lastRow;
        for (int n = 1; n <= 90; ++n) {
            longest[n] = -1;
            lastRow[n] = -1;
        }
        auto close = [&](int n, int end, const QString &ended) {
            const int run = end - lastRow[n] - 1;
            if (run > longest[n]) {
                longest[n] = run;
                record[n] = QStringLiteral("%1,%2,%3")
                                .arg(run)
                                .arg(lastRow[n] < 0 ? QString() : bari[std::size_t(lastRow[n])].date, ended);
            }
        };
        for (int r = 0; r < int(bari.size()); ++r) {
            for (int n : bari[std::size_t(r)].numbers) {
                close(n, r, bari[std::size_t(r)].date);
                lastRow[n] = r;
            }
        }
        for (int n = 1; n <= 90; ++n)
            close(n, int(bari.size()), QString());
        const Run records = runTool({"records", "--csv", "--wheel", "BA", "--from", "1871"});
        QCOMPARE(records.status, 0);
        const QStringList out = records.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(out.size(), 91);
        int previous = INT_MAX;
        for (const QString &line : out.mid(1)) {
            const int n = line.section(QLatin1Char(','), 1, 1).toInt();
            QCOMPARE(line, QStringLiteral("BA,%1,%2").arg(n).arg(record[n]));
            QVERIFY(longest[n] <= previous);
            previous = longest[n];
        }

    }

    // Roma's followers of 90 within 2 draws.
    {
        const std::vector<WheelRow> roma = wheelRows(QStringLiteral("roma"), QString());
        std::map<int, int> followed;
        int windows = 0;
        for (std::size_t r = 0; r + 2 < roma.size(); ++r) {
            if (std::find(roma[r].numbers.begin(), roma[r].numbers.end(), 90) == roma[r].numbers.end())
                continue;
            ++windows;
            std::set<int> seen(roma[r + 1].numbers.begin(), roma[r + 1].numbers.end());
            seen.insert(roma[r + 2].numbers.begin(), roma[r + 2].numbers.end());
            for (int n : seen)
                ++followed[n];
        }
        const Run followers = runTool({"spia", "--csv", "--wheel", "Roma", "--within", "2", "90"});
        QCOMPARE(followers.status, 0);
        const QStringList out = followers.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(out.size(), 91);
        for (const QString &line : out.mid(1)) {
            const int n = line.section(QLatin1Char(','), 2, 2).toInt();
            QCOMPARE(line, QStringLiteral("RM,90,%1,%2,%3").arg(n).arg(followed[n]).arg(windows));
        }

    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("plain"));
}

// The same history imported into the embedded archive and into the PostgreSQL server
// behind the alias (DATE columns, folded table names) gives the same figures.
void StatsToolTest::databaseServer()
{
    if (!test::pgServerAvailable())
        QSKIP(test::noPgServerReason);
    QTemporaryDir dir;
    QFile history(dir.filePath(QStringLiteral("history.txt")));
    QVERIFY(history.open(QIODevice::WriteOnly));
    // Torino of the second draw on a day of its own, the national wheel on every draw.
    history.write("2019/12/21\tBA\t1\t2\t3\t4\t5\n2019/12/21\tTO\t53\t7\t8\t9\t10\n2019/12/21\tRN\t53\t2\t3\t4\t5\n"
                  "2019/12/24\tBA\t53\t12\t13\t14\t15\n2019/12/24\tRN\t21\t22\t23\t24\t25\n"
                  "2019/12/25\tTO\t16\t17\t18\t19\t20\n"
                  "2019/12/28\tBA\t1\t2\t3\t4\t6\n2019/12/28\tTO\t1\t2\t53\t4\t5\n2019/12/28\tRN\t1\t2\t3\t4\t5\n"
                  "2019/12/31\tBA\t11\t2\t3\t4\t7\n2019/12/31\tTO\t31\t32\t33\t34\t35\n"
                  "2019/12/31\tRN\t41\t42\t43\t44\t45\n");
    history.close();
    const QList<QStringList> commands{
        {"delays", "--csv", "--wheel", "BA", "--wheel", "TO", "--wheel", "RN", "--wheel", "TT", "53", "2-3", "1-2-3"},
        {"delays", "--csv", "--wheel", "TO", "--until", "2019-12-25", "53"},
        {"verify", "--csv", "--all", "--after", "2019-12-21", "--draws", "3", "--stake", "2", "53", "2", "3"},
        {"verify", "--csv", "--after", "2019-12-21", "--draws", "5", "--wheel", "RN", "--wheel", "TO", "53", "1"},
    };

    QStringList embedded;
    {
        test::TempHome home;
        const Run imported = runTool({"import", history.fileName()});
        QVERIFY2(imported.status == 0, qPrintable(imported.err));
        for (const QStringList &command : commands) {
            const Run run = runTool(command);
            QVERIFY2(run.status == 0, qPrintable(run.err));
            embedded << run.out;
        }
    }
    QCOMPARE(embedded[1], lines({"wheel,combination,delay,max_delay,frequency,last_date", "TO,53,1,1,1,2019-12-21"}));
    QVERIFY2(embedded[2].contains(QLatin1String("\nestratto,won,1,2019-12-24,BA,53,3,")), qPrintable(embedded[2]));

    QVERIFY(test::psqlSucceeds(QStringLiteral("DROP TABLE IF EXISTS %1").arg(kTables.join(QStringLiteral(", ")))));
    test::TempHome home;
    test::usePgDataSource();
    const Run imported = runTool({"import", history.fileName()});
    QVERIFY2(imported.status == 0 && imported.out.contains(QLatin1String("ODBC data source zentovar")),
             qPrintable(imported.out + imported.err));
    for (qsizetype i = 0; i < commands.size(); ++i) {
        const Run run = runTool(commands[i]);
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QCOMPARE(run.out, embedded[i]);
    }
}

QTEST_GUILESS_MAIN(StatsToolTest)
#include "tst_stats_tool.moc"
