// quintavio-archive formations, delays --ambi --across and tabellone --ambi: a hand-written
// archive whose figures are counted by hand, the refusals with status 2, and the whole real
// history against a plain count over the archive's rows written here.

#include "support/ArchiveFixture.h"
#include "support/ToolRun.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <algorithm>
#include <array>
#include <map>
#include <random>

using namespace quintavio;

namespace {

const QStringList kDraws{
    "2020-01-02 BA 60 61 1 2 3 | NA 11 22 33 4 5",
    "2020-01-04 BA 62 70 71 80 81 | NA 12 21 40 41 42",
    "2020-01-07 BA 60 66 5 6 7 | NA 46 1 2 3 8",
    "2020-01-09 BA 1 2 3 4 5 | NA 50 51 52 53 54",
    "2020-01-11 BA 10 20 30 40 50 | NA 7 13 9 14 90",
};

} // namespace

class FormationsToolTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void handWritten();
    void refusals_data();
    void refusals();
    void realHistory();
};

void FormationsToolTest::handWritten()
{
    test::TempHome home;
    QVERIFY(test::writeDrawArchive(home.archivePath(), kDraws));
    test::Run run = test::runTool({"formazioni", "--class", "decine-cabalistiche", "--wheel", "BA", "--sort",
                                   "frequency", "--top", "2", "--csv", "--chance"});
    QCOMPARE(run.status, 0);
    const QStringList rows = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0], QStringLiteral("wheel,class,group,numbers,sorte,delay,max_delay,frequency,last_date,last_out,"
                                     "p_delay,p_family"));
    // Decina cabalistica 60 out for ambo by 60-61 and by 60-66: delay 2; its p_delay is
    // (1 - p)^2 with p = 1 - C(80,5)/C(90,5) - 10 C(80,4)/C(90,5), the ambo of ten numbers.
    // Decina 0 (1-9 and 90) came out three times, first by frequency.
    QVERIFY2(rows[2].startsWith(QStringLiteral("BA,decine-cabalistiche,60,60-61-62-63-64-65-66-67-68-69,ambo,2,2,2,"
                                               "2020-01-07,60-66,0.82239")),
             qPrintable(rows[2]));

    run = test::runTool({"formations", "--group", "1 2 3", "--group", "60-62-66", "--wheel", "BA", "--wheel", "TT", "--csv"});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, test::lines({"wheel,class,group,numbers,sorte,delay,max_delay,frequency,last_date,last_out",
                                   "BA,lunghetta,60-62-66,60-62-66,ambo,2,2,1,2020-01-07,60-66",
                                   "TT,lunghetta,60-62-66,60-62-66,ambo,2,2,1,2020-01-07,60-66",
                                   "BA,lunghetta,1-2-3,1-2-3,ambo,1,2,2,2020-01-09,1-2-3",
                                   "TT,lunghetta,1-2-3,1-2-3,ambo,1,1,3,2020-01-09,1-2-3"}));

    // The most delayed pair on Bari: the ambi never out, more than a thousand tied, said so.
    run = test::runTool({"formations", "--size", "2", "--sorte", "ambo", "--wheel", "BA", "--csv", "--top", "1"});
    QCOMPARE(run.status, 0);
    QVERIFY2(QRegularExpression(QStringLiteral("\nBA,size-2,(\\d+-\\d+),\\1,ambo,5,5,0,,\n")).match(run.out).hasMatch(),
             qPrintable(run.out));
    run = test::runTool({"formations", "--size", "2", "--wheel", "BA", "--top", "1"});
    QVERIFY2(run.out.contains(QStringLiteral("More groups tie for the most delayed than the 1000 listed.")), qPrintable(run.out));

    run = test::runTool({"delays", "--ambi", "--across", "2", "--top", "1"});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out.section(QLatin1Char('\n'), 0, 0), QStringLiteral("combination,across,delay,wheels"));
    QVERIFY2(run.out.section(QLatin1Char('\n'), 1, 1).endsWith(QStringLiteral(",2,5,BA:5;NA:5")), qPrintable(run.out));

    run = test::runTool({"tabellone", "--ambi", "--wheel", "BA"});
    QCOMPARE(run.status, 0);
    QVERIFY(run.out.contains(QStringLiteral("\nBA,1,1-2,10\n")));
    QVERIFY(run.out.contains(QStringLiteral("\nBA,4,60-61,7\n")));
    QVERIFY(run.out.contains(QStringLiteral("\nBA,5,1-6,0\n")));
}

void FormationsToolTest::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("class") << QStringList{"formations", "--class", "decade"} << "--class \"decade\" is not a class: decine";
    QTest::newRow("repeated") << QStringList{"formations", "--group", "5-7-5"} << "--group: the group \"5-7-5\" repeats the number 5";
    QTest::newRow("outside") << QStringList{"formations", "--group", "5-91"} << "--group: the group \"5-91\" holds \"91\", not a number from 1 to 90";
    QTest::newRow("sorte above the group") << QStringList{"formations", "--group", "5-7", "--sorte", "terno"} << "the group 5-7 has 2 numbers: it cannot come out for terno";
    QTest::newRow("pair family for estratto") << QStringList{"formations", "--class", "diametrali", "--sorte", "1"} << "the class diametrali is a family of pairs";
    QTest::newRow("size") << QStringList{"formations", "--size", "1"} << "--size \"1\" is not a whole number from 2 to 10";
    QTest::newRow("size for terno") << QStringList{"formations", "--size", "3", "--sorte", "terno"} << "found for estratto or ambo, not for terno";
    QTest::newRow("sorte") << QStringList{"formations", "--sorte", "sestina"} << "--sorte \"sestina\" is not estratto";
    QTest::newRow("across") << QStringList{"delays", "--ambi", "--across", "0"} << "--across \"0\" is not a whole number from 1 to 10";
    QTest::newRow("across without ambi") << QStringList{"delays", "--across", "3"} << "give it with --ambi";
}

void FormationsToolTest::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    test::TempHome home;
    QVERIFY(test::writeDrawArchive(home.archivePath(), kDraws));
    const test::Run run = test::runTool(arguments);
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
}

// The whole history imported from the shared files; random groups, classes and dates asked
// of the tool and counted over the archive's rows.
void FormationsToolTest::realHistory()
{
    const QStringList files =
        test::sharedHistoryFiles(qEnvironmentVariable("QUINTAVIO_SHARED_DIR", QStringLiteral(QUINTAVIO_SHARED_DIR)));
    if (files.isEmpty())
        QSKIP("the shared data folder is not beside the project");
    test::TempHome home;
    QVERIFY(test::importHistoryFiles(files, 120000));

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
    // A draw's date: the one most of its wheels carry, the earliest on a tie.
    std::vector<PlainDraw> draws;
    for (auto &[key, draw] : byKey) {
        std::map<QString, int> dates;
        for (const Wheel &w : draw.wheels) {
            if (w.drawn)
                ++dates[w.date];
        }
        int best = 0;
        for (const auto &[date, count] : dates) {
            if (count > best) {
                best = count;
                draw.date = date;
            }
        }
        draws.push_back(draw);
    }

    // The figures of a group (numbers, or pairs of a family) for a sorte on a wheel (10:
    // Tutte) over the draws up to a date.
    auto plain = [&](const std::vector<int> &numbers, const std::vector<std::pair<int, int>> &pairs, int sorte,
                     int wheel, const QString &until) {
        int delay = 0, maxDelay = 0, frequency = 0;
        QString lastDate;
        for (const PlainDraw &d : draws) {
            if (d.date > until)
                continue;
            bool counted = false, out = false;
            QString date;
            for (int w = 0; w < 10; ++w) {
                if ((wheel < 10 && w != wheel) || !d.wheels[std::size_t(w)].drawn)
                    continue;
                counted = true;
                const auto &five = d.wheels[std::size_t(w)].numbers;
                auto has = [&](int n) { return std::find(five.begin(), five.end(), n) != five.end(); };
                bool here = false;
                if (pairs.empty())
                    here = std::count_if(numbers.begin(), numbers.end(), has) >= sorte;
                for (const auto &[a, b] : pairs)
                    here = here || (has(a) && has(b));
                if (here) {
                    out = true;
                    date = std::max(date, d.wheels[std::size_t(w)].date);
                }
            }
            if (!counted)
                continue;
            if (out) {
                maxDelay = std::max(maxDelay, delay);
                delay = 0;
                ++frequency;
                lastDate = date;
            } else {
                ++delay;
            }
        }
        maxDelay = std::max(maxDelay, delay);
        return QStringLiteral("%1,%2,%3,%4").arg(delay).arg(maxDelay).arg(frequency).arg(lastDate);
    };
    const QStringList codes{"BA", "CA", "FI", "GE", "MI", "NA", "PA", "RM", "TO", "VE", "TT"};
    auto join = [](const std::vector<int> &numbers) {
        QStringList parts;
        for (int n : numbers)
            parts << QString::number(n);
        return parts.join(QLatin1Char('-'));
    };

    std::mt19937 random(35);
    std::vector<int> all(90);
    std::iota(all.begin(), all.end(), 1);
    const QStringList until{"1911-03-04", "1952-10-18", "1999-12-30", "2016-11-08", "2026-08-01"};
    for (int i = 0; i < 10; ++i) {
        std::shuffle(all.begin(), all.end(), random);
        std::vector<int> numbers(all.begin(), all.begin() + 3 + i % 8);
        std::sort(numbers.begin(), numbers.end());
        const int sorte = 1 + i % 3;
        const int wheel = int(random() % 11);
        const QString date = until[i % until.size()];
        const test::Run run = test::runTool({"formations", "--group", join(numbers), "--sorte", QString::number(sorte),
                                             "--wheel", codes[wheel], "--until", date, "--csv"});
        QCOMPARE(run.status, 0);
        const QString row = run.out.section(QLatin1Char('\n'), 1, 1);
        QCOMPARE(row.section(QLatin1Char(','), 5, 8), plain(numbers, {}, sorte, wheel, date));
    }
    // Classes: the decine-cabalistiche, the cadenze and the diametrali for ambo, every group.
    for (const auto &[cls, date] : {std::pair{"decine-cabalistiche", "2016-11-08"}, std::pair{"cadenze", "1987-06-13"},
                                    std::pair{"diametrali", "2005-01-08"}}) {
        const test::Run run = test::runTool({"formations", "--class", cls, "--until", date, "--wheel", "NA",
                                             "--wheel", "TT", "--csv"});
        QCOMPARE(run.status, 0);
        const QStringList rows = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(1);
        QVERIFY(!rows.isEmpty());
        for (const QString &row : rows) {
            std::vector<int> numbers;
            for (const QString &n : row.section(QLatin1Char(','), 3, 3).split(QLatin1Char('-')))
                numbers.push_back(n.toInt());
            std::vector<std::pair<int, int>> pairs;
            if (QLatin1String(cls) == QLatin1String("diametrali")) {
                for (int n = 1; n <= 45; ++n)
                    pairs.push_back({n, n + 45});
            }
            const int wheel = row.startsWith(QLatin1String("NA")) ? 5 : 10;
            QCOMPARE(row.section(QLatin1Char(','), 5, 8), plain(numbers, pairs, 2, wheel, QLatin1String(date)));
        }
    }
}

QTEST_GUILESS_MAIN(FormationsToolTest)
#include "tst_formations_tool.moc"
