// quintavio-archive figures: the lines and summaries on an archive of draws written by
// hand, every refusal with its exit status, and the draws holding a figure over the shared
// official history against a plain walk over its text.

#include "support/ArchiveFixture.h"
#include "support/ToolRun.h"

#include <QFile>
#include <QTest>

#include <set>

using namespace quintavio;
using test::runTool;

namespace {

// Bari and Napoli over four draws: a terzina at the seam, a rettangolo across the two, an
// esagono on the couple, and draws that only nearly hold one.
const QStringList kDraws{
    "2016-01-02 BA 30 5 60 7 90 | NA 1 2 3 4 6 | VE 21 51 81 3 4",
    "2016-01-05 BA 1 46 20 21 22 | NA 64 80 35 9 8 | VE 21 51 82 3 4",
    "2016-01-07 BA 3 18 33 70 71 | NA 81 48 63 78 80",
    "2017-01-03 BA 1 31 62 2 60 | NA 89 2 5 50 60",
};

} // namespace

class FiguresToolTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusals_data();
    void refusals();
    void linesAndSummary();
    void distances();
    void realHistory();
};

void FiguresToolTest::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown figure") << QStringList{"--figure", "quadrato"} << "\"quadrato\" is not a figure";
    QTest::newRow("distance 0") << QStringList{"--figure", "distanza", "--distance", "0"} << "--distance 0 is not";
    QTest::newRow("distance 46") << QStringList{"--figure", "distanza", "--distance", "46"} << "--distance 46 is not";
    QTest::newRow("distanza without distance") << QStringList{"--figure", "distanza"} << "needs a distance";
    QTest::newRow("distance with another figure")
        << QStringList{"--figure", "diametrali", "--distance", "3"} << "goes only with the figure \"distanza\"";
    QTest::newRow("pair of one wheel") << QStringList{"--figure", "diametrali", "--pair", "MI"} << "--pair \"MI\"";
    QTest::newRow("pair of the same wheel")
        << QStringList{"--figure", "diametrali", "--pair", "MI,Milano"} << "names the same wheel twice";
    QTest::newRow("pair of three") << QStringList{"--figure", "diametrali", "--pair", "MI,TO,BA"} << "MI,TO,BA";
    QTest::newRow("unknown wheel in a pair") << QStringList{"--figure", "diametrali", "--pair", "MI,XX"} << "XX";
    QTest::newRow("wheel beside pair")
        << QStringList{"--figure", "diametrali", "--wheel", "BA", "--pair", "BA,NA"} << "exclude each other";
    QTest::newRow("esagono on one wheel") << QStringList{"--figure", "esagono"} << "with --pair";
    QTest::newRow("neither") << QStringList{"--csv"} << "--figure";
}

void FiguresToolTest::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    test::TempHome home;
    QVERIFY(test::writeDrawArchive(home.archivePath(), kDraws));
    const test::Run run = runTool(QStringList{"figures"} + arguments);
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QCOMPARE(run.out, QString());
}

void FiguresToolTest::linesAndSummary()
{
    test::TempHome home;
    QVERIFY(test::writeDrawArchive(home.archivePath(), kDraws));
    // One wheel at a time: the terzina at the seam on Bari, Venezia's terzina 21-51-81,
    // and nothing in 1-31-62 (61 missing) nor in 21-51-82.
    test::Run run = runTool({"figure", "--figure", "terzina-simmetrica", "--wheel", "VE,BA", "--csv"});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, test::lines({"date,wheel,figure,numbers,positions", "2016-01-02,VE,terzina-simmetrica,21-51-81,1-2-3",
                                   "2016-01-02,BA,terzina-simmetrica,30-60-90,1-3-5"}));
    // Two wheels: the rettangolo 1-35-46-80 of Bari and Napoli, and the three of the
    // esagono's diametral pairs; the period leaves 2017 out.
    run = runTool({"figures", "--figure", "rettangolo", "--pair", "BA,NA", "--until", "2016-12-31", "--csv"});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, test::lines({"date,wheel,figure,numbers,positions", "2016-01-05,BA+NA,rettangolo,1-35-46-80,BA1-NA3-BA2-NA2",
                                   "2016-01-07,BA+NA,rettangolo,3-18-48-63,BA1-BA2-NA2-NA3",
                                   "2016-01-07,BA+NA,rettangolo,3-33-48-78,BA1-BA3-NA2-NA4",
                                   "2016-01-07,BA+NA,rettangolo,18-33-63-78,BA2-BA3-NA3-NA4"}));
    run = runTool({"figures", "--figure", "esagono", "--pair", "NA,BA", "--csv"});
    QCOMPARE(run.out, test::lines({"date,wheel,figure,numbers,positions",
                                   "2016-01-07,NA+BA,esagono,3-18-33-48-63-78,BA1-BA2-BA3-NA2-NA3-NA4"}));
    // An ambo across the seam, written from where the distance starts.
    run = runTool({"figures", "--figure", "distanza", "--distance", "3", "--wheel", "NA", "--csv", "--from", "2017"});
    QCOMPARE(run.out, test::lines({"date,wheel,figure,numbers,positions", "2017-01-03,NA,distanza-3,2-5,2-3",
                                   "2017-01-03,NA,distanza-3,89-2,1-2"}));
    // The text: the summary per wheel with the fair draw's count and the exact chance.
    run = runTool({"figures", "--figure", "terzina-simmetrica", "--wheel", "BA", "--chance"});
    QCOMPARE(run.status, 0);
    QVERIFY2(run.out.contains("2016-01-02  BA     30-60-90  1-3-5"), qPrintable(run.out));
    // 4 draws of Bari, 1 holding, 4 x 5/1958 = 0.01 expected, z = (1 - 0.0102) / 0.1009 = 9.81.
    QVERIFY2(run.out.contains(QRegularExpression("BA\\s+4\\s+1\\s+1\\s+0\\.01\\s+9\\.81")), qPrintable(run.out));
    QVERIFY2(run.out.contains("Chance per draw (one wheel): 5/1958 = 0.00255363 (1 in 392)"), qPrintable(run.out));
}

void FiguresToolTest::distances()
{
    test::TempHome home;
    QVERIFY(test::writeDrawArchive(home.archivePath(), kDraws));
    const test::Run run = runTool({"figures", "--distances", "--wheel", "BA", "--until", "2016-01-02", "--csv"});
    QCOMPARE(run.status, 0);
    // 30 5 60 7 90: distances 25, 30, 23, 30 (5-60 is 55, so 35), ...
    const QStringList rows = run.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(rows.size(), 46);
    QCOMPARE(rows[0], "wheel,distance,pairs,expected,z");
    std::map<int, int> pairs;
    for (const QString &row : rows.mid(1)) {
        const QStringList f = row.split(',');
        QCOMPARE(f[0], "BA");
        if (f[2].toInt() > 0)
            pairs[f[1].toInt()] = f[2].toInt();
    }
    // 30-5 25, 30-60 30, 30-7 23, 30-90 30, 5-60 35, 5-7 2, 5-90 5, 60-7 37, 60-90 30, 7-90 7.
    QCOMPARE(pairs, (std::map<int, int>{{2, 1}, {5, 1}, {7, 1}, {23, 1}, {25, 1}, {30, 3}, {35, 1}, {37, 1}}));
    // One draw: 10 x 90/4005 = 0.22 at each distance under 45.
    QCOMPARE(rows[1].section(',', 3, 3), "0.22");
    QCOMPARE(rows[45].section(',', 3, 3), "0.11");
}

// The official history imported by the tool; the draws holding a diametral pair or a
// terzina on each wheel from 1946, against a plain walk over the text's lines.
void FiguresToolTest::realHistory()
{
    const QString path = qEnvironmentVariable("QUINTAVIO_SHARED_DIR", QStringLiteral(QUINTAVIO_SHARED_DIR))
                         + QStringLiteral("/data/storico.txt");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        QSKIP("the shared data folder is not beside the project");
    test::TempHome home;
    QVERIFY(test::runSucceeds(test::archiveToolPath(), {"import", path}, 120000));
    for (const QString &figure : {QStringLiteral("diametrali"), QStringLiteral("terzina-simmetrica")}) {
        const int step = figure == QLatin1String("diametrali") ? 45 : 30;
        std::set<QString> plain;
        file.seek(0);
        while (!file.atEnd()) {
            const QStringList f = QString::fromLatin1(file.readLine()).trimmed().split('\t');
            if (f.size() != 7 || f[0] < QLatin1String("1946") || f[1] == QLatin1String("RN"))
                continue;
            std::set<int> five;
            for (int i = 2; i < 7; ++i)
                five.insert(f[i].toInt());
            for (int n : five) {
                bool all = true;
                for (int k = n + step; k <= 90; k += step)
                    all = all && five.count(k);
                if (n <= step && all)
                    plain.insert(QDate::fromString(f[0], "yyyy/MM/dd").toString(Qt::ISODate) + ',' + f[1]);
            }
        }
        const test::Run run = runTool({"figures", "--figure", figure, "--from", "1946", "--csv"}, QProcessEnvironment::systemEnvironment(), 120000);
        QCOMPARE(run.status, 0);
        std::set<QString> tool;
        for (const QString &line : run.out.split('\n', Qt::SkipEmptyParts).mid(1))
            tool.insert(line.section(',', 0, 1));
        QCOMPARE(tool.size(), plain.size());
        QVERIFY(tool == plain);
    }
}

QTEST_GUILESS_MAIN(FiguresToolTest)
#include "tst_figures_tool.moc"
