// quintavio-archive run as a program, as a user runs it: every test gets its own HOME (and
// ODBC configuration folder), so no test ever sees the developer's archive.

#include "support/ArchiveFixture.h"
#include "support/PgTestServer.h"
#include "support/TestFiles.h"
#include "support/ToolRun.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quintavio;
using test::psql;
using test::Run;

namespace {

const QString kShared = QStringLiteral(QUINTAVIO_SHARED_DIR);
const QStringList kTables{QStringLiteral("bari"),   QStringLiteral("Cagliari"), QStringLiteral("Firenze"),
                          QStringLiteral("genova"), QStringLiteral("Milano"),   QStringLiteral("napoli"),
                          QStringLiteral("Palermo"), QStringLiteral("roma"),    QStringLiteral("torino"),
                          QStringLiteral("venezia")};

// Two draws of 2019 on three wheels: the archive the bad-input and re-import cases start from.
const QByteArray kBase = "2019/12/28\tBA\t1\t2\t3\t4\t5\n"
                         "2019/12/28\tRM\t6\t7\t8\t9\t10\n"
                         "2019/12/28\tVE\t11\t12\t13\t14\t15\n"
                         "2019/12/31\tBA\t21\t22\t23\t24\t25\n"
                         "2019/12/31\tRM\t26\t27\t28\t29\t30\n"
                         "2019/12/31\tVE\t31\t32\t33\t34\t35\n";

const QByteArray kCsvHeader = "Data estrazione,N. estr.,Ruota,1,2,3,4,5\r\n";

} // namespace

class TestArchiveTool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void usage_data();
    void usage();
    void importFile_data();
    void importFile();
    void importDrawDatabase();
    void badInput_data();
    void badInput();
    void reimport();
    void olderArchive();
    void unreadableDatesKept();
    void unsoundRowsNamed();
    void hostileInput();
    void lockedArchive();
    void otherColumnsKept();
    void leftoversCleared();
    void archivePathNotAFile_data();
    void archivePathNotAFile();
    void pathPastSqliteLimit();
    void archiveNotWritable_data();
    void archiveNotWritable();
    void wholeHistory();
    void realFiles_data();
    void realFiles();
    void check_data();
    void check();
    void checkListsEverything();
    void repeatedWheels();
    void demo();
    void postgres();
    void importsAtOnce_data();
    void importsAtOnce();
    void serverGoneMidImport();

private:
    Run tool(const QStringList &arguments, const QProcessEnvironment &extra = {});
    QString writeFile(const QString &name, const QByteArray &content);
    QString archivePath() const { return m_home->filePath(QStringLiteral("zentovar/zentovar.db")); }
    QByteArray archiveHash() const;
    // Every row of the ten tables, in table order: "roma 2019/2 26 27 28 29 30", "-" for empty.
    QStringList dump(const QString &where = {});
    // The DATA column of one table, in table order.
    QStringList dates(const QString &table);

    std::unique_ptr<QTemporaryDir> m_home;
};

void TestArchiveTool::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
}

void TestArchiveTool::cleanup()
{
    m_home.reset();
}

Run TestArchiveTool::tool(const QStringList &arguments, const QProcessEnvironment &extra)
{
    QProcessEnvironment env = test::homeEnvironment(m_home->path());
    env.insert(extra);
    return test::runTool(arguments, env);
}

QString TestArchiveTool::writeFile(const QString &name, const QByteArray &content)
{
    const QString path = m_home->filePath(name);
    return test::writeFile(path, content) ? path : QString();
}

QByteArray TestArchiveTool::archiveHash() const
{
    const QByteArray content = test::fileContent(archivePath());
    return content.isEmpty() ? QByteArray() : QCryptographicHash::hash(content, QCryptographicHash::Sha256);
}

QStringList TestArchiveTool::dump(const QString &where)
{
    QStringList rows;
    for (const QString &table : kTables) {
        const QString sql = QStringLiteral("SELECT ANNO, CONCORSO, E1, E2, E3, E4, E5 FROM %1 %2").arg(table, where);
        for (const QVariantList &values : test::queryRows(archivePath(), sql)) {
            QString row = QStringLiteral("%1 %2/%3").arg(table, values[0].toString(), values[1].toString());
            for (int i = 2; i < 7; ++i)
                row += QLatin1Char(' ') + (values[i].isNull() ? QStringLiteral("-") : values[i].toString());
            rows << row;
        }
    }
    return rows;
}

QStringList TestArchiveTool::dates(const QString &table)
{
    QStringList dates;
    for (const QVariantList &values : test::queryRows(archivePath(), QStringLiteral("SELECT DATA FROM %1").arg(table)))
        dates << values[0].toString();
    return dates;
}

void TestArchiveTool::usage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("no command") << QStringList{} << 2 << QStringLiteral("a command is needed");
    QTest::newRow("unknown command") << QStringList{QStringLiteral("frobnicate")} << 2
                                     << QStringLiteral("unknown command \"frobnicate\"");
    QTest::newRow("import without file") << QStringList{QStringLiteral("import")} << 2
                                         << QStringLiteral("import takes exactly one FILE");
    QTest::newRow("check with argument") << QStringList{QStringLiteral("check"), QStringLiteral("x")} << 2
                                         << QStringLiteral("check takes no arguments");
    QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0
                          << QStringLiteral("import [--prefer-file | --prefer-archive] FILE");
    QTest::newRow("locate without archive") << QStringList{QStringLiteral("locate")} << 1
                                            << QStringLiteral("There is no archive");
    QTest::newRow("check without archive") << QStringList{QStringLiteral("check")} << 1
                                           << QStringLiteral("was not found");
    QTest::newRow("missing file") << QStringList{QStringLiteral("import"), QStringLiteral("/nonexistent/x.txt")} << 1
                                  << QStringLiteral("/nonexistent/x.txt: cannot read the file");
}

void TestArchiveTool::usage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, message);
    const Run run = tool(arguments);
    QCOMPARE(run.status, code);
    QVERIFY2(run.all().contains(message), qPrintable(run.all()));
    QVERIFY(!QFileInfo::exists(m_home->filePath(QStringLiteral("zentovar"))));
}

void TestArchiveTool::importFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("draws");
    QTest::addColumn<QStringList>("rows");     // rows the archive must hold
    QTest::addColumn<QStringList>("messages"); // what the summary and warnings must say

    QTest::newRow("history text, wheels not drawn are empty")
        << kBase << 2
        << QStringList{QStringLiteral("bari 2019/1 1 2 3 4 5"), QStringLiteral("roma 2019/1 6 7 8 9 10"),
                       QStringLiteral("Cagliari 2019/1 - - - - -"), QStringLiteral("venezia 2019/2 31 32 33 34 35")}
        << QStringList{QStringLiteral("draws added: 2, from 1/2019 of 2019/12/28 to 2/2019 of 2019/12/31"),
                       QStringLiteral("gaps: 2 added draws lack wheels drawn in their time"),
                       QStringLiteral("tables created: 11"), QStringLiteral("the rank of the draw within its year")};
    QTest::newRow("CR LF, blanks, zero-padded, RO for Roma")
        << QByteArray("2021/03/02  RO  05 07 09 01 90 \r\n2021/03/02 BA\t1  2 3 4 5\r\n\r\n") << 1
        << QStringList{QStringLiteral("roma 2021/1 5 7 9 1 90"), QStringLiteral("bari 2021/1 1 2 3 4 5")}
        << QStringList{};
    QTest::newRow("national wheel kept, exact duplicates dropped")
        << QByteArray("2010/12/23\tBA\t1\t2\t3\t4\t5\n2010/12/23\tRN\t1\t2\t3\t4\t5\n"
                      "2010/12/23\tBA\t1\t2\t3\t4\t5\n2010/12/23\tNZ\t1\t2\t3\t4\t5\n"
                      "2010/12/23\tRN\t1\t2\t3\t4\t5\n")
        << 1 << QStringList{QStringLiteral("bari 2010/1 1 2 3 4 5")}
        << QStringList{QStringLiteral("national wheel: 1 draw added to the table nazionale"),
                       QStringLiteral("exact duplicate lines dropped: 3")};
    QTest::newRow("rank restarts with the year")
        << QByteArray("2018/12/29 BA 1 2 3 4 5\n2018/12/31 BA 6 7 8 9 10\n2019/01/02 BA 11 12 13 14 15\n") << 3
        << QStringList{QStringLiteral("bari 2018/2 6 7 8 9 10"), QStringLiteral("bari 2019/1 11 12 13 14 15")}
        << QStringList{};
    // The official numbering skips 36 to 53 in 2020, the spring draws suspended; the text
    // gives no numbers, and the archive's rule puts them back.
    QTest::newRow("2020 numbered as officially")
        << QByteArray("2020/03/19 BA 1 2 3 4 5\n2020/03/21 BA 6 7 8 9 10\n2020/05/05 BA 11 12 13 14 15\n") << 3
        << QStringList{QStringLiteral("bari 2020/2 6 7 8 9 10"), QStringLiteral("bari 2020/21 11 12 13 14 15")}
        << QStringList{};
    QTest::newRow("a wheel dated a day off is joined to its draw")
        << QByteArray("1948/04/24 BA 1 2 3 4 5\n1948/04/24 FI 11 12 13 14 15\n1948/04/24 MI 21 22 23 24 25\n"
                      "1948/04/24 NA 31 32 33 34 35\n1948/04/24 PA 41 42 43 44 45\n1948/04/24 RM 51 52 53 54 55\n"
                      "1948/04/30 BA 1 2 3 4 5\n1948/04/30 FI 11 12 13 14 15\n1948/04/30 MI 21 22 23 24 25\n"
                      "1948/04/30 PA 41 42 43 44 45\n1948/04/30 RM 51 52 53 54 55\n1948/04/30 TO 61 62 63 64 65\n"
                      "1948/05/01 NA 63 72 76 13 77\n")
        << 2 << QStringList{QStringLiteral("napoli 1948/2 63 72 76 13 77"), QStringLiteral("torino 1948/1 - - - - -")}
        << QStringList{QStringLiteral(":13: Napoli dated 1948/05/01 joined to the draw of 1948/04/30"),
                       QStringLiteral("wheels joined to their draw from a neighbouring date, keeping their own date: 1")};
    QTest::newRow("export, newest first, with draw numbers")
        << kCsvHeader + "04/01/2022,2,Bari,5,6,7,8,9\r\n04/01/2022,2,Nazionale,5,6,7,8,9\r\n"
                        "30/12/2021,156,Roma,1,2,3,4,5\r\n30/12/2021,156,Bari,10,20,30,40,50\r\n"
                        "28/12/2021,155,Venezia,90,89,88,87,86\r\n28/12/2021,155,Roma,9,8,7,6,5\r\n"
                        "28/12/2021,155,Bari,19,18,17,16,15\r\n"
        << 3
        << QStringList{QStringLiteral("bari 2021/2 10 20 30 40 50"), QStringLiteral("venezia 2021/1 90 89 88 87 86"),
                       QStringLiteral("roma 2022/1 - - - - -")}
        << QStringList{QStringLiteral("comma-separated export"),
                       QStringLiteral("the file's own draw numbers differ from that rule in: 2021, 2022")};
}

void TestArchiveTool::importFile()
{
    QFETCH(QByteArray, content);
    QFETCH(int, draws);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, messages);

    const Run run = tool({QStringLiteral("import"), writeFile(QStringLiteral("draws.txt"), content)});
    QVERIFY2(run.status == 0, qPrintable(run.all()));
    for (const QString &message : messages)
        QVERIFY2(run.all().contains(message), qPrintable(message + QStringLiteral("\nnot in:\n") + run.all()));
    const QStringList held = dump();
    QCOMPARE(held.size(), draws * 10);
    for (const QString &row : rows)
        QVERIFY2(held.contains(row), qPrintable(row + QStringLiteral("\nnot in:\n") + held.join(QLatin1Char('\n'))));
    // Oldest first, one row per draw in every table, numbers sound.
    const Run check = tool({QStringLiteral("check")});
    QVERIFY2(check.status == 0, qPrintable(check.all()));
}

void TestArchiveTool::importDrawDatabase()
{
    // A database of one row per number drawn, as some archives are published.
    const QString path = m_home->filePath(QStringLiteral("draws.sqlite3"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("source"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE draws (id INTEGER PRIMARY KEY, draw_date TEXT)")));
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE wheels (id INTEGER PRIMARY KEY, name TEXT)")));
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE draw_numbers (draw_id, wheel_id, position, value)")));
        // Draw ids of any value, 0 included.
        QVERIFY(q.exec(QStringLiteral("INSERT INTO draws VALUES (0, '1871-01-07'), (2, '1871-01-14'), (3, '2006-01-07')")));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO wheels VALUES (1, 'Milano'), (3, 'Firenze'), (11, 'Nazionale')")));
        // Stored out of position order on purpose.
        QVERIFY(q.exec(QStringLiteral("INSERT INTO draw_numbers VALUES (0,3,2,71),(0,3,1,15),(0,3,3,18),(0,3,4,64),"
                                      "(0,3,5,81),(2,1,1,1),(2,1,2,2),(2,1,3,3),(2,1,4,4),(2,1,5,5),"
                                      "(3,3,1,9),(3,3,2,8),(3,3,3,7),(3,3,4,6),(3,3,5,5),"
                                      "(3,11,1,9),(3,11,2,8),(3,11,3,7),(3,11,4,6),(3,11,5,5)")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("source"));

    const Run run = tool({QStringLiteral("import"), path});
    QVERIFY2(run.status == 0, qPrintable(run.all()));
    QVERIFY(run.out.contains(QStringLiteral("SQLite draw database")));
    QVERIFY(run.out.contains(QStringLiteral("national wheel: 1 draw added to the table nazionale")));
    const QStringList held = dump();
    QCOMPARE(held.size(), 30);
    for (const QString &row : {QStringLiteral("Firenze 1871/1 15 71 18 64 81"), QStringLiteral("Milano 1871/1 - - - - -"),
                               QStringLiteral("Milano 1871/2 1 2 3 4 5"), QStringLiteral("Firenze 2006/1 9 8 7 6 5")})
        QVERIFY2(held.contains(row), qPrintable(row));
}

void TestArchiveTool::badInput_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");

    const QByteArray good = "2020/01/02\tBA\t1\t2\t3\t4\t5\n";
    QTest::newRow("malformed line") << good + "2020/01/02\tRM\t1\t2\t3\t4\n"
                                    << QStringLiteral("bad.txt:2: expected a date (YYYY/MM/DD), a wheel code and five "
                                                      "numbers, found 6 field(s)");
    QTest::newRow("number above 90") << good + "2020/01/02 RM 1 2 91 4 5\n"
                                     << QStringLiteral("bad.txt:2: '91' is not a number from 1 to 90");
    QTest::newRow("number zero") << QByteArray("2020/01/02 RM 1 2 3 4 00\n")
                                 << QStringLiteral("bad.txt:1: '00' is not a number from 1 to 90");
    QTest::newRow("not a number") << QByteArray("2020/01/02 RM 1 2 3 4 x5\n")
                                  << QStringLiteral("bad.txt:1: 'x5' is not a number from 1 to 90");
    QTest::newRow("repeated number") << good + good + "2020/01/02 RM 7 2 3 7 5\n"
                                     << QStringLiteral("bad.txt:3: the number 7 appears twice among the five of Roma");
    QTest::newRow("date going back") << good + "2020/01/04 RM 1 2 3 4 5\n2020/01/01 FI 1 2 3 4 5\n"
                                     << QStringLiteral("bad.txt:3: the date 2020/01/01 goes back from 2020/01/04 on line 2");
    // A date written as asked but on no day of the calendar is told as such.
    QTest::newRow("impossible date") << QByteArray("2020/02/30 RM 1 2 3 4 5\n")
                                     << QStringLiteral("bad.txt:1: '2020/02/30' is no day of the calendar: February 2020 "
                                                       "has 29 days");
    QTest::newRow("month 13") << QByteArray("2020/13/02 RM 1 2 3 4 5\n")
                              << QStringLiteral("bad.txt:1: '2020/13/02' is no day of the calendar: there is no month 13");
    QTest::newRow("date written otherwise") << good + "2020/1/2 RM 1 2 3 4 5\n"
                                            << QStringLiteral("bad.txt:2: '2020/1/2' is not a date written YYYY/MM/DD");
    QTest::newRow("export impossible date") << kCsvHeader + "29/02/2019,2,Bari,1,2,3,4,5\r\n"
                                            << QStringLiteral("bad.txt:2: '29/02/2019' is no day of the calendar: "
                                                              "February 2019 has 28 days");
    // Carriage returns that end no line: lines ending in CR alone, and one hidden in the
    // export's header, are named, not counted as fields or shown as an unknown header.
    QTest::newRow("lines ending in CR alone")
        << QByteArray(kBase).replace('\n', '\r')
        << QStringLiteral("bad.txt:1: a carriage return (CR) at character 24 of the line, not at its end: the lines of a "
                          "draw file end in LF or CR LF");
    QTest::newRow("export header with a CR inside")
        << QByteArray("Data estrazione\r,N. estr.,Ruota,1,2,3,4,5\n04/01/2020,2,Bari,1,2,3,4,5\n")
        << QStringLiteral("bad.txt:1: a carriage return (CR) at character 16 of the line, not at its end");
    // A control character in a quoted field is written so that it shows, and cannot steer
    // the terminal.
    QTest::newRow("control characters shown") << good + "2020/01/02 B\x1b[2JA 1 2 3 4 5\n"
                                               << QStringLiteral("bad.txt:2: unknown wheel code 'B\\x1b[2JA'");
    QTest::newRow("unknown wheel code") << good + "2020/01/02 XX 1 2 3 4 5\n"
                                        << QStringLiteral("bad.txt:2: unknown wheel code 'XX'");
    QTest::newRow("same draw and wheel, other numbers")
        << good + "2020/01/02 RM 1 2 3 4 5\n2020/01/02 BA 1 2 3 5 4\n"
        << QStringLiteral("bad.txt:3: Bari of 2020/01/02 was already given on line 1 with other numbers (1 2 3 4 5, "
                          "here 1 2 3 5 4)");
    QTest::newRow("date before 1871") << QByteArray("1870/12/31 RM 1 2 3 4 5\n")
                                      << QStringLiteral("bad.txt:1: the date 1870/12/31 is before 1871");
    QTest::newRow("year 1") << QByteArray("0001/01/06 RM 1 2 3 4 5\n") << QStringLiteral("bad.txt:1: the date 0001/01/06 is before 1871");
    QTest::newRow("year 9999") << good + "9999/12/31 BA 1 2 3 4 5\n"
                               << QStringLiteral("bad.txt:2: the date 9999/12/31 is after today, ");
    QTest::newRow("after today") << good + QDate::currentDate().addDays(1).toString(u"yyyy/MM/dd").toLatin1() + " BA 1 2 3 4 5\n"
                                 << QStringLiteral("is after today, %1").arg(QDate::currentDate().toString(u"yyyy/MM/dd"));
    QByteArray daily;
    for (QDate day(2019, 1, 1); day.year() == 2019; day = day.addDays(1))
        daily += day.toString(u"yyyy/MM/dd").toLatin1() + " RM 1 2 3 4 5\n";
    QTest::newRow("a draw every day of a year")
        << daily << QStringLiteral("bad.txt: more than 212 draws in 2019, more than the Lotto ever drew in a year");
    QTest::newRow("Bari before its first draw")
        << QByteArray("1874/04/25 RM 1 2 3 4 5\n1874/04/25 BA 1 2 3 4 5\n")
        << QStringLiteral("bad.txt:2: numbers of Bari dated 1874/04/25, before its first draw on 1874/05/02");
    QTest::newRow("national wheel before its first draw")
        << QByteArray("2005/04/30 RM 1 2 3 4 5\n2005/04/30 RN 1 2 3 4 5\n")
        << QStringLiteral("bad.txt:2: numbers of Nazionale dated 2005/04/30, before its first draw on 2005/05/04");
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("bad.txt: the file is empty");
    QTest::newRow("blank lines only") << QByteArray("\n \r\n\t\n") << QStringLiteral("bad.txt: the file is empty");
    // Formats not known are named as such, with the list of those that are.
    const QString known = QStringLiteral("; the formats known are: the official history text");
    QTest::newRow("binary file") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                                 << QStringLiteral("bad.txt: the format is not recognised (a binary file)") + known;
    QTest::newRow("export separated by semicolons")
        << QByteArray("Data estrazione;N. estr.;Ruota;1;2;3;4;5\n04/01/2020;2;Bari;1;2;3;4;5\n")
        << QStringLiteral("bad.txt: the format is not recognised (the first line is not the export's header, "
                          "'Data estrazione;N. estr.;Ruota;1;2;3;4;5')") + known;
    QTest::newRow("export fully quoted")
        << QByteArray("\"Data estrazione\",\"N. estr.\",\"Ruota\",\"1\",\"2\",\"3\",\"4\",\"5\"\n")
        << QStringLiteral("bad.txt: the format is not recognised (it begins with ");
    QTest::newRow("export in UTF-16") << QByteArray("\xFF\xFE" "D\0a\0t\0a\0 \0e\0s\0t\0", 18)
                                     << QStringLiteral("bad.txt: the format is not recognised (UTF-16 text") ;
    // A file cut off in the middle of a draw (a download broken off) lacks the wheels of its
    // last draw that the draw before had; the export, newest first, ends with its oldest.
    QTest::newRow("history text cut off")
        << kBase + "2020/01/02\tBA\t1\t2\t3\t4\t5\n"
        << QStringLiteral("bad.txt: the file is cut off: its last draw, of 2020/01/02, lacks Roma, Venezia, drawn on "
                          "2019/12/31");
    QTest::newRow("export cut off")
        << kCsvHeader + "04/01/2020,2,Bari,1,2,3,4,5\r\n04/01/2020,2,Roma,1,2,3,4,5\r\n02/01/2020,1,Bari,1,2,3,4,5\r\n"
        << QStringLiteral("bad.txt: the file is cut off: its oldest draw, of 2020/01/02, lacks Roma, drawn on 2020/01/04");
    QTest::newRow("export oldest first")
        << kCsvHeader + "02/01/2020,1,Bari,1,2,3,4,5\r\n04/01/2020,2,Bari,1,2,3,4,5\r\n"
        << QStringLiteral("bad.txt:3: the date 2020/01/04 is later than 2020/01/02 on line 2");
    QTest::newRow("export draw number not falling")
        << kCsvHeader + "04/01/2020,2,Bari,1,2,3,4,5\r\n02/01/2020,2,Bari,1,2,3,4,5\r\n"
        << QStringLiteral("bad.txt:3: draw number 2 of 2020/01/02 is not below 2 of the later draw of 2020/01/04");
    QTest::newRow("export draw number differs within a draw")
        << kCsvHeader + "04/01/2020,2,Bari,1,2,3,4,5\r\n04/01/2020,3,Roma,1,2,3,4,5\r\n"
        << QStringLiteral("bad.txt:3: draw number 3 differs from 2 given for the same date on line 2");
    QTest::newRow("export unknown wheel") << kCsvHeader + "04/01/2020,2,Bary,1,2,3,4,5\r\n"
                                          << QStringLiteral("bad.txt:2: unknown wheel 'Bary'");
    QTest::newRow("export short line") << kCsvHeader + "04/01/2020,2,Bari,1,2,3,4\r\n"
                                       << QStringLiteral("bad.txt:2: expected 8 fields");

    // Lines of 10 MB: refused at the first line too long for a draw, the start of the file
    // alone read.
    const qsizetype huge = 10 * 1024 * 1024;
    const QString tooLong = QStringLiteral("bad.txt:2: a line of 1001 characters or more, longer than any draw's");
    QTest::newRow("10 MB line of one field") << good + QByteArray(huge, '7') + "\n" << tooLong;
    QTest::newRow("10 MB number") << good + "2020/01/02 RM 1 2 3 4 " + QByteArray(huge, '9') + "\n" << tooLong;
    QTest::newRow("10 MB export line of commas") << kCsvHeader + QByteArray(huge, ',') + "\r\n" << tooLong;
}

void TestArchiveTool::badInput()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const QString bad = writeFile(QStringLiteral("bad.txt"), content);

    // Without an archive: nothing is created, not even the folder.
    Run run = tool({QStringLiteral("import"), bad});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(message), qPrintable(run.err.left(2000)));
    QVERIFY2(run.err.size() < 1000, "the message does not fit on the screen");
    QVERIFY(!QFileInfo::exists(m_home->filePath(QStringLiteral("zentovar"))));

    // With an archive: it is left byte for byte as it was.
    QCOMPARE(tool({QStringLiteral("import"), writeFile(QStringLiteral("base.txt"), kBase)}).status, 0);
    const QByteArray before = archiveHash();
    QVERIFY(!before.isEmpty());
    run = tool({QStringLiteral("import"), bad});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QCOMPARE(archiveHash(), before);
}

void TestArchiveTool::reimport()
{
    QCOMPARE(tool({QStringLiteral("import"), writeFile(QStringLiteral("base.txt"), kBase)}).status, 0);

    // A newer file: the draw after the archive's last one is added.
    const QByteArray draw2020 = "2020/01/02\tBA\t41\t42\t43\t44\t45\n2020/01/02\tRM\t46\t47\t48\t49\t50\n"
                                "2020/01/02\tVE\t51\t52\t53\t54\t55\n";
    const QString newer = writeFile(QStringLiteral("newer.txt"), kBase + draw2020);
    Run run = tool({QStringLiteral("import"), newer});
    QVERIFY2(run.status == 0, qPrintable(run.all()));
    QVERIFY2(run.out.contains(QStringLiteral("draws added: 1, from 1/2020 of 2020/01/02 to 1/2020 of 2020/01/02\n")),
             qPrintable(run.out));
    QVERIFY(run.out.contains(QStringLiteral("draws already in the archive, identical: 2")));
    QCOMPARE(dump().size(), 30);
    QVERIFY(dump().contains(QStringLiteral("bari 2020/1 41 42 43 44 45")));

    // The same file again adds nothing and writes nothing.
    const QByteArray full = archiveHash();
    run = tool({QStringLiteral("import"), newer});
    QCOMPARE(run.status, 0);
    QVERIFY2(run.out.contains(QStringLiteral("draws added: none")), qPrintable(run.out));
    QCOMPARE(archiveHash(), full);

    // A DATA with a time after the day dates its draw by that day, and the next import
    // writes it as the day alone.
    QVERIFY(test::execStatements(archivePath(), {QStringLiteral("UPDATE roma SET DATA = DATA || ' 20:00' WHERE CONCORSO = 1")}));
    run = tool({QStringLiteral("import"), newer});
    QVERIFY2(run.status == 0, qPrintable(run.all()));
    QVERIFY2(run.out.contains(QStringLiteral("draws already in the archive, identical: 3")), qPrintable(run.out));
    QCOMPARE(dates(QStringLiteral("roma")), (QStringList{QStringLiteral("2019-12-28"), QStringLiteral("2019-12-31"),
                                                         QStringLiteral("2020-01-02")}));

    // Older draws, and draws between those held, are merged where their dates put them;
    // the draw numbers follow.
    run = tool({QStringLiteral("import"), writeFile(QStringLiteral("older.txt"), "2018/12/21 BA 1 2 3 4 5\n"
                                                                                 "2019/12/30 BA 7 8 9 10 11\n")});
    QVERIFY2(run.status == 0, qPrintable(run.all()));
    QVERIFY2(run.out.contains(QStringLiteral("draws added: 2, from 1/2018 of 2018/12/21 to 2/2019 of 2019/12/30 (1 before "
                                             "the archive's first draw, 1 between draws it held, 0 after its last)")),
             qPrintable(run.out));
    QVERIFY2(run.out.contains(QStringLiteral("renumbered by that rule in: 2019")), qPrintable(run.out));
    QCOMPARE(dump().filter(QRegularExpression(QStringLiteral("^(bari|roma) "))),
             (QStringList{QStringLiteral("bari 2018/1 1 2 3 4 5"), QStringLiteral("bari 2019/1 1 2 3 4 5"),
                          QStringLiteral("bari 2019/2 7 8 9 10 11"), QStringLiteral("bari 2019/3 21 22 23 24 25"),
                          QStringLiteral("bari 2020/1 41 42 43 44 45"), QStringLiteral("roma 2018/1 - - - - -"),
                          QStringLiteral("roma 2019/1 6 7 8 9 10"), QStringLiteral("roma 2019/2 - - - - -"),
                          QStringLiteral("roma 2019/3 26 27 28 29 30"), QStringLiteral("roma 2020/1 46 47 48 49 50")}));
    QCOMPARE(dates(QStringLiteral("roma")), (QStringList{QStringLiteral("2018-12-21"), QStringLiteral("2019-12-28"),
                                                         QStringLiteral("2019-12-30"), QStringLiteral("2019-12-31"),
                                                         QStringLiteral("2020-01-02")}));
    QVERIFY(tool({QStringLiteral("check")}).status == 0);
    const QByteArray merged = archiveHash();

    // A file that disagrees with what the archive holds stops, lists every wheel that
    // differs, and changes nothing. A wheel the file lacks where the archive has numbers
    // is no disagreement: a file without a wheel is no evidence that it was not drawn.
    QByteArray disagreeing = kBase + draw2020 + "2020/01/04\tBA\t1\t2\t3\t4\t5\n2020/01/04\tRM\t1\t2\t3\t4\t5\n"
                                                "2020/01/04\tVE\t1\t2\t3\t4\t5\n";
    disagreeing.replace("26\t27\t28\t29\t30", "26\t27\t28\t29\t31");
    disagreeing.replace("2019/12/28\tVE\t11\t12\t13\t14\t15\n", "");
    const QString other = writeFile(QStringLiteral("other.txt"), disagreeing);
    run = tool({QStringLiteral("import"), other});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(QStringLiteral("other.txt disagrees with the archive on 1 draw(s), 1 wheel(s) in all; nothing "
                                             "was imported")),
             qPrintable(run.err));
    QVERIFY(!run.err.contains(QStringLiteral("Venezia")));
    QVERIFY(run.err.contains(QStringLiteral("2019/12/31 Roma: the archive holds 26 27 28 29 30, the file 26 27 28 29 31 "
                                            "(%1:4)").arg(other)));
    QVERIFY(run.err.contains(QStringLiteral("--prefer-file")));
    QCOMPARE(archiveHash(), merged);

    // Keeping the archive's draws: the new draw is added, the conflicting draw stays.
    run = tool({QStringLiteral("import"), QStringLiteral("--prefer-archive"), other});
    QVERIFY2(run.status == 0, qPrintable(run.all()));
    QVERIFY2(run.out.contains(QStringLiteral("draws kept as the archive holds them (--prefer-archive): 1")), qPrintable(run.out));
    QVERIFY(run.out.contains(QStringLiteral("draws added: 1, from 2/2020 of 2020/01/04")));
    QStringList held = dump();
    QVERIFY(held.contains(QStringLiteral("roma 2019/3 26 27 28 29 30")));
    QVERIFY(held.contains(QStringLiteral("venezia 2019/1 11 12 13 14 15")));
    QVERIFY(held.contains(QStringLiteral("venezia 2020/2 1 2 3 4 5")));

    // Taking the file's: its numbers replace the archive's, each row replaced listed; the
    // wheels and the draws it lacks stay.
    run = tool({QStringLiteral("import"), QStringLiteral("--prefer-file"), other});
    QVERIFY2(run.status == 0, qPrintable(run.all()));
    QVERIFY2(run.out.contains(QStringLiteral("draws replaced by the file's (--prefer-file): 1, rows replaced: 1")),
             qPrintable(run.out));
    QVERIFY(run.out.contains(QStringLiteral("2019/12/31 Roma: was 26 27 28 29 30, now 26 27 28 29 31")));
    QVERIFY2(run.out.contains(QStringLiteral("wheels the file lacks, kept as the archive holds them: 1")), qPrintable(run.out));
    held = dump();
    QVERIFY(held.contains(QStringLiteral("roma 2019/3 26 27 28 29 31")));
    QVERIFY(held.contains(QStringLiteral("venezia 2019/1 11 12 13 14 15")));
    QVERIFY(held.contains(QStringLiteral("bari 2018/1 1 2 3 4 5")));
    QCOMPARE(held.size(), 60);
    QVERIFY(tool({QStringLiteral("check")}).status == 0);

    // The two exclude each other.
    run = tool({QStringLiteral("import"), QStringLiteral("--prefer-file"), QStringLiteral("--prefer-archive"), other});
    QCOMPARE(run.status, 2);
}

void TestArchiveTool::olderArchive()
{
    // An archive made before dates and the national wheel were kept: ten tables of ANNO,
    // CONCORSO and E1..E5, numbered as an export numbers them.
    QDir().mkpath(QFileInfo(archivePath()).path());
    QStringList statements;
    for (const QString &table : kTables) {
        statements << QStringLiteral("CREATE TABLE %1 (ANNO INTEGER, CONCORSO INTEGER, E1 INTEGER, E2 INTEGER, E3 INTEGER, "
                                     "E4 INTEGER, E5 INTEGER)").arg(table);
        // Bari, Roma and Venezia drawn, each with numbers of its own.
        const int offset = table == QLatin1String("bari") ? 0 : table == QLatin1String("roma") ? 10 : 20;
        const bool drawn = table == QLatin1String("bari") || table == QLatin1String("roma") || table == QLatin1String("venezia");
        const auto five = [offset](int first) {
            return QStringLiteral("%1, %2, %3, %4, %5").arg(first + offset).arg(first + offset + 1).arg(first + offset + 2)
                .arg(first + offset + 3).arg(first + offset + 4);
        };
        statements << QStringLiteral("INSERT INTO %1 VALUES (2019, 155, %2), (2019, 156, %3)")
                          .arg(table, drawn ? five(1) : QStringLiteral("NULL, NULL, NULL, NULL, NULL"),
                               drawn ? five(6) : QStringLiteral("NULL, NULL, NULL, NULL, NULL"));
    }
    QVERIFY(test::execStatements(archivePath(), statements));
    Run run = tool({QStringLiteral("check")});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.out.contains(QStringLiteral("Bari: the table bari has no column DATA")), qPrintable(run.out));

    // The file's draws are found by their numbers; the archive gets its dates, the
    // national wheel's table and the archive's numbering.
    const QByteArray file = "2019/12/28\tBA\t1\t2\t3\t4\t5\n2019/12/28\tRM\t11\t12\t13\t14\t15\n2019/12/28\tVE\t21\t22\t23\t24\t25\n"
                            "2019/12/31\tBA\t6\t7\t8\t9\t10\n2019/12/31\tRM\t16\t17\t18\t19\t20\n2019/12/31\tVE\t26\t27\t28\t29\t30\n";
    run = tool({QStringLiteral("import"), writeFile(QStringLiteral("history.txt"), file)});
    QVERIFY2(run.status == 0, qPrintable(run.all()));
    QVERIFY2(run.out.contains(QStringLiteral("column DATA added to 10 tables")), qPrintable(run.out));
    QVERIFY(run.out.contains(QStringLiteral("completed from the file (wheels, national wheel or dates): 2")));
    QVERIFY(run.out.contains(QStringLiteral("tables created: 1")));
    QVERIFY(run.out.contains(QStringLiteral("renumbered by that rule in: 2019")));
    QCOMPARE(dates(QStringLiteral("Cagliari")), (QStringList{QStringLiteral("2019-12-28"), QStringLiteral("2019-12-31")}));
    QVERIFY(dump().contains(QStringLiteral("venezia 2019/2 26 27 28 29 30")));
    run = tool({QStringLiteral("check")});
    QVERIFY2(run.status == 0, qPrintable(run.all()));
}

void TestArchiveTool::unreadableDatesKept()
{
    // DATA texts that are no date, in rows an import rewrites only because a draw comes
    // before them: they stay as written, and the summary names each.
    QCOMPARE(tool({QStringLiteral("import"), writeFile(QStringLiteral("base.txt"), kBase)}).status, 0);
    QVERIFY(test::execStatements(archivePath(), {QStringLiteral("UPDATE bari SET DATA = '2019-02-30' WHERE rowid = 1"),
                                                 QStringLiteral("UPDATE roma SET DATA = '31/12/2019 ' WHERE rowid = 2")}));
    Run run = tool({QStringLiteral("import"), writeFile(QStringLiteral("older.txt"), "2018/12/21 BA 1 2 3 4 5\n")});
    QVERIFY2(run.status == 0, qPrintable(run.all()));
    QCOMPARE(dates(QStringLiteral("bari")), (QStringList{QStringLiteral("2018-12-21"), QStringLiteral("2019-02-30"),
                                                         QStringLiteral("2019-12-31")}));
    QCOMPARE(dates(QStringLiteral("roma")), (QStringList{QStringLiteral("2018-12-21"), QStringLiteral("2019-12-28"),
                                                         QStringLiteral("31/12/2019 ")}));
    QVERIFY2(run.out.contains(QStringLiteral("Bari, draw 1/2019: DATA \"2019-02-30\" is no date; kept as written")),
             qPrintable(run.out));
    QVERIFY2(run.out.contains(QStringLiteral("Roma, draw 2/2019: DATA \"31/12/2019 \" is no date; kept as written")),
             qPrintable(run.out));
    QVERIFY2(!run.out.contains(QStringLiteral("rows still without a date")), qPrintable(run.out));

    // Nothing else to write: the texts are not rewritten, and the archive stays as it is.
    const QByteArray before = archiveHash();
    run = tool({QStringLiteral("import"), writeFile(QStringLiteral("older.txt"), "2018/12/21 BA 1 2 3 4 5\n")});
    QVERIFY2(run.status == 0, qPrintable(run.all()));
    QCOMPARE(archiveHash(), before);

    // A file that gives the draw its date replaces the text, and says which it replaced.
    run = tool({QStringLiteral("import"), writeFile(QStringLiteral("base.txt"), kBase)});
    QVERIFY2(run.status == 0, qPrintable(run.all()));
    QCOMPARE(dates(QStringLiteral("bari")).at(1), QStringLiteral("2019-12-28"));
    QVERIFY2(run.out.contains(QStringLiteral("Bari, draw 1/2019: DATA \"2019-02-30\" is no date; the file's date "
                                             "2019/12/28 replaced it")),
             qPrintable(run.out));
}

void TestArchiveTool::unsoundRowsNamed()
{
    // A cell of text and a missing year are named as what they are, not as "?" or as the
    // integer standing for an empty cell.
    QCOMPARE(tool({QStringLiteral("import"), writeFile(QStringLiteral("base.txt"), kBase)}).status, 0);
    QVERIFY(test::execStatements(archivePath(), {QStringLiteral("UPDATE roma SET E5 = 'abc' WHERE rowid = 1")}));
    Run run = tool({QStringLiteral("import"), writeFile(QStringLiteral("base.txt"), kBase)});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(QStringLiteral("row 1 of roma: E5 is not a whole number")), qPrintable(run.err));

    QVERIFY(test::execStatements(archivePath(), {QStringLiteral("UPDATE roma SET E5 = 10 WHERE rowid = 1"),
                                                 QStringLiteral("UPDATE bari SET ANNO = NULL WHERE rowid = 2")}));
    run = tool({QStringLiteral("delays")});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(QStringLiteral("table bari, draw 2/(empty): ANNO or CONCORSO is not a positive number")),
             qPrintable(run.err));
}

void TestArchiveTool::hostileInput()
{
    // A device without end, and a file too large for a draw history: refused after a
    // bounded read, with nothing created.
    Run run = tool({QStringLiteral("import"), QStringLiteral("/dev/zero")});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(QStringLiteral("/dev/zero: the format is not recognised (a binary file)")), qPrintable(run.err));
    QByteArray huge;
    const QByteArray line = "2020/01/02 BA 1 2 3 4 5\n";
    huge.reserve(65 * 1024 * 1024 + line.size());
    while (huge.size() <= 65 * 1024 * 1024)
        huge += line;
    run = tool({QStringLiteral("import"), writeFile(QStringLiteral("huge.txt"), huge)});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(QStringLiteral("huge.txt: larger than 64 MiB, too large to be a draw history")), qPrintable(run.err));
    QVERIFY(!QFileInfo::exists(m_home->filePath(QStringLiteral("zentovar"))));
}

void TestArchiveTool::lockedArchive()
{
    QCOMPARE(tool({QStringLiteral("import"), writeFile(QStringLiteral("base.txt"), kBase)}).status, 0);
    const QByteArray before = archiveHash();
    const QString name = QStringLiteral("holder");
    {
        // Another program writing to the archive holds it locked.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(archivePath());
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        const Run run = tool({QStringLiteral("import"), writeFile(QStringLiteral("older.txt"), "2018/12/21 BA 1 2 3 4 5\n")});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QStringLiteral("The archive is locked by another program")), qPrintable(run.err));
        QVERIFY(query.exec(QStringLiteral("ROLLBACK")));
    }
    QSqlDatabase::removeDatabase(name);
    QCOMPARE(archiveHash(), before);
}

// A column of the user's (a note) keeps its value in every row the import rewrites; a key
// column that numbers the rows cannot, and such a table is refused before any write.
void TestArchiveTool::otherColumnsKept()
{
    QCOMPARE(tool({QStringLiteral("import"), writeFile(QStringLiteral("base.txt"), kBase)}).status, 0);
    QVERIFY(test::execStatements(archivePath(), {QStringLiteral("ALTER TABLE roma ADD COLUMN NOTA TEXT"),
                     QStringLiteral("ALTER TABLE roma ADD COLUMN PESO REAL"),
                     QStringLiteral("UPDATE roma SET NOTA = 'mine ' || (3 - CONCORSO), PESO = CONCORSO + 0.5"),
                     // An index that gives the notes in another order than the rows'.
                     QStringLiteral("CREATE INDEX roma_nota ON roma (NOTA, PESO)")}));
    // A draw before the first and one between: every row of roma is rewritten.
    const QString older = writeFile(QStringLiteral("older.txt"), "2018/12/21 RM 1 2 3 4 5\n2019/12/30 RM 7 8 9 10 11\n");
    Run run = tool({QStringLiteral("import"), older});
    QVERIFY2(run.status == 0, qPrintable(run.all()));
    QStringList notes;
    for (const QVariantList &values :
         test::queryRows(archivePath(), QStringLiteral("SELECT ANNO, CONCORSO, E1, NOTA, typeof(PESO), PESO FROM roma"))) {
        QStringList fields;
        for (const QVariant &value : values)
            fields << value.toString();
        notes << fields.join(QLatin1Char(' '));
    }
    QCOMPARE(notes, (QStringList{QStringLiteral("2018 1 1  null "), QStringLiteral("2019 1 6 mine 2 real 1.5"),
                                 QStringLiteral("2019 2 7  null "), QStringLiteral("2019 3 26 mine 1 real 2.5")}));
    QVERIFY2(tool({QStringLiteral("check")}).status == 0, qPrintable(tool({QStringLiteral("check")}).all()));

    // Rows numbered by a key of the user's.
    QVERIFY(test::execStatements(archivePath(), {QStringLiteral("CREATE TABLE keyed (ID INTEGER PRIMARY KEY, ANNO INTEGER, CONCORSO INTEGER, "
                                    "E1 INTEGER, E2 INTEGER, E3 INTEGER, E4 INTEGER, E5 INTEGER, DATA TEXT)"),
                     QStringLiteral("INSERT INTO keyed (ANNO, CONCORSO, E1, E2, E3, E4, E5, DATA) SELECT ANNO, CONCORSO, "
                                    "E1, E2, E3, E4, E5, DATA FROM bari"),
                     QStringLiteral("DROP TABLE bari"), QStringLiteral("ALTER TABLE keyed RENAME TO bari")}));
    const QByteArray before = archiveHash();
    run = tool({QStringLiteral("import"), writeFile(QStringLiteral("oldest.txt"), "2017/12/21 BA 1 2 3 4 5\n")});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(QStringLiteral("The table bari numbers its rows in its own column ID (INTEGER PRIMARY KEY)")),
             qPrintable(run.err));
    QCOMPARE(archiveHash(), before);
    // Draws after the last are only appended, which the key allows.
    run = tool({QStringLiteral("import"), writeFile(QStringLiteral("newer.txt"), "2020/01/02 BA 1 2 3 4 5\n")});
    QVERIFY2(run.status == 0, qPrintable(run.all()));
}

void TestArchiveTool::leftoversCleared()
{
    // Killed imports left their temporary files; one more is in use by a running import.
    const QDir folder(m_home->filePath(QStringLiteral("zentovar")));
    QVERIFY(folder.mkpath(QStringLiteral(".")));
    QVERIFY(!writeFile(QStringLiteral("zentovar/.zentovar.db.Ab12Cd"), QByteArray()).isEmpty());
    QVERIFY(!writeFile(QStringLiteral("zentovar/.zentovar.db.Xy34Zw"), "SQLite format 3").isEmpty());
    QFile inUse(folder.filePath(QStringLiteral(".zentovar.db.InUse1")));
    QVERIFY(inUse.open(QIODevice::WriteOnly));
    QCOMPARE(::flock(inUse.handle(), LOCK_EX | LOCK_NB), 0);

    QCOMPARE(tool({QStringLiteral("import"), writeFile(QStringLiteral("base.txt"), kBase)}).status, 0);
    QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral(".zentovar.db.InUse1"), QStringLiteral("zentovar.db")}));

    // Beside an existing archive too.
    QVERIFY(!writeFile(QStringLiteral("zentovar/.zentovar.db.Ef56Gh"), QByteArray()).isEmpty());
    inUse.close();
    QCOMPARE(tool({QStringLiteral("import"), writeFile(QStringLiteral("base.txt"), kBase)}).status, 0);
    QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("zentovar.db")});
}

void TestArchiveTool::archivePathNotAFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message"); // after the archive's path
    QTest::newRow("link to nothing") << "link" << " is a symbolic link to ";
    QTest::newRow("folder") << "folder" << " is a folder, not an archive file";
    QTest::newRow("fifo") << "fifo" << " is a FIFO, not an archive file";
    QTest::newRow("device") << "device" << " is a device (through a symbolic link), not an archive file";
}

// Something at the archive's path that is no file is said for what it is by the import and
// the check; an import never writes through a link to nothing (killed midway, a copy
// through it would leave a truncated archive) and leaves no file behind.
void TestArchiveTool::archivePathNotAFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    const QString path = archivePath();
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    const QString target = m_home->filePath(QStringLiteral("elsewhere/zentovar.db"));
    if (kind == QLatin1String("link"))
        QVERIFY(QFile::link(target, path));
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    else if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));
    QVERIFY(QDir().mkpath(QFileInfo(target).path()));
    const QStringList before = QDir(QFileInfo(path).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    const QString base = writeFile(QStringLiteral("base.txt"), kBase);
    for (const QString &command : {QStringLiteral("import"), QStringLiteral("check")}) {
        const Run run = tool(command == QLatin1String("import") ? QStringList{command, base} : QStringList{command});
        QVERIFY2(run.status == 1, qPrintable(run.all()));
        QVERIFY2(run.err.contains(QDir::toNativeSeparators(path) + message), qPrintable(run.err));
    }
    QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
}

// A home folder so deep that the archive's path passes what SQLite opens: the import and
// the check say so, not "unable to open database file", and leave nothing behind; the
// mend the message offers (a link to a folder nearer the root) works.
void TestArchiveTool::pathPastSqliteLimit()
{
    // 490 bytes: the archive's path passes the limit, and the folder holding it does not,
    // so that a link there can lead nearer the root.
    QString deep = m_home->filePath(QStringLiteral("deep"));
    while (deep.size() < 460)
        deep += QStringLiteral("/folder-of-a-deep-home");
    deep += QLatin1Char('/') + QString(489 - deep.size(), QLatin1Char('f'));
    QCOMPARE(deep.size(), 490);
    QVERIFY(QDir().mkpath(deep));
    QProcessEnvironment deepHome;
    deepHome.insert(QStringLiteral("HOME"), deep);
    const QRegularExpression tooLong(
        QStringLiteral("is \\d+ bytes long with its symbolic links followed, past the \\d+ bytes of path that SQLite opens\\. "
                       "Give it a shorter path: ~/zentovar may be a symbolic link to a folder nearer the root\\."));

    const QString base = writeFile(QStringLiteral("base.txt"), kBase);
    Run run = tool({QStringLiteral("import"), base}, deepHome);
    QVERIFY2(run.status == 1, qPrintable(run.all()));
    QVERIFY2(run.err.contains(tooLong), qPrintable(run.err));
    QVERIFY(!QFileInfo::exists(deep + QStringLiteral("/zentovar")));

    // An archive made elsewhere and moved there.
    QCOMPARE(tool({QStringLiteral("import"), base}).status, 0);
    QVERIFY(QDir().rename(m_home->filePath(QStringLiteral("zentovar")), deep + QStringLiteral("/zentovar")));
    run = tool({QStringLiteral("check")}, deepHome);
    QVERIFY2(run.status == 1, qPrintable(run.all()));
    QVERIFY2(run.err.contains(QStringLiteral("Cannot open the archive \"zentovar\": the path %1/zentovar/zentovar.db ")
                                  .arg(QDir::toNativeSeparators(deep)))
                 && run.err.contains(tooLong),
             qPrintable(run.err));

    QVERIFY(QDir().rename(deep + QStringLiteral("/zentovar"), m_home->filePath(QStringLiteral("near"))));
    QVERIFY(QFile::link(m_home->filePath(QStringLiteral("near")), deep + QStringLiteral("/zentovar")));
    run = tool({QStringLiteral("check")}, deepHome);
    QVERIFY2(run.status == 0, qPrintable(run.all()));

    // A home folder so deep that SQLite cannot even reach the link: the link is no mend.
    const QString deeper = deep + QStringLiteral("/ffffffffffffffff");
    QVERIFY(QDir().mkpath(deeper));
    QVERIFY(QFile::link(m_home->filePath(QStringLiteral("near")), deeper + QStringLiteral("/zentovar")));
    deepHome.insert(QStringLiteral("HOME"), deeper);
    run = tool({QStringLiteral("check")}, deepHome);
    QVERIFY2(run.status == 1, qPrintable(run.all()));
    QVERIFY2(run.err.contains(QRegularExpression(QStringLiteral(
                 "is \\d+ bytes long up to a symbolic link on the way, past the \\d+ bytes of path that SQLite follows\\. "
                 "The folders leading to it need a shorter path"))),
             qPrintable(run.err));
}

void TestArchiveTool::archiveNotWritable_data()
{
    QTest::addColumn<bool>("folderWritable");
    QTest::addColumn<QString>("message");
    QTest::newRow("folder") << false << "Cannot write to the table bari: the folder {folder} cannot be written by this "
                                        "user, and SQLite writes its journal there, beside the archive";
    QTest::newRow("file") << true << "Cannot write to the table bari: the archive file {archive} cannot be written by "
                                     "this user";
}

// An archive this user cannot write is told by what stands in the way, not by SQLite's
// "attempt to write a readonly database". Root writes anything, so as root the tool runs
// as the user nobody.
void TestArchiveTool::archiveNotWritable()
{
    QFETCH(bool, folderWritable);
    QFETCH(QString, message);
    QCOMPARE(tool({QStringLiteral("import"), writeFile(QStringLiteral("base.txt"), kBase)}).status, 0);
    const QString folder = QFileInfo(archivePath()).path();
    const QString more = writeFile(QStringLiteral("more.txt"), kBase + "2020/01/04\tBA\t1\t2\t3\t4\t5\n2020/01/04\tRM\t1\t2\t3\t4\t5\n"
                                                                       "2020/01/04\tVE\t1\t2\t3\t4\t5\n");
    const QByteArray before = archiveHash();

    const bool root = ::geteuid() == 0;
    using P = QFileDevice;
    const P::Permissions everyone = P::ReadOwner | P::ReadGroup | P::ReadOther | P::ExeOwner | P::ExeGroup | P::ExeOther;
    const P::Permissions writable = root ? P::WriteOwner | P::WriteGroup | P::WriteOther : P::WriteOwner;
    struct Restore
    {
        QString folder;
        QString file;
        ~Restore()
        {
            QFile::setPermissions(folder, P::ReadOwner | P::WriteOwner | P::ExeOwner);
            QFile::setPermissions(file, P::ReadOwner | P::WriteOwner);
        }
    } restore{folder, archivePath()};
    QVERIFY(QFile::setPermissions(m_home->path(), everyone | P::WriteOwner));
    QVERIFY(QFile::setPermissions(more, P::ReadOwner | P::ReadGroup | P::ReadOther));
    QVERIFY(QFile::setPermissions(folder, everyone | (folderWritable ? writable : P::Permissions())));
    QVERIFY(QFile::setPermissions(archivePath(), P::ReadOwner | P::ReadGroup | P::ReadOther
                                                     | (folderWritable ? P::Permissions() : writable)));

    QString program = test::archiveToolPath();
    QStringList arguments{QStringLiteral("import"), more};
    if (root) {
        const QString runuser = QStandardPaths::findExecutable(QStringLiteral("runuser"));
        if (runuser.isEmpty())
            QSKIP("Running as root without runuser: file permissions do not stop root's writes");
        arguments = QStringList{QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"), QStringLiteral("env"),
                                QStringLiteral("HOME=") + m_home->path(),
                                QStringLiteral("ODBCINI=") + m_home->filePath(QStringLiteral("odbc.ini")),
                                QStringLiteral("ODBCSYSINI=") + m_home->path(), test::archiveToolPath()}
                    + arguments;
        program = runuser;
        // The user nobody must reach the tool and the archive (a private temporary folder
        // may stand in the way).
        QProcess probe;
        probe.start(program, QStringList(arguments.mid(0, 7)) << test::archiveToolPath() << QStringLiteral("locate"));
        if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
            QSKIP("Running as root, and the user nobody cannot reach the tool or the archive here: file permissions "
                  "do not stop root's writes");
    }
    // The user's own home folder, whoever runs the tool.
    const Run run = test::runProgram(program, arguments, test::homeEnvironment(m_home->path()));
    const QString err = run.err;
    QVERIFY2(run.status == 1, qPrintable(err));
    message.replace(QStringLiteral("{folder}"), QDir::toNativeSeparators(folder))
        .replace(QStringLiteral("{archive}"), QDir::toNativeSeparators(archivePath()));
    QVERIFY2(err.contains(message), qPrintable(err));
    QCOMPARE(archiveHash(), before);
}

// Every row of the eleven tables with its date, in table order, as the sqlite3 tool dumps
// them.
static QString sqliteDump(const QString &path)
{
    return test::runProgram(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), path, QStringLiteral(".dump")}).out;
}

void TestArchiveTool::wholeHistory()
{
    const QString data = kShared + QStringLiteral("/data/");
    const QString storico = data + QStringLiteral("storico.txt");
    const QString csv = data + QStringLiteral("lotto.csv");
    const QString early = data + QStringLiteral("lotto-1871-1900.sqlite3");
    for (const QString &path : {storico, csv, early}) {
        if (!QFileInfo::exists(path))
            QSKIP(qPrintable(path + QStringLiteral(" is not there")));
    }
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        QSKIP("the sqlite3 tool is not installed");
    auto import = [&](const QStringList &arguments) {
        const Run run = tool(QStringList{QStringLiteral("import")} + arguments);
        if (run.status != 0)
            qWarning().noquote() << run.all().left(3000);
        return run;
    };

    // A history file broken off in the middle of a draw is refused as such.
    QFile whole(storico);
    QVERIFY(whole.open(QIODevice::ReadOnly));
    QByteArray cut;
    for (int i = 0; i < 40000; ++i)
        cut += whole.readLine();
    Run run = tool({QStringLiteral("import"), writeFile(QStringLiteral("storico-cut.txt"), cut)});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(QStringLiteral("storico-cut.txt: the file is cut off: its last draw, of 2006/02/11, lacks "
                                            "Milano, Napoli, Palermo, Roma, Torino, Venezia, Nazionale, drawn on 2006/02/09")),
             qPrintable(run.err));
    QVERIFY(!QFileInfo::exists(archivePath()));

    // Oldest first: the export agrees with the early database where both go; the official
    // text, imported last, must be preferred where the export differs from it.
    QCOMPARE(import({early}).status, 0);
    run = import({csv});
    QCOMPARE(run.status, 0);
    QVERIFY2(run.out.contains(QStringLiteral("draws already in the archive, identical: 610")), qPrintable(run.out));
    QVERIFY2(!run.out.contains(QStringLiteral("own draw numbers differ")), qPrintable(run.out));
    run = import({storico});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(QStringLiteral("disagrees with the archive on 6 draw(s), 10 wheel(s) in all")), qPrintable(run.err));
    QVERIFY(run.err.contains(QStringLiteral("1969/12/27 Venezia: the archive holds 42 20 62 60 87, the file 49 46 39 54 71")));
    run = import({QStringLiteral("--prefer-file"), storico});
    QCOMPARE(run.status, 0);
    QVERIFY2(run.out.contains(QStringLiteral("draws replaced by the file's (--prefer-file): 6, rows replaced: 11")),
             qPrintable(run.out));
    const QString preferred = run.out;
    run = tool({QStringLiteral("check")});
    QVERIFY2(run.status == 0, qPrintable(run.all()));
    QVERIFY2(run.out.contains(QStringLiteral("is sound: 10902 draws on each of the ten wheels, from 1871/01/07 to 2026/08/01; "
                                             "the national wheel on 3463 draws from 2005/05/04.")),
             qPrintable(run.out));
    QCOMPARE(dump(QStringLiteral("WHERE ANNO = 2020 AND CONCORSO IN (35, 54)")).first(4),
             (QStringList{QStringLiteral("bari 2020/35 21 31 89 15 41"), QStringLiteral("bari 2020/54 8 17 27 62 14"),
                          QStringLiteral("Cagliari 2020/35 62 25 9 35 11"), QStringLiteral("Cagliari 2020/54 53 84 11 48 13")}));
    // 1946/09/07: the official text lacks Milano, and the export's Milano is Napoli's
    // numbers under the wrong name: Milano is left not drawn.
    QVERIFY2(preferred.contains(QStringLiteral("1946/09/07 Milano: emptied; it held 16 31 29 38 10, which the file gives "
                                               "as Napoli's")),
             qPrintable(preferred));
    const QStringList war = dump(QStringLiteral("WHERE DATA = '1946-09-07'"));
    QCOMPARE(war.filter(QRegularExpression(QStringLiteral("^(Milano|napoli) "))).replaceInStrings(
                 QRegularExpression(QStringLiteral("/\\d+ ")), QStringLiteral(" ")),
             (QStringList{QStringLiteral("Milano 1946 - - - - -"), QStringLiteral("napoli 1946 16 31 29 38 10")}));
    const QString first = sqliteDump(archivePath());
    QVERIFY(first.contains(QStringLiteral("INSERT INTO napoli VALUES(1948,18,63,72,76,13,77,'1948-05-01');")));

    // Importing the three again changes nothing; the export then needs the archive's draws
    // kept, and its numbers agree with the archive's everywhere.
    const QByteArray hash = archiveHash();
    QCOMPARE(import({early}).status, 0);
    QCOMPARE(import({storico}).status, 0);
    run = import({QStringLiteral("--prefer-archive"), csv});
    QCOMPARE(run.status, 0);
    QVERIFY2(run.out.contains(QStringLiteral("draws added: none")), qPrintable(run.out));
    QVERIFY2(run.out.contains(QStringLiteral("1946/09/07 Milano: the file gives 16 31 29 38 10, which Napoli holds; left "
                                             "as it was")),
             qPrintable(run.out));
    QVERIFY2(!run.out.contains(QStringLiteral("own draw numbers differ")), qPrintable(run.out));
    QCOMPARE(archiveHash(), hash);

    // The other order, official text first: the same archive, row by row.
    QVERIFY(QFile::remove(archivePath()));
    QCOMPARE(import({storico}).status, 0);
    QCOMPARE(import({QStringLiteral("--prefer-archive"), csv}).status, 0);
    QCOMPARE(import({early}).status, 0);
    const QString second = sqliteDump(archivePath());
    QVERIFY(!second.isEmpty());
    QVERIFY(first == second);
}

void TestArchiveTool::realFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("draws");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("drawnOnTable"); // rows with numbers in `table`; the rest are empty
    QTest::addColumn<QStringList>("rows");

    // 7,359 dates, of which five carry one stray wheel of a neighbouring draw.
    QTest::newRow("storico.txt") << QStringLiteral("storico.txt") << 7354 << QStringLiteral("Cagliari") << 7254
                                 << QStringList{QStringLiteral("bari 1939/1 58 22 47 49 69")};
    // Both older files give Bari the numbers of another wheel of the same draw
    // (1897/12/31 Napoli's; the early database 1874/06/13 Roma's too): neither wheel of
    // such a pair is written.
    QTest::newRow("lotto.csv") << QStringLiteral("lotto.csv") << 9255 << QStringLiteral("bari") << 9250
                               << QStringList{QStringLiteral("bari 2023/30 27 37 39 41 61"),
                                              QStringLiteral("venezia 1889/1 89 64 76 6 62")};
    QTest::newRow("lotto-1871-1900.sqlite3") << QStringLiteral("lotto-1871-1900.sqlite3") << 1565 << QStringLiteral("bari")
                                             << 1390
                                             << QStringList{QStringLiteral("Firenze 1871/1 15 71 18 64 81"),
                                                            QStringLiteral("bari 1874/")};
}

void TestArchiveTool::realFiles()
{
    QFETCH(QString, file);
    QFETCH(int, draws);
    QFETCH(QString, table);
    QFETCH(int, drawnOnTable);
    QFETCH(QStringList, rows);
    const QString path = kShared + QStringLiteral("/data/") + file;
    if (!QFileInfo::exists(path))
        QSKIP(qPrintable(path + QStringLiteral(" is not there")));

    Run run = tool({QStringLiteral("import"), path});
    QVERIFY2(run.status == 0, qPrintable(run.all()));
    const QStringList held = dump();
    QCOMPARE(held.size(), draws * 10);
    int drawn = 0;
    for (const QString &row : held)
        drawn += row.startsWith(table + QLatin1Char(' ')) && !row.endsWith(QLatin1String(" -"));
    QCOMPARE(drawn, drawnOnTable);
    for (const QString &row : rows) {
        const bool found = std::any_of(held.cbegin(), held.cend(), [&](const QString &r) { return r.startsWith(row); });
        QVERIFY2(found, qPrintable(row));
    }
    // The export begins in the middle of 1889: alone, its draws of that year are numbered
    // from the first the archive holds.
    if (file == QLatin1String("lotto.csv"))
        QVERIFY2(run.out.contains(QStringLiteral("the file's own draw numbers differ from that rule in: 1889\n")), qPrintable(run.out));
    if (file == QLatin1String("storico.txt")) {
        QVERIFY(run.out.contains(QStringLiteral("national wheel: 3463 draws added to the table nazionale")));
        QCOMPARE(run.err.count(QStringLiteral("joined to the draw of")), 5);
        QVERIFY(run.err.contains(QStringLiteral("storico.txt:4691: Napoli dated 1948/05/01 joined to the draw of 1948/04/30")));
        QVERIFY(held.contains(QStringLiteral("napoli 1948/18 63 72 76 13 77")));
    }
    run = tool({QStringLiteral("check")});
    QVERIFY2(run.status == 0, qPrintable(run.all()));
    QVERIFY(run.out.contains(QStringLiteral("%1 draws on each of the ten wheels").arg(draws)));
}

void TestArchiveTool::check_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("finding");

    QStringList allOne;
    for (const QString &table : kTables)
        allOne << QStringLiteral("UPDATE %1 SET CONCORSO = 1").arg(table);
    QStringList yearsBack;
    for (const QString &table : kTables)
        yearsBack << QStringLiteral("UPDATE %1 SET ANNO = 2018 WHERE rowid = 2").arg(table);

    QStringList twoApart;
    for (const QString &table : kTables)
        twoApart << QStringLiteral("UPDATE %1 SET CONCORSO = 3 WHERE rowid = 2").arg(table);

    QTest::newRow("sound") << QStringList{} << 0
                           << QStringLiteral("is sound: 2 draws on each of the ten wheels, from 2019/12/28 to 2019/12/31.");
    QTest::newRow("table missing") << QStringList{QStringLiteral("DROP TABLE napoli")} << 1
                                   << QStringLiteral("Napoli: the table napoli is missing");
    QTest::newRow("national wheel's table missing") << QStringList{QStringLiteral("DROP TABLE nazionale")} << 1
                                                    << QStringLiteral("Nazionale: the table nazionale is missing");
    QTest::newRow("column missing") << QStringList{QStringLiteral("ALTER TABLE torino DROP COLUMN E3")} << 1
                                    << QStringLiteral("Torino: the table torino lacks the column(s) E3");
    QTest::newRow("fewer rows") << QStringList{QStringLiteral("DELETE FROM roma WHERE rowid = 2")} << 1
                                << QStringLiteral("Roma: 1 rows, but Bari has 2");
    QTest::newRow("other draw") << QStringList{QStringLiteral("UPDATE Palermo SET CONCORSO = 5 WHERE rowid = 1")} << 1
                                << QStringLiteral("Palermo, row 1: draw 5/2019, but Bari has 1/2019 there");
    QTest::newRow("number out of range") << QStringList{QStringLiteral("UPDATE Milano SET E2 = 91 WHERE rowid = 1")} << 1
                                         << QStringLiteral("Milano, row 1: E2 is 91, not a number from 1 to 90");
    QTest::newRow("number as text") << QStringList{QStringLiteral("UPDATE roma SET E5 = 'x' WHERE rowid = 1")} << 1
                                    << QStringLiteral("Roma, row 1: E5 is not a whole number");
    QTest::newRow("repeated number") << QStringList{QStringLiteral("UPDATE roma SET E4 = E1 WHERE rowid = 2")} << 1
                                     << QStringLiteral("Roma, row 2: E4 repeats the number 26 of E1");
    QTest::newRow("partly empty") << QStringList{QStringLiteral("UPDATE bari SET E3 = NULL WHERE rowid = 1")} << 1
                                  << QStringLiteral("Bari, row 1: 1 of the five numbers are empty");
    QTest::newRow("draw number not rising") << allOne << 1
                                            << QStringLiteral("Bari, row 2: CONCORSO 1 does not rise from 1 within 2019");
    QTest::newRow("draw number off the rule") << twoApart << 1
                                              << QStringLiteral("row 2: the draw of 2019/12/31 has CONCORSO 3 where the "
                                                                "archive's rule gives 2");
    QTest::newRow("year going back") << yearsBack << 1 << QStringLiteral("Bari, row 2: ANNO 2018 comes after 2019");
    QTest::newRow("row without a date") << QStringList{QStringLiteral("UPDATE Firenze SET DATA = NULL WHERE rowid = 2")}
                                        << 1 << QStringLiteral("Firenze, row 2 (draw 2/2019): no date");
    QTest::newRow("wheel dated far from its draw")
        << QStringList{QStringLiteral("UPDATE Firenze SET DATA = '2019-12-20' WHERE rowid = 2")} << 1
        << QStringLiteral("Firenze, row 2: dated 2019/12/20, 11 days from its draw of 2019/12/31");
    QTest::newRow("draws out of date order")
        << QStringList{QStringLiteral("UPDATE bari SET DATA = '2019-12-27' WHERE rowid = 2"),
                       QStringLiteral("UPDATE roma SET DATA = '2019-12-27' WHERE rowid = 2"),
                       QStringLiteral("UPDATE venezia SET DATA = '2019-12-27' WHERE rowid = 2"),
                       QStringLiteral("UPDATE Firenze SET DATA = '2019-12-27' WHERE rowid = 2"),
                       QStringLiteral("UPDATE Milano SET DATA = '2019-12-27' WHERE rowid = 2"),
                       QStringLiteral("UPDATE napoli SET DATA = '2019-12-27' WHERE rowid = 2")}
        << 1 << QStringLiteral("row 2: the draw of 2019/12/27 comes after that of 2019/12/28, not in date order");
    QTest::newRow("same five on two wheels")
        << QStringList{QStringLiteral("UPDATE Milano SET E1 = 3, E2 = 1, E3 = 2, E4 = 5, E5 = 4 WHERE rowid = 1")} << 1
        << QStringLiteral("row 1: the draw 1/2019 of 2019/12/28 holds the same five numbers on Bari, Milano: one wheel's "
                          "numbers under two names");
    QTest::newRow("national wheel on no draw")
        << QStringList{QStringLiteral("INSERT INTO nazionale VALUES (2019, 7, 1, 2, 3, 4, 5, '2019-12-31')")} << 1
        << QStringLiteral("Nazionale, row 1: draw 7/2019 is no draw of the ten wheels");
}

void TestArchiveTool::check()
{
    QFETCH(QStringList, statements);
    QFETCH(int, code);
    QFETCH(QString, finding);
    QCOMPARE(tool({QStringLiteral("import"), writeFile(QStringLiteral("base.txt"), kBase)}).status, 0);
    QVERIFY(test::execStatements(archivePath(), statements));
    const Run run = tool({QStringLiteral("check")});
    QCOMPARE(run.status, code);
    QVERIFY2(run.out.contains(finding), qPrintable(run.all()));
}

void TestArchiveTool::checkListsEverything()
{
    // 80 findings: every row holds three numbers out of range and two empty.
    QCOMPARE(tool({QStringLiteral("import"), writeFile(QStringLiteral("base.txt"), kBase)}).status, 0);
    QStringList broken;
    for (const QString &table : kTables)
        broken << QStringLiteral("UPDATE %1 SET E1 = 91, E2 = 92, E3 = 93, E4 = NULL, E5 = NULL").arg(table);
    QVERIFY(test::execStatements(archivePath(), broken));
    const QString last = QStringLiteral("Venezia, row 2: 2 of the five numbers are empty, the others not");
    Run run = tool({QStringLiteral("check")});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.out.contains(QStringLiteral("not sound: 80 finding(s)")), qPrintable(run.out));
    QVERIFY2(run.out.contains(QStringLiteral("  ... and 30 more (--all lists them all)")), qPrintable(run.out));
    QVERIFY(!run.out.contains(last));
    run = tool({QStringLiteral("check"), QStringLiteral("--all")});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.out.contains(last), qPrintable(run.out));
    QVERIFY(!run.out.contains(QStringLiteral("more")));
    QCOMPARE(run.out.count(QStringLiteral("\n  ")), 80);

    // The war years' gaps, which the official history has, apart from a wheel emptied
    // by hand later on.
    QVERIFY(QFile::remove(archivePath()));
    QByteArray history;
    for (int day = 8; day <= 29; day += 7)
        history += QByteArray("1944/01/") + QByteArray::number(day).rightJustified(2, '0') + "\tBA\t1\t2\t3\t4\t5\n";
    history += "2001/01/04\tBA\t1\t2\t3\t4\t5\n";
    int fifth = 10;
    for (const char *wheel : {"CA", "FI", "GE", "MI", "NA", "PA", "RM", "TO", "VE"})
        history += QByteArray("2001/01/04\t") + wheel + "\t6\t7\t8\t9\t" + QByteArray::number(fifth++) + "\n";
    QCOMPARE(tool({QStringLiteral("import"), writeFile(QStringLiteral("war.txt"), history)}).status, 0);
    QVERIFY(test::execStatements(archivePath(), {QStringLiteral("UPDATE roma SET E1 = NULL, E2 = NULL, E3 = NULL, "
                                                                "E4 = NULL, E5 = NULL WHERE ANNO = 2001")}));
    run = tool({QStringLiteral("check")});
    QVERIFY2(run.status == 0, qPrintable(run.all()));
    QVERIFY2(run.out.contains(QStringLiteral("Wheels empty though drawn in their time, on 1 draw:\n"
                                             "  2001/01/04 (draw 1/2001): Roma\n")),
             qPrintable(run.out));
    QVERIFY2(run.out.contains(QStringLiteral("Known gaps of the official history, the war years 1943 to 1946, wheels "
                                             "empty on 4 draws:\n  1944/01/08 (draw 1/1944): Cagliari, Firenze")),
             qPrintable(run.out));
}

void TestArchiveTool::repeatedWheels()
{
    QCOMPARE(tool({QStringLiteral("import"), writeFile(QStringLiteral("base.txt"), kBase)}).status, 0);

    // A file filling Milano with the numbers Roma holds: Milano stays empty, and the
    // summary says why.
    Run run = tool({QStringLiteral("import"), writeFile(QStringLiteral("milano.txt"), "2019/12/28\tMI\t8\t6\t7\t9\t10\n")});
    QVERIFY2(run.status == 0, qPrintable(run.all()));
    QVERIFY2(run.out.contains(QStringLiteral("2019/12/28 Milano: the file gives 8 6 7 9 10, which Roma holds; left as it was")),
             qPrintable(run.out));
    QVERIFY(dump().contains(QStringLiteral("Milano 2019/1 - - - - -")));
    QVERIFY2(tool({QStringLiteral("check")}).status == 0, "the archive stays sound");

    // A file of shifted wheels, imported first, left Milano with Napoli's numbers and
    // Napoli with others; the file preferred gives Napoli its numbers, and Milano, which
    // it lacks, is emptied rather than left a copy of Napoli.
    QVERIFY(test::execStatements(archivePath(),
                                 {QStringLiteral("UPDATE Milano SET E1 = 16, E2 = 31, E3 = 29, E4 = 38, E5 = 10 WHERE rowid = 1"),
                                  QStringLiteral("UPDATE napoli SET E1 = 61, E2 = 62, E3 = 63, E4 = 64, E5 = 65 WHERE rowid = 1")}));
    run = tool({QStringLiteral("import"), QStringLiteral("--prefer-file"),
                writeFile(QStringLiteral("napoli.txt"), "2019/12/28\tNA\t16\t31\t29\t38\t10\n")});
    QVERIFY2(run.status == 0, qPrintable(run.all()));
    QVERIFY2(run.out.contains(QStringLiteral("2019/12/28 Milano: emptied; it held 16 31 29 38 10, which the file gives as "
                                             "Napoli's")),
             qPrintable(run.out));
    QVERIFY(dump().contains(QStringLiteral("Milano 2019/1 - - - - -")));
    QVERIFY(dump().contains(QStringLiteral("napoli 2019/1 16 31 29 38 10")));
}

void TestArchiveTool::demo()
{
    Run run = tool({QStringLiteral("demo")});
    QVERIFY2(run.status == 0, qPrintable(run.all()));
    QVERIFY(run.out.contains(QStringLiteral("RANDOM numbers, not real Lotto results")));
    QCOMPARE(QFileInfo(archivePath()).permissions() & QFile::ReadOther, QFile::ReadOther);
    QCOMPARE(QDir(m_home->filePath(QStringLiteral("zentovar"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("zentovar.db")});

    run = tool({QStringLiteral("locate")});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out.trimmed(), archivePath());

    // Three draws a week for three years and more, the last one recent; every draw sound.
    const QStringList bari = dump().filter(QRegularExpression(QStringLiteral("^bari ")));
    QVERIFY2(bari.size() > 3 * 150, qPrintable(QString::number(bari.size())));
    QVERIFY(bari.first().startsWith(QStringLiteral("bari %1/1 ").arg(QDate::currentDate().year() - 3)));
    const int lastYear = bari.last().section(QLatin1Char(' '), 1, 1).section(QLatin1Char('/'), 0, 0).toInt();
    QVERIFY(lastYear >= QDate::currentDate().addDays(-7).year());
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    QVERIFY2(dates(QStringLiteral("bari")).last() <= today, qPrintable(dates(QStringLiteral("bari")).last()));
    // The archive says it is the demo, and the commands say so first.
    const QString notice = QStringLiteral("This is the DEMO archive made on %1: its draws are RANDOM numbers")
                               .arg(QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
    run = tool({QStringLiteral("check")});
    QVERIFY2(run.status == 0, qPrintable(run.all()));
    QVERIFY2(run.out.startsWith(notice), qPrintable(run.out));
    run = tool({QStringLiteral("delays"), QStringLiteral("--wheel"), QStringLiteral("BA")});
    QVERIFY2(run.status == 0 && run.err.startsWith(notice), qPrintable(run.all()));

    // An existing archive is never touched.
    const QByteArray before = archiveHash();
    run = tool({QStringLiteral("demo")});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(QStringLiteral("An archive already exists (%1)").arg(archivePath())), qPrintable(run.err));
    QCOMPARE(archiveHash(), before);

    // Real draws replace the demo whole, with no conflict, and the archive is the demo no more.
    const int demoDraws = int(bari.size());
    run = tool({QStringLiteral("import"), writeFile(QStringLiteral("base.txt"), kBase)});
    QVERIFY2(run.status == 0, qPrintable(run.all()));
    QVERIFY2(run.out.contains(QStringLiteral("the archive was the demo: its %1 draws of RANDOM numbers were removed")
                                  .arg(demoDraws)),
             qPrintable(run.out));
    QCOMPARE(dump().size(), 20);
    run = tool({QStringLiteral("check")});
    QVERIFY2(run.status == 0 && !run.all().contains(QStringLiteral("DEMO")), qPrintable(run.all()));
}

void TestArchiveTool::postgres()
{
    if (!test::pgServerAvailable())
        QSKIP(test::noPgServerReason);
    const QProcessEnvironment pg = test::pgDataSourceEnvironment();
    test::dropPgArchive();

    Run run = tool({QStringLiteral("locate")}, pg);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out.trimmed(), QStringLiteral("ODBC data source zentovar"));

    run = tool({QStringLiteral("import"), writeFile(QStringLiteral("base.txt"), kBase)}, pg);
    QVERIFY2(run.status == 0, qPrintable(run.all()));
    QVERIFY(run.out.contains(QStringLiteral("into ODBC data source zentovar")));
    QCOMPARE(psql(QStringLiteral("SELECT anno, concorso, e1, e2, e3, e4, e5 FROM roma")),
             QStringLiteral("2019|1|6|7|8|9|10\n2019|2|26|27|28|29|30"));
    QCOMPARE(psql(QStringLiteral("SELECT count(*) FROM Cagliari WHERE e1 IS NULL AND e5 IS NULL")), QStringLiteral("2"));
    QVERIFY(!QFileInfo::exists(archivePath()));

    run = tool({QStringLiteral("check")}, pg);
    QVERIFY2(run.status == 0, qPrintable(run.all()));

    // The dates on the server are dates.
    QCOMPARE(psql(QStringLiteral("SELECT data_type FROM information_schema.columns WHERE table_name = 'roma' AND "
                                 "column_name = 'data'")),
             QStringLiteral("date"));
    QCOMPARE(psql(QStringLiteral("SELECT string_agg(data::text, ' ' ORDER BY anno, concorso) FROM venezia")),
             QStringLiteral("2019-12-28 2019-12-31"));

    // A newer file adds its new draw; bad input and disagreement change nothing.
    const QByteArray draw2020 = "2020/01/02\tBA\t41\t42\t43\t44\t45\n2020/01/02\tRM\t46\t47\t48\t49\t50\n"
                                "2020/01/02\tVE\t51\t52\t53\t54\t55\n";
    const QString newer = writeFile(QStringLiteral("newer.txt"), kBase + draw2020);
    run = tool({QStringLiteral("import"), newer}, pg);
    QVERIFY2(run.status == 0 && run.out.contains(QStringLiteral("draws added: 1")), qPrintable(run.all()));
    run = tool({QStringLiteral("import"), newer}, pg);
    QVERIFY2(run.status == 0 && run.out.contains(QStringLiteral("draws added: none")), qPrintable(run.all()));
    run = tool({QStringLiteral("import"), writeFile(QStringLiteral("bad.txt"),
                                                    kBase + "2020/01/04\tBA\t1\t2\t3\t4\t5\n2020/01/04\tRM\t1\t2\t99\t4\t5\n")},
               pg);
    QCOMPARE(run.status, 1);
    QByteArray disagreeing = kBase + "2020/01/04\tBA\t1\t2\t3\t4\t5\n2020/01/04\tRM\t1\t2\t3\t4\t5\n"
                                     "2020/01/04\tVE\t1\t2\t3\t4\t5\n";
    disagreeing.replace("26\t27\t28\t29\t30", "26\t27\t28\t29\t31");
    run = tool({QStringLiteral("import"), writeFile(QStringLiteral("other.txt"), disagreeing)}, pg);
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(QStringLiteral("disagrees with the archive")), qPrintable(run.err));
    QCOMPARE(psql(QStringLiteral("SELECT count(*) FROM torino")), QStringLiteral("3"));
    QCOMPARE(psql(QStringLiteral("SELECT concat_ws(' ', anno, concorso, e1, e2, e3, e4, e5) FROM bari ORDER BY anno, concorso")),
             QStringLiteral("2019 1 1 2 3 4 5\n2019 2 21 22 23 24 25\n2020 1 41 42 43 44 45"));

    // An older draw and one in between are merged by date, the numbers follow; the
    // national wheel gets its table; a column of the user's keeps its values.
    psql(QStringLiteral("ALTER TABLE roma ADD nota text; UPDATE roma SET nota = 'n' || concorso"));
    run = tool({QStringLiteral("import"),
                writeFile(QStringLiteral("older.txt"), "2018/12/21 BA 1 2 3 4 5\n2019/12/30 BA 7 8 9 10 11\n"
                                                       "2019/12/30 RN 7 8 9 10 11\n")},
               pg);
    QVERIFY2(run.status == 0, qPrintable(run.all()));
    QCOMPARE(psql(QStringLiteral("SELECT concat_ws(' ', anno, concorso, e1, data) FROM bari ORDER BY anno, concorso")),
             QStringLiteral("2018 1 1 2018-12-21\n2019 1 1 2019-12-28\n2019 2 7 2019-12-30\n2019 3 21 2019-12-31\n"
                            "2020 1 41 2020-01-02"));
    QCOMPARE(psql(QStringLiteral("SELECT concat_ws(' ', anno, concorso, e1, data) FROM nazionale")),
             QStringLiteral("2019 2 7 2019-12-30"));
    QCOMPARE(psql(QStringLiteral("SELECT count(*) FROM roma WHERE data IS NULL")), QStringLiteral("0"));
    QCOMPARE(psql(QStringLiteral("SELECT concat_ws(' ', anno, concorso, nota) FROM roma ORDER BY anno, concorso")),
             QStringLiteral("2018 1\n2019 1 n1\n2019 2\n2019 3 n2\n2020 1 n1"));
    run = tool({QStringLiteral("check")}, pg);
    QVERIFY2(run.status == 0, qPrintable(run.all()));
    // Another session holding a table locked: reported as such, within seconds.
    test::PsqlSession holder;
    QVERIFY(holder.start());
    const QByteArray said = holder.sendUntil("BEGIN;\nLOCK TABLE bari IN ACCESS EXCLUSIVE MODE;\nSELECT 'held';\n", "held");
    QVERIFY2(said.contains("held"), said.constData());
    const QString before = psql(QStringLiteral("SELECT count(*) FROM roma"));
    run = tool({QStringLiteral("import"), newer}, pg);
    QVERIFY(holder.finish("ROLLBACK;\n"));
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(QStringLiteral("The archive is locked by another program")), qPrintable(run.err));
    QCOMPARE(psql(QStringLiteral("SELECT count(*) FROM roma")), before);

    // Nothing of the connection is ever printed.
    QVERIFY(!run.all().contains(QStringLiteral("Servername"), Qt::CaseInsensitive));
    QVERIFY(!run.all().contains(QStringLiteral("Port="), Qt::CaseInsensitive));
}

void TestArchiveTool::importsAtOnce_data()
{
    QTest::addColumn<bool>("server");
    QTest::newRow("SQLite") << false;
    QTest::newRow("PostgreSQL") << true;
}

// Two imports of the same newer file at once, both let go together by another session that
// held the archive: they take turns, so the new draw is stored once; the second finds it
// held, or gives up after the lock's time-out saying the archive is locked.
void TestArchiveTool::importsAtOnce()
{
    QFETCH(bool, server);
    if (server && !test::pgServerAvailable())
        QSKIP(test::noPgServerReason);
    QProcessEnvironment env = test::homeEnvironment(m_home->path());
    if (server) {
        env.insert(test::pgDataSourceEnvironment());
        test::dropPgArchive();
    }
    QCOMPARE(tool({QStringLiteral("import"), writeFile(QStringLiteral("base.txt"), kBase)},
                  server ? QProcessEnvironment(env) : QProcessEnvironment())
                 .status,
             0);
    const QString newer = writeFile(QStringLiteral("newer.txt"), kBase + "2020/01/02\tBA\t41\t42\t43\t44\t45\n"
                                                                          "2020/01/02\tRM\t46\t47\t48\t49\t50\n"
                                                                          "2020/01/02\tVE\t51\t52\t53\t54\t55\n");

    // Another session holds the archive: on the server a share lock on the last table
    // written (readers go on, writers wait), in SQLite the whole file.
    test::PsqlSession holder;
    QSqlDatabase held;
    const QString connection = QStringLiteral("holder");
    if (server) {
        QVERIFY(holder.start());
        const QByteArray said = holder.sendUntil("BEGIN;\nLOCK TABLE venezia IN SHARE MODE;\nSELECT 'held';\n", "held");
        QVERIFY2(said.contains("held"), said.constData());
    } else {
        held = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        held.setDatabaseName(archivePath());
        QVERIFY(held.open());
        QVERIFY(QSqlQuery(held).exec(QStringLiteral("BEGIN EXCLUSIVE")));
    }
    QProcess first;
    QProcess second;
    for (QProcess *run : {&first, &second}) {
        run->setProcessEnvironment(env);
        run->start(test::archiveToolPath(), {QStringLiteral("import"), newer});
        QVERIFY(run->waitForStarted());
    }
    // Let go once both wait (on the server: two lock requests not granted), well within
    // the lock's time-out.
    if (server) {
        QElapsedTimer waited;
        waited.start();
        while (psql(QStringLiteral("SELECT count(*) FROM pg_locks WHERE NOT granted")).toInt() < 2 && waited.elapsed() < 2500)
            QTest::qWait(20);
        QVERIFY(holder.finish("ROLLBACK;\n"));
    } else {
        QTest::qWait(500);
        QVERIFY(QSqlQuery(held).exec(QStringLiteral("ROLLBACK")));
        held.close();
        held = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection);
    }
    int added = 0;
    for (QProcess *run : {&first, &second}) {
        QVERIFY(run->waitForFinished(60000));
        const QString out = QString::fromUtf8(run->readAllStandardOutput());
        const QString err = QString::fromUtf8(run->readAllStandardError());
        if (run->exitCode() == 0) {
            added += out.contains(QStringLiteral("draws added: 1,"));
            QVERIFY2(out.contains(QStringLiteral("draws added: 1,")) || out.contains(QStringLiteral("draws added: none")),
                     qPrintable(out));
        } else {
            QVERIFY2(err.contains(QStringLiteral("The archive is locked by another program")), qPrintable(out + err));
        }
    }
    QCOMPARE(added, 1);
    const Run check = tool({QStringLiteral("check")}, server ? QProcessEnvironment(env) : QProcessEnvironment());
    QVERIFY2(check.status == 0, qPrintable(check.all()));
    QVERIFY2(check.out.contains(QStringLiteral("3 draws on each of the ten wheels")), qPrintable(check.out));
}

// The server ends the import's session after the ten wheels were written, before the
// commit: the import waits for another session that is creating the national wheel's table
// (the archive lacks it), and that session's administrator ends the waiting one. The tool
// says in one line that the connection was lost and the archive was left as it was, with
// no line of the database driver's own; the server has indeed undone the ten writes.
void TestArchiveTool::serverGoneMidImport()
{
    if (!test::pgServerAvailable())
        QSKIP(test::noPgServerReason);
    QProcessEnvironment env = test::homeEnvironment(m_home->path());
    env.insert(test::pgDataSourceEnvironment());
    test::dropPgArchive();
    QCOMPARE(tool({QStringLiteral("import"), writeFile(QStringLiteral("base.txt"), kBase)}, env).status, 0);
    psql(QStringLiteral("DROP TABLE nazionale"));
    const QString before = psql(QStringLiteral("SELECT string_agg(concat_ws(' ', anno, concorso, e1), ',' ORDER BY anno, "
                                               "concorso) FROM roma"));
    QCOMPARE(before, QStringLiteral("2019 1 6,2019 2 26"));

    test::PsqlSession holder;
    QVERIFY(holder.start());
    const QByteArray said =
        holder.sendUntil("BEGIN;\nCREATE TABLE nazionale (anno integer);\nSELECT 'held', pg_backend_pid();\n", "held");
    QVERIFY2(said.contains("held|"), said.constData());
    const QString holderPid = QString::fromLatin1(said.mid(said.indexOf("held|") + 5).trimmed());

    QProcess import;
    import.setProcessEnvironment(env);
    import.start(test::archiveToolPath(),
                 {QStringLiteral("import"),
                  writeFile(QStringLiteral("newer.txt"),
                            kBase + "2020/01/02\tBA\t41\t42\t43\t44\t45\n2020/01/02\tRM\t46\t47\t48\t49\t50\n"
                                    "2020/01/02\tVE\t51\t52\t53\t54\t55\n2020/01/02\tRN\t1\t2\t3\t4\t5\n")});
    QVERIFY(import.waitForStarted());
    // The import's session, ended as soon as it waits for the table: well within its
    // lock's time-out, however long the import took to get there.
    QString ended;
    QElapsedTimer waited;
    waited.start();
    while (ended.isEmpty() && import.state() == QProcess::Running && waited.elapsed() < 60000) {
        ended = psql(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_locks WHERE NOT granted AND pid <> %1 "
                                    "AND pid <> pg_backend_pid()")
                         .arg(holderPid));
        if (ended.isEmpty())
            QTest::qWait(20);
    }
    QVERIFY(holder.finish("ROLLBACK;\n"));
    QVERIFY(import.waitForFinished(60000));
    const QString out = QString::fromUtf8(import.readAllStandardOutput());
    const QString err = QString::fromUtf8(import.readAllStandardError());
    QCOMPARE(ended, QStringLiteral("t"));
    QCOMPARE(import.exitCode(), 1);
    QVERIFY2(out.isEmpty(), qPrintable(out));
    QVERIFY2(err.startsWith(QStringLiteral("quintavio-archive import: The connection to the data source zentovar was "
                                           "lost during the import"))
                 && err.contains(QStringLiteral("the archive was left as it was"))
                 && err.contains(QStringLiteral("run the command again")) && err.count(QLatin1Char('\n')) == 1,
             qPrintable(err));
    QCOMPARE(psql(QStringLiteral("SELECT string_agg(concat_ws(' ', anno, concorso, e1), ',' ORDER BY anno, concorso) "
                                 "FROM roma")),
             before);
    QCOMPARE(psql(QStringLiteral("SELECT count(*) FROM bari")), QStringLiteral("2"));
    QCOMPARE(psql(QStringLiteral("SELECT to_regclass('nazionale') IS NULL")), QStringLiteral("t"));
}

QTEST_GUILESS_MAIN(TestArchiveTool)
#include "tst_archive_tool.moc"
