// quintavio-archive method, run as a user runs it: on a small history imported from an
// official text, and on the shared real history beside a plain walk over the archive's
// rows written here.

#include "support/ArchiveFixture.h"
#include "support/TestFiles.h"
#include "support/ToolRun.h"

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <algorithm>
#include <array>
#include <map>

using namespace quintavio;
using test::lines;
using test::Run;

namespace {

// The method over the whole real history takes a while on a loaded machine.
Run runTool(const QStringList &arguments)
{
    return test::runTool(arguments, QProcessEnvironment::systemEnvironment(), 120000);
}

// Bari and Napoli twice a week, with seven wheels of numbers no method here plays (so
// that the official text's rule joins Napoli of 2021-01-17 to the draw of 01-16).
QByteArray historyText()
{
    const QStringList draws{"2021/01/02 BA 10 2 3 4 5 NA 6 7 8 9 11",       "2021/01/05 BA 55 12 13 14 15 NA 16 17 18 19 20",
                            "2021/01/09 BA 21 22 23 24 25 NA 26 27 28 29 30", "2021/01/12 BA 31 66 33 34 35 NA 36 37 38 39 40",
                            "2021/01/16 BA 41 42 43 44 45",                   "2021/01/17 NA 76 47 48 49 50",
                            "2021/01/19 BA 51 52 53 54 76 NA 56 57 58 59 60", "2021/02/02 BA 61 62 63 64 65 NA 31 67 68 69 70"};
    QByteArray text;
    for (const QString &draw : draws) {
        const QStringList words = draw.split(QLatin1Char(' '));
        for (qsizetype at = 1; at + 5 < words.size(); at += 6)
            text += (words[0] + QLatin1Char(' ') + words.mid(at, 6).join(QLatin1Char(' ')) + QLatin1Char('\n')).toLatin1();
        if (draw.contains(QLatin1String(" BA "))) {
            for (const char *code : {"FI", "GE", "MI", "PA", "RM", "TO", "VE"})
                text += words[0].toLatin1() + ' ' + code + " 81 82 83 84 89\n";
        }
    }
    return text;
}

// Bari's first number and its diametrale on Bari and Napoli for two colpi.
const QByteArray kMethod = "# the first of Bari and its diametrale\n"
                           "metodo: Primo di Bari\n"
                           "numeri: BA1, diam(BA1)\n"
                           "sorte: estratto\n"
                           "ruote: BA, Napoli\n"
                           "colpi: 2\n";

} // namespace

class MethodToolTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cases();
    void report();
    void variation();
    void badInput_data();
    void badInput();
    void realHistory();

private:
    bool importHistory(const test::TempHome &home);
    QString methodFile(const test::TempHome &home, const QByteArray &content);
};

void MethodToolTest::initTestCase()
{
    QVERIFY(QFile::exists(test::archiveToolPath()));
}

bool MethodToolTest::importHistory(const test::TempHome &home)
{
    const QString path = home.path() + QStringLiteral("/storico.txt");
    if (!test::writeFile(path, historyText()))
        return false;
    const Run run = runTool({"import", path});
    if (run.status != 0)
        qWarning() << run.err;
    return run.status == 0;
}

QString MethodToolTest::methodFile(const test::TempHome &home, const QByteArray &content)
{
    const QString path = home.path() + QStringLiteral("/metodo.qvm");
    return test::writeFile(path, content) ? path : QString();
}

void MethodToolTest::cases()
{
    test::TempHome home;
    QVERIFY(importHistory(home));
    const QString file = methodFile(home, kMethod);
    const Run run = runTool({"method", file, "--csv"});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    // 01-02 plays 10, 55: 55 on Bari at colpo 1. 01-05 plays 55, 10: neither in two colpi.
    // 01-09 plays 21, 66: 66 on Bari at colpo 1. 01-12 plays 31, 76: 76 at colpo 1 on
    // Napoli, drawn on 01-17 with the draw of 01-16 (and on Bari at colpo 2). 01-16 plays
    // 41, 86, lost. 01-19 plays 51, 6: one colpo left, open. 02-02 has none.
    QCOMPARE(run.out, lines({
                          "date,numbers,status,colpo,hit_date,wheels",
                          "2021-01-02,10-55,won,1,2021-01-05,BA",
                          "2021-01-05,10-55,lost,,,",
                          "2021-01-09,21-66,won,1,2021-01-12,BA",
                          "2021-01-12,31-76,won,1,2021-01-17,NA",
                          "2021-01-16,41-86,lost,,,",
                          "2021-01-19,6-51,open,,,",
                          "2021-02-02,16-61,open,,,",
                      }));
    // The period picks the cases; a case won while its colpi are not all drawn is won.
    const Run period = runTool({"metodo", file, "--csv", "--from", "2021/01/12", "--until", "2021-01-31"});
    QCOMPARE(period.status, 0);
    QCOMPARE(period.out, lines({"date,numbers,status,colpo,hit_date,wheels", "2021-01-12,31-76,won,1,2021-01-17,NA",
                                "2021-01-16,41-86,lost,,,", "2021-01-19,6-51,open,,,"}));
    // The report names the period by its first and last draws, not by the dates typed.
    const Run named = runTool({"metodo", file, "--from", "2021/01/10", "--until", "2021-01-31"});
    QCOMPARE(named.status, 0);
    QVERIFY2(named.out.contains(QLatin1String("\n  period: 2021-01-12 to 2021-01-19\n")), qPrintable(named.out));
}

void MethodToolTest::report()
{
    test::TempHome home;
    QVERIFY(importHistory(home));
    const QString file = methodFile(home, kMethod);
    const Run run = runTool({"method", file, "--cases"});
    QCOMPARE(run.status, 0);
    const QStringList out = run.out.split(QLatin1Char('\n'));
    auto has = [&](const QString &line) { return out.contains(line); };
    QVERIFY2(has(QStringLiteral("Closed cases: 5 (all 2 colpi in the archive); open: 2")), qPrintable(run.out));
    QVERIFY2(has(QStringLiteral("Wins: 3 of 5, 60.00%")), qPrintable(run.out));
    // Two numbers on two wheels for two colpi: c = 1 - (C(88,5)/C(90,5))^4 = 36.87%; five
    // cases expect 1.84 wins with sd 1.08, z = (3 - 1.84) / 1.08 = 1.07. At colpo 1 five
    // cases expect 5 (1 - q^2) = 1.03, at colpo 2, 5 q^2 (1 - q^2) = 0.82.
    QVERIFY2(has(QStringLiteral("Chance: 36.87% a case by a fair draw; expected wins 1.8, sd 1.1; z +1.07")),
             qPrintable(run.out));
    // Every case after the first shares its second colpo with the case before (the last
    // two with the open ones).
    QVERIFY2(run.out.contains(QLatin1String("Warning: 6 cases share colpi with an earlier case")), qPrintable(run.out));
    QVERIFY2(has(QStringLiteral("    1      3       1.0")), qPrintable(run.out));
    QVERIFY2(has(QStringLiteral("    2      0       0.8")), qPrintable(run.out));
    QVERIFY2(has(QStringLiteral("2020s      5      3       1.8  60.00%  36.87%   +1.07")), qPrintable(run.out));
    QVERIFY2(has(QStringLiteral("2021-01-09  21-66            won at colpo 1, 2021-01-12 on BA")), qPrintable(run.out));
    QVERIFY2(has(QStringLiteral("2021-01-19  6-51             open: 1 of 2 colpi so far")), qPrintable(run.out));
}

void MethodToolTest::variation()
{
    test::TempHome home;
    QVERIFY(importHistory(home));
    const QString file = methodFile(home, "metodo: k\nnumeri: BA1 + k\nsorte: estratto\nruote: BA\ncolpi: 1\n");
    const Run run = runTool({"method", file, "--vary", "k=0..2", "--csv"});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    // Six closed cases of one colpo at 1/18 each. k = 2 plays 12 on 01-02, out on 01-05:
    // z = (1 - 1/3) / sqrt(6/18 x 17/18) = 1.1882, p = 0.117382, among three values
    // 1 - (1 - p)^3 = 0.312427. k = 0 and 1 win nothing and keep their order.
    QCOMPARE(run.out, lines({"value,cases,wins,rate,chance_rate,expected,z,p,p_sidak",
                             "2,6,1,0.166667,0.0555556,0.333,1.1882,0.117382,0.312427",
                             "0,6,0,0,0.0555556,0.333,-0.5941,0.723774,0.978924",
                             "1,6,0,0,0.0555556,0.333,-0.5941,0.723774,0.978924"}));

    const Run text = runTool({"method", file, "--vary", "K=40..50"});
    QCOMPARE(text.status, 0);
    // k = 45: 10 + 45 = 55 on 01-05 and 21 + 45 = 66 on 01-12, two wins of six:
    // z = (2 - 1/3) / sqrt(6/18 x 17/18) = 2.97, p = 0.0015, among 11 values 0.0162.
    QVERIFY2(text.out.contains(QStringLiteral("Best: k = 45, z +2.97. Alone, a z this high comes by chance with p = "
                                              "0.0015; as the best of 11 values tried, with p = 0.0162 (Šidák: 1 - (1 "
                                              "- p)^11).\n")),
             qPrintable(text.out));

    // One value: counted as one, and no "best of" among a single value.
    const Run one = runTool({"method", file, "--vary", "k=45..45"});
    QCOMPARE(one.status, 0);
    QVERIFY2(one.out.contains(QStringLiteral("varying: k from 45 to 45, 1 value\n")), qPrintable(one.out));
    QVERIFY2(one.out.contains(QStringLiteral("Best: k = 45, the one value tried, z +2.97: a z this high comes by chance "
                                             "with p = 0.0015.\n")),
             qPrintable(one.out));
}

void MethodToolTest::badInput_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    QTest::newRow("error in the file") << QByteArray("metodo: x\nnumeri: diam(BA1\nsorte: estratto\nruote: BA\ncolpi: 9\n")
                                       << QStringList{} << 1
                                       << "metodo.qvm:2:17: expected \",\" or \")\" in the arguments of diam, but found "
                                          "the end of the line";
    QTest::newRow("a name without --vary") << QByteArray("metodo: x\nnumeri: BA1 + k\nsorte: estratto\nruote: BA\ncolpi: 9\n")
                                           << QStringList{} << 2
                                           << "metodo.qvm:2:15: the method uses the name k: give its values with "
                                              "--vary k=A..B";
    QTest::newRow("--vary another name") << kMethod << QStringList{"--vary", "k=1..9"} << 2
                                         << "--vary k: the method uses no name to vary";
    QTest::newRow("--vary backwards") << kMethod << QStringList{"--vary", "k=9..1"} << 2
                                      << "--vary \"k=9..1\": the first value comes after the last";
    QTest::newRow("--vary not a range") << kMethod << QStringList{"--vary", "k=1-90"} << 2
                                        << "--vary \"k=1-90\": write NAME=A..B, for instance k=1..90";
    QTest::newRow("no such date") << kMethod << QStringList{"--from", "2021-02-30"} << 2
                                  << "--from \"2021-02-30\": there is no such date";
    QTest::newRow("unknown option") << kMethod << QStringList{"--colpi", "3"} << 2 << "Unknown option 'colpi'.";
    QTest::newRow("two files") << kMethod << QStringList{"other.qvm"} << 2 << "method takes exactly one FILE";
}

void MethodToolTest::badInput()
{
    QFETCH(QByteArray, method);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    test::TempHome home;
    QVERIFY(importHistory(home));
    const QString file = methodFile(home, method);
    const Run run = runTool(QStringList{"method", file} + arguments);
    QCOMPARE(run.status, status);
    QCOMPARE(run.out, QString());
    const QString first = run.err.section(QLatin1Char('\n'), 0, 0);
    QCOMPARE(first, QStringLiteral("quintavio-archive method: ") + QString(message).replace(QLatin1String("metodo.qvm"), file));
}

// The whole history imported from the three shared files, two methods checked by the tool
// and by a plain walk over the archive's rows: the same cases with the same outcomes.
void MethodToolTest::realHistory()
{
    const QStringList files =
        test::sharedHistoryFiles(qEnvironmentVariable("QUINTAVIO_SHARED_DIR", QStringLiteral(QUINTAVIO_SHARED_DIR)));
    if (files.isEmpty())
        QSKIP("the shared data folder is not beside the project");
    test::TempHome home;
    QVERIFY(test::importHistoryFiles(files, 120000));

    // Every row of the ten tables: a draw per (ANNO, CONCORSO), its wheels with their own
    // dates; the draw's date is the one most of its rows carry, the earliest on a tie.
    struct Wheel
    {
        bool drawn = false;
        QString date;
        std::array<int, 5> numbers{};
    };
    struct PlainDraw
    {
        QString date;
        std::array<Wheel, 10> wheels;
    };
    std::map<long long, PlainDraw> byKey;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plain"));
        db.setDatabaseName(home.archivePath());
        QVERIFY(db.open());
        const QStringList tables{"bari", "cagliari", "firenze", "genova", "milano",
                                 "napoli", "palermo", "roma", "torino", "venezia"};
        for (int w = 0; w < 10; ++w) {
            QSqlQuery q(db);
            QVERIFY2(q.exec(QStringLiteral("SELECT ANNO, CONCORSO, E1, E2, E3, E4, E5, DATA FROM %1").arg(tables[w])),
                     qPrintable(q.lastError().text()));
            while (q.next()) {
                Wheel &wheel = byKey[q.value(0).toLongLong() * 1000 + q.value(1).toLongLong()].wheels[std::size_t(w)];
                wheel.drawn = !q.value(2).isNull();
                wheel.date = q.value(7).toString();
                for (int i = 0; i < 5; ++i)
                    wheel.numbers[std::size_t(i)] = q.value(2 + i).toInt();
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("plain"));
    std::vector<PlainDraw> draws;
    for (auto &[key, draw] : byKey) {
        std::map<QString, int> dates;
        for (const Wheel &w : draw.wheels)
            ++dates[w.date];
        int best = 0;
        for (const auto &[date, count] : dates) {
            if (count > best) {
                best = count;
                draw.date = date;
            }
        }
        draws.push_back(draw);
    }
    std::stable_sort(draws.begin(), draws.end(), [](const PlainDraw &a, const PlainDraw &b) { return a.date < b.date; });
    QVERIFY(draws.size() > 10000);

    auto fuori = [](int n) { return ((n - 1) % 90 + 90) % 90 + 1; };
    struct Case
    {
        QByteArray file;
        QStringList options;
        int sorte;
        int colpi;
        std::vector<int> played;
        // The numbers of a draw that is a case, none when it is not.
        std::function<std::vector<int>(const std::vector<PlainDraw> &, std::size_t)> numbers;
    };
    const std::vector<Case> methods{
        {"metodo: Diametrale di Bari\nnumeri: diam(BA1)\nsorte: estratto\nruote: BA\ncolpi: 9\n",
         {"--from", "1946-01-01", "--until", "2025-12-31"},
         1,
         9,
         {0},
         [&](const std::vector<PlainDraw> &d, std::size_t i) {
             const PlainDraw &draw = d[i];
             if (draw.date < QLatin1String("1946-01-01") || draw.date > QLatin1String("2025-12-31")
                 || !draw.wheels[0].drawn)
                 return std::vector<int>{};
             return std::vector<int>{fuori(draw.wheels[0].numbers[0] + 45)};
         }},
        {"metodo: Somma di Cagliari\nnumeri: CA1 + CA2, NA1\nsorte: ambo\nruote: TT\ncolpi: 12\n"
         "condizione: fig(CA1) = fig(NA1) o CA1 < NA1 e NA1 < 10\nmese: 2\n",
         {},
         2,
         12,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         [&](const std::vector<PlainDraw> &d, std::size_t i) {
             const PlainDraw &draw = d[i];
             const bool second = i > 0 && d[i - 1].date.left(7) == draw.date.left(7)
                                 && (i < 2 || d[i - 2].date.left(7) != draw.date.left(7));
             if (!second || !draw.wheels[1].drawn || !draw.wheels[5].drawn)
                 return std::vector<int>{};
             const int ca1 = draw.wheels[1].numbers[0], ca2 = draw.wheels[1].numbers[1];
             const int na1 = draw.wheels[5].numbers[0];
             const bool holds = (ca1 - 1) % 9 == (na1 - 1) % 9 || (ca1 < na1 && na1 < 10);
             if (!holds)
                 return std::vector<int>{};
             std::vector<int> n{fuori(ca1 + ca2), na1};
             std::sort(n.begin(), n.end());
             n.erase(std::unique(n.begin(), n.end()), n.end());
             return n;
         }},
    };

    for (const Case &m : methods) {
        const QString file = methodFile(home, m.file);
        const Run run = runTool(QStringList{"method", file, "--csv"} + m.options);
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QStringList expected{"date,numbers,status,colpo,hit_date,wheels"};
        for (std::size_t i = 0; i < draws.size(); ++i) {
            const std::vector<int> numbers = m.numbers(draws, i);
            if (numbers.empty())
                continue;
            QStringList text;
            for (int n : numbers)
                text << QString::number(n);
            QString line = draws[i].date + QLatin1Char(',') + text.join(QLatin1Char('-'));
            int colpo = 0;
            QString outcome;
            for (std::size_t j = i + 1; j < draws.size() && colpo < m.colpi && outcome.isEmpty(); ++j) {
                bool any = false;
                QStringList wheels;
                QString date;
                for (int w : m.played) {
                    const Wheel &wheel = draws[j].wheels[std::size_t(w)];
                    any = any || wheel.drawn;
                    int held = 0;
                    for (int n : numbers)
                        held += wheel.drawn && std::count(wheel.numbers.begin(), wheel.numbers.end(), n);
                    if (held >= m.sorte) {
                        wheels << QStringList{"BA", "CA", "FI", "GE", "MI", "NA", "PA", "RM", "TO", "VE"}[w];
                        date = date.isEmpty() ? wheel.date : std::min(date, wheel.date);
                    }
                }
                colpo += any;
                if (!wheels.isEmpty())
                    outcome = QStringLiteral("won,%1,%2,%3").arg(colpo).arg(date, wheels.join(QLatin1Char('-')));
            }
            if (outcome.isEmpty())
                outcome = colpo == m.colpi ? QStringLiteral("lost,,,") : QStringLiteral("open,,,");
            expected << line + QLatin1Char(',') + outcome;
        }
        QVERIFY(expected.size() > 50);
        QCOMPARE(run.out, lines(expected));
    }
}

QTEST_GUILESS_MAIN(MethodToolTest)
#include "tst_method_tool.moc"
