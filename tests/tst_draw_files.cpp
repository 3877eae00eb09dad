// The three draw-file readers in the test's process, on files written here: the official
// history text and the export from memory, the draw database from a temporary SQLite
// file. What a wheel's five may hold and how each reader words what it refuses.

#include "common/Error.h"
#include "draws/DrawFileReader.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace quintavio;

namespace {

// The wheels drawn in the history, "BA 1 2 3 4 5" each, draw after draw, "|" between draws.
QString drawsText(const DrawHistory &history)
{
    QStringList draws;
    for (const Draw &draw : history.draws) {
        QStringList wheels;
        for (int w = 0; w < wheelsWithNational; ++w) {
            if (!draw.wheels[std::size_t(w)].drawn)
                continue;
            QString text = QString::fromLatin1(wheelOfDraw(w).code.data(), qsizetype(wheelOfDraw(w).code.size()));
            for (std::uint8_t n : draw.wheels[std::size_t(w)].numbers)
                text += QLatin1Char(' ') + QString::number(n);
            wheels << text;
        }
        draws << wheels.join(QStringLiteral(", "));
    }
    return draws.join(QStringLiteral(" | "));
}

} // namespace

class TestDrawFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("read");    // the draws read; empty when refused
        QTest::addColumn<QString>("refusal"); // the message, whole

        const QByteArray header = "Data estrazione,N. estr.,Ruota,1,2,3,4,5\n";
        QTest::newRow("history text, RO and NZ") << QByteArray("2017/01/24 RO 1 2 3 4 5\n2017/01/24\tba 06 7 8 9 10\n"
                                                               "2017/01/24 NZ 11 12 13 14 15\n")
                                                 << "BA 6 7 8 9 10, RM 1 2 3 4 5, RN 11 12 13 14 15" << "";
        QTest::newRow("history text, 91") << QByteArray("2017/01/24 BA 1 2 3 4 91\n") << ""
                                          << "draws.txt:1: '91' is not a number from 1 to 90";
        QTest::newRow("history text, not a number") << QByteArray("2017/01/24 BA 1 2 x 4 5\n") << ""
                                                    << "draws.txt:1: 'x' is not a number from 1 to 90";
        QTest::newRow("history text, a repeat") << QByteArray("2017/01/24 BA 1 2 3 2 5\n") << ""
                                                << "draws.txt:1: the number 2 appears twice among the five of Bari";
        QTest::newRow("history text, the first fault by position") << QByteArray("2017/01/24 BA 7 7 95 1 2\n") << ""
                                                                   << "draws.txt:1: the number 7 appears twice among the five of Bari";
        QTest::newRow("export") << header + "24/01/2017,10,Roma,1,2,3,4,5\n24/01/2017,10,Bari,90,89,88,87,86\n"
                                << "BA 90 89 88 87 86, RM 1 2 3 4 5" << "";
        QTest::newRow("export, 0") << header + "24/01/2017,10,Bari,0,2,3,4,5\n" << ""
                                   << "draws.txt:2: '0' is not a number from 1 to 90";
        QTest::newRow("export, a repeat") << header + "24/01/2017,10,Napoli,9,2,3,4,9\n" << ""
                                          << "draws.txt:2: the number 9 appears twice among the five of Napoli";
    }
    void textFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, read);
        QFETCH(QString, refusal);
        try {
            const DrawHistory history = DrawFileReader::readText(content, QStringLiteral("draws.txt"), QDate(2026, 1, 1));
            QVERIFY2(refusal.isEmpty(), qPrintable(drawsText(history)));
            QCOMPARE(drawsText(history), read);
        } catch (const Error &e) {
            QCOMPARE(e.message(), refusal);
        }
    }

    void database_data()
    {
        QTest::addColumn<QString>("numbers"); // the rows of draw_numbers of draw 5 on Milano
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("refusal"); // after "FILE (draw id 5): "

        QTest::newRow("a draw") << "(5,1,1,90),(5,1,2,1),(5,1,3,2),(5,1,4,3),(5,1,5,4)" << "MI 90 1 2 3 4" << "";
        QTest::newRow("a repeat") << "(5,1,1,4),(5,1,2,1),(5,1,3,2),(5,1,4,3),(5,1,5,4)" << ""
                                  << "the number 4 appears twice among the five of Milano";
        QTest::newRow("0") << "(5,1,1,0),(5,1,2,1),(5,1,3,2),(5,1,4,3),(5,1,5,4)" << "" << "0 is not a number from 1 to 90";
        QTest::newRow("four numbers") << "(5,1,1,5),(5,1,2,1),(5,1,3,2),(5,1,4,3)" << ""
                                      << "Milano does not have its five numbers";
    }
    void database()
    {
        QFETCH(QString, numbers);
        QFETCH(QString, read);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("draws.sqlite3"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("source"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE draws (id INTEGER PRIMARY KEY, draw_date TEXT)")));
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE wheels (id INTEGER PRIMARY KEY, name TEXT)")));
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE draw_numbers (draw_id, wheel_id, position, value)")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO draws VALUES (5, '2017-01-24')")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO wheels VALUES (1, 'Milano')")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO draw_numbers VALUES ") + numbers));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("source"));
        try {
            const DrawHistory history = DrawFileReader::read(path, QDate(2026, 1, 1));
            QVERIFY2(refusal.isEmpty(), qPrintable(drawsText(history)));
            QCOMPARE(drawsText(history), read);
        } catch (const Error &e) {
            QCOMPARE(e.message(), QStringLiteral("%1 (draw id 5): %2").arg(path, refusal));
        }
    }
};

QTEST_GUILESS_MAIN(TestDrawFiles)
#include "tst_draw_files.moc"
