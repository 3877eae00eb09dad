// The draw table over a real SQLite archive: moving the ten wheels together, correcting
// a draw, refused writes, and the colouring of cells from the highlighter boxes.

#include "app/ControlNames.h"
#include "app/WidgetColours.h"
#include "app/DrawCell.h"
#include "app/ErrorBox.h"
#include "app/MainWindow.h"
#include "archive/Archive.h"
#include "support/DrawTableTest.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace quintavio;
using test::Row;

namespace {

constexpr int kDraws = 5;

// The tables with a log of every UPDATE, so a test can tell which wheels were written.
QStringList updateLog(const QString &path)
{
    QStringList log;
    for (const QVariantList &row : test::queryRows(path, QStringLiteral("SELECT wheel FROM written ORDER BY rowid")))
        log << row.value(0).toString();
    return log;
}

} // namespace

class TestDrawTable : public test::DrawTableTest
{
    Q_OBJECT

    // Opens the window on an archive of the given tables (by default kDraws draws on
    // every wheel), with a log of the writes, the way start-up does.
    bool start(std::vector<test::TableContent> tables = test::defaultTables(kDraws), QStringList extraSql = {})
    {
        if (!writeArchive(tables))
            return false;
        QStringList sql{QStringLiteral("CREATE TABLE written (wheel TEXT)")};
        for (int k = 1; k <= 10; ++k)
            sql << QStringLiteral("CREATE TRIGGER log%1 AFTER UPDATE ON %1 BEGIN INSERT INTO written VALUES ('%1'); END")
                       .arg(test::tableName(k));
        if (!test::execStatements(m_home->archivePath(), sql + extraSql))
            return false;
        return openWindow();
    }

private Q_SLOTS:
    void init() { catchErrorBoxes(); }
    void cleanup() { cleanUp(); }

    void browsing()
    {
        QVERIFY(start());
        QVERIFY(shows(kDraws - 1));
        QCOMPARE(m_window->cell(51)->text(), QStringLiteral("2000"));
        QCOMPARE(m_window->cell(52)->text(), QString::number(kDraws));
        click(control::stepBack);
        click(control::stepBack);
        QVERIFY(shows(kDraws - 3));
        QVERIFY(allReadOnly(true));
        click(control::stepForward);
        QVERIFY(shows(kDraws - 2));
        click(control::lastDraw);
        QVERIFY(shows(kDraws - 1));
        QVERIFY(allReadOnly(true));
        QVERIFY(updateLog(m_home->archivePath()).isEmpty());
        QVERIFY(m_errors.isEmpty());
    }

    void correctionWritesOnlyTypedWheelsAndStaysEditable()
    {
        QVERIFY(start());
        click(control::stepBack);
        click(control::correction); // Correggi
        QVERIFY(allReadOnly(false));
        for (int k = 1; k <= 10; ++k)
            QCOMPARE(m_archive->cursor(k).state(), WheelCursor::State::Edit);
        type(2, QStringLiteral("77"));
        QCOMPARE(m_window->cell(2)->text(), QStringLiteral("77"));
        click(control::stepForward); // Avanti
        QVERIFY(m_errors.isEmpty());
        QCOMPARE(updateLog(m_home->archivePath()), QStringList{QStringLiteral("bari")});
        QCOMPARE(test::readBack(m_home->archivePath(), QStringLiteral("bari"), kDraws - 2, QStringLiteral("E2")).toInt(), 77);
        QVERIFY(shows(kDraws - 1));
        QVERIFY(allReadOnly(false)); // correction goes on
        // Back to the corrected draw: the archive now holds the new number.
        click(control::stepBack);
        QCOMPARE(m_window->cell(2)->text(), QStringLiteral("77"));
    }

    void correctionEndsWithUltima()
    {
        QVERIFY(start());
        click(control::correction);
        click(control::stepBack);
        type(48, QStringLiteral("8")); // Venezia E3 of the draw now shown, typed by auto-edit
        QCOMPARE(m_archive->cursor(10).state(), WheelCursor::State::Edit);
        QCOMPARE(m_archive->cursor(9).state(), WheelCursor::State::Browse);
        click(control::lastDraw); // Ultima
        QVERIFY(m_errors.isEmpty());
        QCOMPARE(updateLog(m_home->archivePath()), QStringList{QStringLiteral("venezia")});
        QCOMPARE(test::readBack(m_home->archivePath(), QStringLiteral("venezia"), kDraws - 2, QStringLiteral("E3")).toInt(), 8);
        QVERIFY(shows(kDraws - 1));
        QVERIFY(allReadOnly(true));
    }

    void ultimaWithoutTypingWritesNothing()
    {
        QVERIFY(start());
        click(control::correction);
        click(control::lastDraw);
        QVERIFY(updateLog(m_home->archivePath()).isEmpty());
        QVERIFY(shows(kDraws - 1));
        QVERIFY(allReadOnly(true));
    }

    // A wheel emptied whole was not drawn that day: its five numbers are written empty.
    void wheelEmptiedWholeIsWritten()
    {
        QVERIFY(start());
        click(control::correction);
        for (int p = 1; p <= 5; ++p)
            type(drawCellIndex(5, p) + 1, QString());
        click(control::stepBack);
        QVERIFY(m_errors.isEmpty());
        for (int p = 1; p <= 5; ++p) {
            const QString column = QStringLiteral("E%1").arg(p);
            QVERIFY(test::readBack(m_home->archivePath(), QStringLiteral("milano"), kDraws - 1, column).isNull());
        }
        QVERIFY(shows(kDraws - 2));
    }

    void correggiAgainKeepsPendingTyping()
    {
        QVERIFY(start());
        click(control::correction);
        click(control::stepBack);
        type(1, QStringLiteral("88"));
        click(control::correction); // only the cursors in browse state enter edit
        for (int k = 1; k <= 10; ++k)
            QCOMPARE(m_archive->cursor(k).state(), WheelCursor::State::Edit);
        QCOMPARE(m_window->cell(1)->text(), QStringLiteral("88"));
        click(control::stepForward);
        QCOMPARE(updateLog(m_home->archivePath()), QStringList{QStringLiteral("bari")});
        QCOMPARE(test::readBack(m_home->archivePath(), QStringLiteral("bari"), kDraws - 2, QStringLiteral("E1")).toInt(), 88);
    }

    void typingLimits()
    {
        QVERIFY(start());
        click(control::correction);
        // The year and draw number never take typing; a cell takes two characters, and
        // for a whole-number column only digits and a sign.
        for (int n : {51, 52}) {
            const QString before = m_window->cell(n)->text();
            type(n, QStringLiteral("1"));
            QCOMPARE(m_window->cell(n)->text(), before);
        }
        type(3, QStringLiteral("123"));
        QCOMPARE(m_window->cell(3)->text(), QStringLiteral("12"));
        type(4, QStringLiteral("a7"));
        QCOMPARE(m_window->cell(4)->text(), QStringLiteral("7"));
        // Escape puts back the field's value.
        type(5, QStringLiteral("6"));
        QTest::keyClick(m_window->cell(5), Qt::Key_Escape);
        QCOMPARE(m_window->cell(5)->text(), test::cellText(1, kDraws - 1, 5));
        QCOMPARE(m_window->cell(5)->selectedText(), m_window->cell(5)->text());
    }

    void endsChangeNothing()
    {
        QVERIFY(start());
        for (int i = 0; i < kDraws; ++i)
            click(control::stepBack);
        QVERIFY(shows(0));
        setBackground(m_window->cell(7), 255); // coloured by hand
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (int n = 1; n <= 52; ++n)
            spies.push_back(std::make_unique<QSignalSpy>(m_window->cell(n), &QLineEdit::textChanged));
        click(control::stepBack);
        click(control::stepBack);
        QVERIFY(shows(0));
        for (auto &spy : spies)
            QCOMPARE(spy->count(), 0);
        QCOMPARE(background(m_window->cell(7)), ColorWord(255));
        click(control::lastDraw);
        setBackground(m_window->cell(7), 255);
        for (auto &spy : spies)
            spy->clear();
        click(control::stepForward);
        QVERIFY(shows(kDraws - 1));
        for (auto &spy : spies)
            QCOMPARE(spy->count(), 0);
        QCOMPARE(background(m_window->cell(7)), ColorWord(255));
    }

    void tablesOfDifferentLengthsAndAnEmptyTable()
    {
        auto tables = test::defaultTables(kDraws);
        tables[1].rows.resize(3); // Cagliari: three draws
        tables[5].rows.clear();   // Napoli: none
        QVERIFY(start(tables));
        QVERIFY(shows(kDraws - 1, {1, 3, 10}));
        QVERIFY(shows(2, {2}));
        for (int p = 1; p <= 5; ++p)
            QVERIFY(m_window->cell(25 + p)->text().isEmpty());
        for (int i = 0; i < 3; ++i)
            click(control::stepBack);
        QVERIFY(shows(kDraws - 4, {1}));
        QVERIFY(shows(0, {2}));
        // An empty table has no row to correct: it stays in browse state and its cells
        // take no typing.
        click(control::correction);
        QCOMPARE(m_archive->cursor(6).state(), WheelCursor::State::Browse);
        type(26, QStringLiteral("5"));
        QVERIFY(m_window->cell(26)->text().isEmpty());
        click(control::lastDraw);
        QVERIFY(updateLog(m_home->archivePath()).isEmpty());
    }

    void tableNamesInAnyCase()
    {
        auto tables = test::defaultTables(2);
        tables[0].createSql = QStringLiteral("CREATE TABLE BARI (ANNO INTEGER, CONCORSO INTEGER, E1 INTEGER, E2 INTEGER, "
                                             "E3 INTEGER, E4 INTEGER, E5 INTEGER, EXTRA TEXT)");
        QVERIFY(start(tables));
        QVERIFY(shows(1));
    }

    void refusedWriteMovesNoWheelAndKeepsTheTyping_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("mended");
        QTest::addColumn<QString>("message");
        QTest::newRow("check constraint")
            << "CREATE TABLE %1 (ANNO INTEGER, CONCORSO INTEGER, E1 INTEGER CHECK (E1 <> 14), E2 INTEGER, "
               "E3 INTEGER, E4 INTEGER, E5 INTEGER)"
            << "14" << "45" << "Query5 (Milano): CHECK constraint failed: E1 <> 14.";
        // Numbers no draw can hold are refused before the database sees them.
        QTest::newRow("above 90") << QString() << "95" << "45"
                                  << "Milano: 95 is not a number a draw can hold (1 to 90), so the correction was "
                                     "not written.";
        const QString drawn = test::cellText(5, kDraws - 2, 3);
        QTest::newRow("already drawn") << QString() << drawn << "45"
                                       << QStringLiteral("Milano: %1 appears twice among the wheel's five numbers, so "
                                                         "the correction was not written.")
                                              .arg(drawn);
        QTest::newRow("one number emptied")
            << QString() << "" << "45"
            << "Milano: only 4 of the wheel's five numbers are given; a wheel holds all five, or none when it was "
               "not drawn, so the correction was not written.";
        QTest::newRow("not a number") << QString() << "-" << "45" << "'-' is not a valid integer value.";
    }

    // Every pending correction is written before any wheel moves, so a refused one moves
    // none: Bari's is written, Milano's refused, and the table still shows one draw.
    void refusedWriteMovesNoWheelAndKeepsTheTyping()
    {
        QFETCH(QString, table);
        QFETCH(QString, typed);
        QFETCH(QString, mended);
        QFETCH(QString, message);
        auto tables = test::defaultTables(kDraws);
        tables[4].createSql = table;
        QVERIFY(start(tables));
        click(control::stepBack);
        click(control::correction);
        type(1, QStringLiteral("11"));  // Bari: accepted
        type(21, typed);                // Milano E1: refused
        click(control::stepForward);
        QCOMPARE(m_errors, QStringList{message});
        QVERIFY(shows(kDraws - 2, {2, 3, 4, 6, 7, 8, 9, 10}));
        QCOMPARE(m_window->cell(52)->text(), test::defaultRow(1, kDraws - 2)[1].toString());
        QCOMPARE(m_window->cell(1)->text(), QStringLiteral("11"));
        QCOMPARE(m_window->cell(21)->text(), typed);
        QCOMPARE(m_archive->cursor(5).state(), WheelCursor::State::Edit);
        QCOMPARE(updateLog(m_home->archivePath()), QStringList{QStringLiteral("bari")});
        // Mended, the next move writes it and moves the ten wheels together.
        type(21, mended);
        m_errors.clear();
        click(control::stepForward);
        QVERIFY(m_errors.isEmpty());
        QVERIFY(shows(kDraws - 1));
        QCOMPARE(test::readBack(m_home->archivePath(), QStringLiteral("Milano"), kDraws - 2, QStringLiteral("E1")).toString(),
                 mended);
        click(control::lastDraw);
        QVERIFY(allReadOnly(true));
    }

    void refusedUltimaKeepsCellsEditable()
    {
        auto tables = test::defaultTables(kDraws);
        tables[2].createSql = QStringLiteral("CREATE TABLE %1 (ANNO INTEGER, CONCORSO INTEGER, E1 INTEGER NOT NULL, "
                                             "E2 INTEGER, E3 INTEGER, E4 INTEGER, E5 INTEGER)");
        QVERIFY(start(tables));
        click(control::correction);
        type(11, QString());
        click(control::lastDraw);
        QCOMPARE(m_errors.size(), 1);
        QVERIFY(allReadOnly(false));
    }

    void lockedArchiveIsRetried()
    {
        QVERIFY(start());
        click(control::correction);
        type(6, QStringLiteral("42")); // Cagliari E1
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
            other.setDatabaseName(m_home->archivePath());
            QVERIFY(other.open());
            QSqlQuery q(other);
            // Another writer holds the write lock; reading goes on.
            QVERIFY(q.exec(QStringLiteral("BEGIN IMMEDIATE")));
            click(control::lastDraw);
            QCOMPARE(m_errors.size(), 1);
            QVERIFY2(m_errors[0].startsWith(QStringLiteral("Query2 (Cagliari): database is locked")), qPrintable(m_errors[0]));
            QCOMPARE(m_window->cell(6)->text(), QStringLiteral("42"));
            QVERIFY(q.exec(QStringLiteral("ROLLBACK")));
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("writer"));
        m_errors.clear();
        click(control::lastDraw);
        QVERIFY(m_errors.isEmpty());
        QCOMPARE(test::readBack(m_home->archivePath(), QStringLiteral("Cagliari"), kDraws - 1, QStringLiteral("E1")).toInt(), 42);
    }

    void colouring_data()
    {
        QTest::addColumn<QStringList>("boxes");  // "box=text", boxes 1..20 in box order
        QTest::addColumn<QStringList>("typing"); // texts typed into Bari E1, one after another
        QTest::addColumn<QList<quint32>>("colours"); // the cell's colour after each

        QTest::newRow("last box wins across rows")
            << QStringList{"2=27", "16=27"} << QStringList{"27"} << QList<quint32>{14076201};
        QTest::newRow("first row alone") << QStringList{"1=27"} << QStringList{"27"} << QList<quint32>{33023};
        QTest::newRow("5 is not 05") << QStringList{"4=5"} << QStringList{"05", "5"} << QList<quint32>{12632256, 4315373};
        QTest::newRow("empty box matches emptied cell") << QStringList{} << QStringList{""} << QList<quint32>{14076201};
        QTest::newRow("number among empty boxes stays silver") << QStringList{} << QStringList{"8"} << QList<quint32>{12632256};
        QTest::newRow("4 then 5") << QStringList{"1=4", "10=45"} << QStringList{"4", "45"} << QList<quint32>{33023, 12615935};
    }

    void colouring()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, typing);
        QFETCH(QList<quint32>, colours);
        QVERIFY(start());
        // Boxes are filled with something other than empty unless the row gives one.
        for (int i = 1; i <= 20; ++i)
            m_window->highlighter(i)->setText(QStringLiteral("x"));
        for (const QString &b : boxes)
            m_window->highlighter(b.section(QLatin1Char('='), 0, 0).toInt())->setText(b.section(QLatin1Char('='), 1));
        if (typing == QStringList{QString()} || typing == QStringList{QStringLiteral("8")}) {
            for (int i = 1; i <= 20; ++i)
                m_window->highlighter(i)->clear();
        }
        QCOMPARE(background(m_window->cell(1)), colour::silver); // typing into boxes recolours nothing
        click(control::correction);
        DrawCell *c = m_window->cell(1);
        c->setFocus();
        c->selectAll();
        QTest::keyClick(c, Qt::Key_Backspace);
        QString sofar;
        for (int i = 0; i < typing.size(); ++i) {
            const QString t = typing[i];
            if (t.startsWith(sofar) && !sofar.isEmpty()) {
                QTest::keyClicks(c, t.mid(sofar.size()));
            } else {
                c->selectAll();
                if (t.isEmpty())
                    QTest::keyClick(c, Qt::Key_Backspace);
                else
                    QTest::keyClicks(c, t);
            }
            sofar = t;
            QCOMPARE(c->text(), t);
            QCOMPARE(background(c), ColorWord(colours[i]));
        }
    }

    void colourKeptAcrossAMoveWhenTextIsUnchanged()
    {
        auto tables = test::defaultTables(kDraws);
        // Bari E1 shows 33 in the last two draws; Bari E2 changes.
        tables[0].rows[kDraws - 2][2] = 33;
        tables[0].rows[kDraws - 1][2] = 33;
        tables[0].rows[kDraws - 2][3] = 61;
        QVERIFY(start(tables));
        m_window->highlighter(1)->setText(QStringLiteral("33"));
        m_window->highlighter(2)->setText(QStringLiteral("61"));
        QCOMPARE(background(m_window->cell(1)), colour::silver); // the box alone changes nothing
        click(control::stepBack);
        QCOMPARE(background(m_window->cell(1)), colour::silver); // text unchanged: colour kept
        QCOMPARE(background(m_window->cell(2)), ColorWord(32768)); // changed to 61: recoloured
        m_window->highlighter(2)->clear();
        QCOMPARE(background(m_window->cell(2)), ColorWord(32768)); // removed box: colour stays
        click(control::stepForward);
        QCOMPARE(background(m_window->cell(2)), colour::silver);
    }
};

QTEST_MAIN(TestDrawTable)
#include "tst_draw_table.moc"
