// quintavio-archive diary and system as a user runs them, in a temporary home whose data
// folder holds the diary.

#include "support/ArchiveFixture.h"
#include "support/ToolRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <set>

using namespace quintavio;
using test::lines;
using test::Run;
using test::runTool;

namespace {

// The diary lives in $XDG_DATA_HOME/quintavio: set to the temporary home for the test.
class DataHome
{
public:
    explicit DataHome(const QString &home)
        : m_old(qgetenv("XDG_DATA_HOME"))
        , m_had(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toUtf8());
        m_diary = home + QStringLiteral("/data/quintavio/diary.sqlite");
    }
    ~DataHome()
    {
        if (m_had)
            qputenv("XDG_DATA_HOME", m_old);
        else
            qunsetenv("XDG_DATA_HOME");
    }
    const QString &diary() const { return m_diary; }

private:
    QByteArray m_old;
    bool m_had;
    QString m_diary;
};

bool importText(const QString &folder, const QString &name, const QByteArray &text)
{
    QFile file(folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return false;
    file.close();
    const Run run = runTool({"import", file.fileName()});
    if (run.status != 0)
        qWarning("%s", qPrintable(run.all()));
    return run.status == 0;
}

const QByteArray kFirstDraws = "2020/01/04\tBA\t1\t2\t3\t4\t5\n2020/01/07\tBA\t10\t11\t12\t13\t14\n";
const QByteArray kLaterDraws = "2020/01/09\tBA\t7\t8\t20\t30\t40\n2020/01/11\tBA\t50\t51\t52\t53\t54\n";

// The list's CSV without the `created` column, which holds the moment of adding.
QStringList withoutCreated(const QString &csv)
{
    QStringList rows;
    for (const QString &row : csv.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QStringList fields = row.split(QLatin1Char(','));
        fields.removeAt(1);
        rows << fields.join(QLatin1Char(','));
    }
    return rows;
}

} // namespace

class DiaryToolTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void followedAcrossImports();
    void twoWritersAtOnce();
    void damagedDiary();
    void badEntries_data();
    void badEntries();
    void systemCommand();
};

void DiaryToolTest::followedAcrossImports()
{
    test::TempHome home;
    DataHome data(home.path());
    QVERIFY(importText(home.path(), QStringLiteral("first.txt"), kFirstDraws));
    // 7 8 9 on Bari from the draw of 2020-01-07 for 3 colpi, 1 EUR on the estratto and 0.50 on
    // the ambo; 89 90 from 2020-01-04 for 2 colpi, lost at once.
    Run add = runTool({"diary", "add", "9", "8-7", "--wheel", "BA", "--sorte", "estratto,ambo", "--colpi", "3", "--stake",
                       "estratto=1,ambo=0.50", "--from", "2020-01-07", "--note", "sogno"});
    QCOMPARE(add.err, QString());
    QCOMPARE(add.status, 0);
    QVERIFY2(add.out.startsWith(QLatin1String("Entry 1 added to ") + data.diary()), qPrintable(add.out));
    add = runTool({"diario", "add", "89 90", "--wheel", "bari", "--sorte", "1", "--colpi", "2", "--stake", "1", "--from",
                   "2020-01-04"});
    QCOMPARE(add.status, 0);
    QVERIFY(!QFile::exists(home.path() + QStringLiteral("/zentovar/diary.sqlite")));

    Run list = runTool({"diary", "list", "--csv"});
    QCOMPARE(list.err, QString());
    QCOMPARE(withoutCreated(list.out), QStringList({
                                           "id,numbers,wheels,sorte,colpi,stake,status,colpo,hit_date,gross,net",
                                           "1,7-8-9,BA,estratto,3,1.00,open,,,0.00,0.00",
                                           "1,7-8-9,BA,ambo,3,0.50,open,,,0.00,0.00",
                                           "2,89-90,BA,estratto,2,1.00,lost,,,0.00,0.00",
                                       }));
    list = runTool({"diary", "list"});
    QVERIFY2(list.out.contains(QLatin1String("open: 2 colpi left")), qPrintable(list.out));

    // New draws arrive: at colpo 2 (2020-01-09) 7 and 8 come out on Bari. Estratto: 1 x
    // 11.23 x 2 / 3 = 7.49, less 8 % (0.60) = 6.89; ambo: 0.50 x 250 / 3 = 41.67, less 3.33.
    QVERIFY(importText(home.path(), QStringLiteral("later.txt"), kFirstDraws + kLaterDraws));
    list = runTool({"diary", "list", "--csv"});
    QCOMPARE(withoutCreated(list.out), QStringList({
                                           "id,numbers,wheels,sorte,colpi,stake,status,colpo,hit_date,gross,net",
                                           "1,7-8-9,BA,estratto,3,1.00,won,2,2020-01-09,7.49,6.89",
                                           "1,7-8-9,BA,ambo,3,0.50,won,2,2020-01-09,41.67,38.34",
                                           "2,89-90,BA,estratto,2,1.00,lost,,,0.00,0.00",
                                       }));
    // Staked: 2 colpi x (1 + 0.50) for the first entry, 2 x 1 for the second.
    const Run ledger = runTool({"diary", "ledger"});
    QCOMPARE(ledger.status, 0);
    QVERIFY2(ledger.out.contains(QLatin1String("Staked:     5.00 EUR")), qPrintable(ledger.out));
    QVERIFY2(ledger.out.contains(QLatin1String("Gross won:  49.16 EUR\nNet won:    45.23 EUR")), qPrintable(ledger.out));
    QVERIFY2(ledger.out.contains(QLatin1String("Balance:    40.23 EUR")), qPrintable(ledger.out));
    QVERIFY2(ledger.out.contains(QLatin1String("Chance of winning 49.16 EUR or more by chance alone: 0.0")),
             qPrintable(ledger.out));

    // verify takes the same stake per sorte; a sorte not named is not played.
    const Run verify = runTool({"verify", "--from", "2020-01-07", "--draws", "3", "--wheel", "BA", "--stake", "ambo=0.50",
                                "--csv", "7", "8", "9"});
    QCOMPARE(verify.err, QString());
    QCOMPARE(verify.out, lines({"sorte,status,colpo,date,wheels,numbers,checked,win",
                                "estratto,won,2,2020-01-09,BA,7-8,3,0.00", "ambo,won,2,2020-01-09,BA,7-8,3,41.67",
                                "terno,lost,,,,,3,0.00"}));

    QCOMPARE(runTool({"diary", "remove", "2"}).status, 0);
    const Run again = runTool({"diary", "remove", "2"});
    QCOMPARE(again.status, 2);
    QVERIFY2(again.err.contains(QLatin1String("holds no entry 2")), qPrintable(again.err));
    QCOMPARE(withoutCreated(runTool({"diary", "list", "--csv"}).out).size(), 3);
}

void DiaryToolTest::twoWritersAtOnce()
{
    test::TempHome home;
    DataHome data(home.path());
    QVERIFY(importText(home.path(), QStringLiteral("first.txt"), kFirstDraws));
    // Twelve programs add at the same moment, the first of them creating the diary: every
    // entry is kept, each with an id of its own.
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int i = 1; i <= 12; ++i) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        process->start(test::archiveToolPath(),
                       {"diary", "add", QString::number(i), "--wheel", "RM", "--sorte", "estratto", "--colpi", "5",
                        "--stake", "1", "--from", "2030-01-01"});
        writers.push_back(std::move(process));
    }
    for (const std::unique_ptr<QProcess> &process : writers) {
        QVERIFY(process->waitForFinished(60000));
        QVERIFY2(process->exitCode() == 0, process->readAllStandardError().constData());
    }
    const Run list = runTool({"diary", "list", "--csv"});
    QCOMPARE(list.status, 0);
    const QStringList rows = withoutCreated(list.out);
    QCOMPARE(rows.size(), 13);
    std::set<QString> ids, numbers;
    for (const QString &row : rows.mid(1)) {
        ids.insert(row.section(QLatin1Char(','), 0, 0));
        numbers.insert(row.section(QLatin1Char(','), 1, 1));
    }
    QCOMPARE(ids.size(), std::size_t(12));
    QCOMPARE(numbers.size(), std::size_t(12));
}

void DiaryToolTest::damagedDiary()
{
    test::TempHome home;
    DataHome data(home.path());
    QVERIFY(QDir().mkpath(QFileInfo(data.diary()).absolutePath()));
    QByteArray garbage("SQLite format 3");
    garbage.append(4096, '\x5a');
    {
        QFile file(data.diary());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    for (const QStringList &arguments : {QStringList{"diary", "list"},
                                         QStringList{"diary", "add", "1", "--wheel", "BA", "--sorte", "estratto",
                                                     "--colpi", "1", "--stake", "1", "--from", "2030-01-01"}}) {
        const Run run = runTool(arguments);
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.contains(data.diary()) && run.err.contains(QLatin1String("left as it is")), qPrintable(run.err));
        QFile file(data.diary());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), garbage);
    }
}

void DiaryToolTest::badEntries_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    const QStringList add{"diary", "add", "1", "2", "--wheel", "BA", "--colpi", "3", "--from", "2020-01-07"};
    QTest::newRow("stake of nothing") << add + QStringList{"--sorte", "ambo", "--stake", "0"} << "--stake \"0\"";
    QTest::newRow("stake for a sorte not played") << add + QStringList{"--sorte", "ambo", "--stake", "terno=1"}
                                                  << "the terno is not played";
    QTest::newRow("a sorte without stake") << add + QStringList{"--sorte", "estratto,ambo", "--stake", "ambo=1"}
                                           << "gives no stake for the estratto";
    QTest::newRow("terno of two numbers") << add + QStringList{"--sorte", "terno", "--stake", "1"} << "too few numbers";
    QTest::newRow("before the prize table") << QStringList{"diary", "add", "1", "--wheel", "BA", "--sorte", "1", "--colpi",
                                                           "3", "--stake", "1", "--from", "1990-01-01"}
                                            << "no prizes known for a draw of 1990-01-01";
    QTest::newRow("unknown action") << QStringList{"diary", "show"} << "\"show\" is not add, list, remove or ledger";
    QTest::newRow("remove without id") << QStringList{"diary", "remove", "x"} << "remove takes the id";
}

void DiaryToolTest::badEntries()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    test::TempHome home;
    DataHome data(home.path());
    const Run run = runTool(arguments);
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY(!QFile::exists(data.diary()) || runTool({"diary", "list", "--csv"}).out.count(QLatin1Char('\n')) == 1);
}

void DiaryToolTest::systemCommand()
{
    test::TempHome home;
    // The Fano plane for 7 numbers in terzine, proved, with the chance of the ambo.
    const Run fano = runTool({"sistema", "--block", "3", "--date", "2020-01-07", "11 22 33 44 55 66 77"});
    QCOMPARE(fano.err, QString());
    QCOMPARE(fano.status, 0);
    const QStringList out = fano.out.split(QLatin1Char('\n'));
    QCOMPARE(out.mid(0, 7).size(), 7);
    QVERIFY2(fano.out.contains(QLatin1String("Steiner system")), qPrintable(fano.out));
    QVERIFY2(fano.out.contains(QLatin1String("Proof: all 21 2-sets of the numbers checked")), qPrintable(fano.out));
    QVERIFY2(fano.out.contains(QLatin1String("Cost: 7 blocks x 1.00 EUR x 1 wheel = 7.00 EUR.")), qPrintable(fano.out));

    // Its blocks written to a file and checked; one block taken away refutes it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fano.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(out.mid(1, 6).join(QLatin1Char('\n')).toUtf8());
    file.close();
    const Run refuted = runTool({"system", "--check", path, "--guarantee", "2"});
    QCOMPARE(refuted.status, 1);
    QVERIFY2(refuted.out.contains(QStringLiteral("Refuted: 18 of the 21 2-sets are met in 2 or more by some block; the "
                                                 "first left unmet is %1.")
                                      .arg(out[0].section(QLatin1Char('-'), 0, 1))),
             qPrintable(refuted.out));

    // CSV: the blocks only on the standard output.
    const Run csv = runTool({"system", "--block", "2", "--integral", "--csv", "--date", "2020-01-07", "1,2,3"});
    QCOMPARE(csv.status, 0);
    QCOMPARE(csv.out, lines({"block,numbers", "1,1-2", "2,1-3", "3,2-3"}));
    QVERIFY(csv.err.contains(QLatin1String("Proof: all 3 2-sets")));

    const Run twice = runTool({"system", "--block", "2", "1", "2", "2"});
    QCOMPARE(twice.status, 2);
    QVERIFY2(twice.err.contains(QLatin1String("the number 2 is given twice")), qPrintable(twice.err));
    QFile bad(dir.filePath(QStringLiteral("bad.txt")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("1-2-3\n4-5\n");
    bad.close();
    const Run wrongCount = runTool({"system", "--check", bad.fileName()});
    QCOMPARE(wrongCount.status, 2);
    QVERIFY2(wrongCount.err.contains(QLatin1String("line 2: \"4-5\" holds 2 numbers, not 3")), qPrintable(wrongCount.err));
}

QTEST_GUILESS_MAIN(DiaryToolTest)
#include "tst_diary_tool.moc"
