// The draw table over an archive kept on a PostgreSQL server behind the ODBC data source
// zentovar: start-up on the last draw, moves, a correction written to the server and
// read back with psql, a write the server refuses, and the window on an archive that
// quintavio-archive import built there. The test script starts the server and names its
// odbc.ini in QUINTAVIO_PG_ODBCINI; without it the tests skip.

#include "app/ControlNames.h"
#include "app/DrawCell.h"
#include "app/ErrorBox.h"
#include "app/MainWindow.h"
#include "archive/Alias.h"
#include "archive/Archive.h"
#include "common/Wheels.h"
#include "support/DrawTableTest.h"
#include "support/PgTestServer.h"
#include "support/ToolRun.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <memory>

using namespace quintavio;
using test::psql;
using test::Row;

namespace {

constexpr int kDraws = 5;

const QString kShared = QStringLiteral(QUINTAVIO_SHARED_DIR);

const char *const kCodes[] = {"BA", "CA", "FI", "GE", "MI", "NA", "PA", "RM", "TO", "VE", "RN"};

// The official history text of three draws across the turn of a year, the ten wheels and
// the national wheel, the last draw's Napoli dated the day after the rest of its draw (as
// the official file dates a few wheels), after the draw's other lines.
QByteArray officialText()
{
    const QDate dates[] = {QDate(2019, 12, 28), QDate(2019, 12, 31), QDate(2020, 1, 4)};
    QByteArray text;
    QByteArray stray;
    for (int d = 0; d < 3; ++d) {
        for (int w = 0; w < 11; ++w) {
            const bool napoliLate = d == 2 && w == 5;
            QByteArray line = (napoliLate ? dates[d].addDays(1) : dates[d]).toString(QStringLiteral("yyyy/MM/dd")).toLatin1();
            line += QByteArray("\t") + kCodes[w];
            for (int p = 0; p < 5; ++p)
                line += '\t' + QByteArray::number((d * 13 + w * 7 + p * 17) % 90 + 1);
            (napoliLate ? stray : text) += line + '\n';
        }
    }
    return text + stray;
}

// The default fixture's columns with a key; %1 is the table name.
const QString kKeyedTable = QStringLiteral(
    "CREATE TABLE %1 (ANNO INTEGER, CONCORSO INTEGER, E1 INTEGER, E2 INTEGER, E3 INTEGER, E4 INTEGER, E5 INTEGER, "
    "PRIMARY KEY (ANNO, CONCORSO))");

} // namespace

class TestPgWindow : public test::DrawTableTest
{
    Q_OBJECT

    // Fills the server's ten tables with kDraws draws each (`create[k-1]` overrides the
    // CREATE of wheel k, with %1 for its name) and a log of every UPDATE, so a test can
    // tell which wheels were written.
    bool fill(const QStringList &create = {})
    {
        QStringList sql{QStringLiteral("DROP TABLE IF EXISTS written"),
                        QStringLiteral("CREATE TABLE written (id SERIAL, wheel TEXT)"),
                        QStringLiteral("CREATE OR REPLACE FUNCTION log_written() RETURNS trigger AS $$ BEGIN "
                                       "INSERT INTO written (wheel) VALUES (TG_TABLE_NAME); RETURN NEW; END $$ "
                                       "LANGUAGE plpgsql")};
        sql << test::pgDefaultTablesSql(kDraws, create);
        for (int k = 1; k <= 10; ++k)
            sql << QStringLiteral("CREATE TRIGGER log_%1 AFTER UPDATE ON %1 FOR EACH ROW EXECUTE FUNCTION log_written()")
                       .arg(test::tableName(k));
        return test::psqlSucceeds(QStringLiteral("BEGIN; %1; COMMIT").arg(sql.join(QStringLiteral("; "))));
    }

    QStringList updateLog()
    {
        const QString out = psql(QStringLiteral("SELECT wheel FROM written ORDER BY id"));
        return out.isEmpty() ? QStringList{} : out.split(QLatin1Char('\n'));
    }

    // One number of a draw as the server holds it (empty for NULL).
    QString stored(int wheel, int draw, int position)
    {
        const Row row = test::defaultRow(wheel, draw);
        return psql(QStringLiteral("SELECT E%1 FROM %2 WHERE ANNO = %3 AND CONCORSO = %4")
                        .arg(position)
                        .arg(test::tableName(wheel))
                        .arg(row[0].toInt())
                        .arg(row[1].toInt()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!test::pgServerAvailable())
            QSKIP(test::noPgServerReason);
        // A private home, so that nothing can reach the developer's own archive, and the
        // server's data source as the only one defined.
        m_home = std::make_unique<test::TempHome>();
        test::usePgDataSource();
        QCOMPARE(describeAlias(), QStringLiteral("ODBC data source zentovar"));
    }

    void cleanupTestCase()
    {
        m_home.reset();
    }

    void init() { catchErrorBoxes(); }

    void cleanup()
    {
        closeWindow();
        setErrorBoxHook({});
    }

    void startUpAndMoves()
    {
        QVERIFY(fill());
        QVERIFY(openWindow());
        QCOMPARE(m_archive->database().driverName(), QStringLiteral("QODBC"));
        QVERIFY(shows(kDraws - 1));
        click(control::stepBack); // Indietro
        click(control::stepBack);
        QVERIFY(shows(kDraws - 3));
        click(control::stepForward); // Avanti
        QVERIFY(shows(kDraws - 2));
        click(control::lastDraw); // Ultima
        QVERIFY(shows(kDraws - 1));
        for (int i = 0; i < kDraws + 1; ++i)
            click(control::stepBack);
        QVERIFY(shows(0));
        QVERIFY(allReadOnly(true));
        QVERIFY(m_errors.isEmpty());
        QVERIFY(updateLog().isEmpty());
    }

    void correctionIsWrittenToTheServer_data()
    {
        QTest::addColumn<int>("wheel");
        QTest::addColumn<QString>("create");
        // Without a key the row is found by all of its values; with one, by the key.
        QTest::newRow("bari, no key") << 1 << QString();
        QTest::newRow("genova, primary key") << 4 << kKeyedTable;
        // Tables whose names the program writes in mixed case.
        QTest::newRow("Cagliari, primary key") << 2 << kKeyedTable;
        QTest::newRow("Milano, no key") << 5 << QString();
    }

    void correctionIsWrittenToTheServer()
    {
        QFETCH(int, wheel);
        QFETCH(QString, create);
        QStringList tables(10);
        tables[wheel - 1] = create;
        QVERIFY(fill(tables));
        QVERIFY(openWindow());
        const int cell = drawCellIndex(wheel, 2) + 1;
        click(control::stepBack);
        click(control::correction); // Correggi
        QVERIFY(allReadOnly(false));
        type(cell, QStringLiteral("77"));
        click(control::stepForward); // Avanti
        QCOMPARE(m_errors, QStringList{});
        QCOMPARE(updateLog(), QStringList{test::tableName(wheel).toLower()});
        QCOMPARE(stored(wheel, kDraws - 2, 2), QStringLiteral("77"));
        QVERIFY(shows(kDraws - 1));
        click(control::stepBack);
        QCOMPARE(m_window->cell(cell)->text(), QStringLiteral("77"));
        // Emptying the wheel (not drawn) stores NULL, not zero.
        for (int p = 1; p <= 5; ++p)
            type(drawCellIndex(wheel, p) + 1, QString());
        click(control::lastDraw);
        QCOMPARE(m_errors, QStringList{});
        QCOMPARE(psql(QStringLiteral("SELECT count(*) FROM %1 WHERE coalesce(E1, E2, E3, E4, E5) IS NULL")
                          .arg(test::tableName(wheel))),
                 QStringLiteral("1"));
        QVERIFY(allReadOnly(true));

        // Started again, the window still opens on the last draw, the corrected one in
        // its place before it, although the server keeps an updated row as a new row
        // version at the end of the table.
        closeWindow();
        QVERIFY(openWindow());
        QVERIFY(shows(kDraws - 1));
        click(control::stepBack);
        QVERIFY(m_window->cell(cell)->text().isEmpty());
        QCOMPARE(m_window->cell(52)->text(), test::defaultRow(1, kDraws - 2)[1].toString());
    }

    void windowOnImportedArchive_data()
    {
        QTest::addColumn<QString>("file"); // empty: the small official text above
        QTest::newRow("official text, three draws") << QString();
        QTest::newRow("storico.txt") << kShared + QStringLiteral("/data/storico.txt");
    }

    // quintavio-archive import builds the archive on the server; the window then opens on
    // its last draw, the latest by date, every cell as the server holds it.
    void windowOnImportedArchive()
    {
        QFETCH(QString, file);
        const bool small = file.isEmpty();
        if (small) {
            file = m_home->path() + QStringLiteral("/storico-breve.txt");
            QFile text(file);
            QVERIFY(text.open(QIODevice::WriteOnly));
            QVERIFY(text.write(officialText()) > 0);
        } else if (!QFileInfo::exists(file)) {
            QSKIP(qPrintable(file + QStringLiteral(" is not there (the shared data folder is absent)")));
        }
        QVERIFY(test::dropPgArchive());

        const test::Run import = test::runTool({QStringLiteral("import"), file},
                                               QProcessEnvironment::systemEnvironment(), 120000);
        const QString said = import.all();
        QVERIFY2(import.status == 0, qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("imported into ODBC data source zentovar")), qPrintable(said));
        bool ok = false;

        // The last draw as the server holds it: the latest date of Bari's rows.
        const QStringList key = psql(QStringLiteral("SELECT anno, concorso FROM bari ORDER BY data DESC LIMIT 1"), &ok)
                                    .split(QLatin1Char('|'));
        QVERIFY(ok);
        QCOMPARE(key.size(), 2);
        if (small) {
            // The first draw of 2020, with Napoli kept on its own date.
            QCOMPARE(key, (QStringList{QStringLiteral("2020"), QStringLiteral("1")}));
            QCOMPARE(psql(QStringLiteral("SELECT data FROM napoli WHERE anno = 2020")), QStringLiteral("2020-01-05"));
        }

        QVERIFY(openWindow());
        QCOMPARE(m_archive->database().driverName(), QStringLiteral("QODBC"));
        QCOMPARE(m_window->cell(51)->text(), key[0]);
        QCOMPARE(m_window->cell(52)->text(), key[1]);
        for (int k = 1; k <= 10; ++k) {
            const QStringList held = psql(QStringLiteral("SELECT e1, e2, e3, e4, e5 FROM %1 WHERE anno = %2 AND concorso = %3")
                                              .arg(test::tableName(k), key[0], key[1]),
                                          &ok)
                                         .split(QLatin1Char('|'));
            QVERIFY(ok);
            QCOMPARE(held.size(), 5);
            QStringList shown;
            for (int p = 1; p <= 5; ++p)
                shown << m_window->cell(drawCellIndex(k, p) + 1)->text();
            QCOMPARE(shown, held);
        }
        QVERIFY(allReadOnly(true));
        QCOMPARE(m_errors, QStringList{});
    }

    void refusedWriteMovesNoWheelAndKeepsTheTyping_data()
    {
        QTest::addColumn<QString>("create");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("reason");
        QTest::newRow("check constraint")
            << QStringLiteral("CREATE TABLE %1 (ANNO INTEGER, CONCORSO INTEGER, E1 INTEGER CHECK (E1 <> 14), "
                              "E2 INTEGER, E3 INTEGER, E4 INTEGER, E5 INTEGER)")
            << QStringLiteral("14") << QStringLiteral("Query4 (genova): ") << QStringLiteral("violates check constraint");
        QTest::newRow("one number emptied")
            << QString() << QString() << QStringLiteral("Genova: ")
            << QStringLiteral("only 4 of the wheel's five numbers are given");
    }

    void refusedWriteMovesNoWheelAndKeepsTheTyping()
    {
        QFETCH(QString, create);
        QFETCH(QString, typed);
        QFETCH(QString, start);
        QFETCH(QString, reason);
        QStringList tables(10);
        tables[3] = create; // genova
        QVERIFY(fill(tables));
        QVERIFY(openWindow());
        click(control::stepBack);
        click(control::correction);
        type(1, QStringLiteral("11")); // Bari: accepted
        type(16, typed);               // genova E1: refused
        click(control::stepForward);
        QCOMPARE(m_errors.size(), 1);
        QVERIFY2(m_errors[0].startsWith(start) && m_errors[0].contains(reason),
                 qPrintable(m_errors[0]));
        // Bari's correction is written, yet no wheel moves.
        QVERIFY(shows(kDraws - 2, {2, 3, 5, 6, 7, 8, 9, 10}));
        QCOMPARE(m_window->cell(16)->text(), typed);
        QCOMPARE(int(m_archive->cursor(4).state()), int(WheelCursor::State::Edit));
        QVERIFY(!m_window->cell(16)->isReadOnly());
        QCOMPARE(updateLog(), QStringList{QStringLiteral("bari")});
        QCOMPARE(stored(1, kDraws - 2, 1), QStringLiteral("11"));
        QCOMPARE(stored(4, kDraws - 2, 1), test::cellText(4, kDraws - 2, 1));

        // Mended, the next move writes it, and the refused attempt left the connection
        // fit for it.
        type(16, QStringLiteral("45"));
        m_errors.clear();
        click(control::lastDraw);
        QCOMPARE(m_errors, QStringList{});
        QCOMPARE(stored(4, kDraws - 2, 1), QStringLiteral("45"));
        QCOMPARE(updateLog(), (QStringList{QStringLiteral("bari"), QStringLiteral("genova")}));
        QVERIFY(allReadOnly(true));
    }
};

QTEST_MAIN(TestPgWindow)
#include "tst_pg_window.moc"
