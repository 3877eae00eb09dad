// The statistics window on the X server beside the main window: opening and following
// the draw table, going to a date (a pending correction written, a refused one staying),
// the state before a draw and the draws after it, every view on its key, the figures of
// the views on a history counted by hand, copying and saving, a method typed and checked,
// the font. Without an X display every case skips.

#include "app/ControlNames.h"
#include "app/DelayView.h"
#include "app/DrawCell.h"
#include "app/ErrorBox.h"
#include "app/FigureTable.h"
#include "app/ForecastView.h"
#include "app/StatsControls.h"
#include "app/MainWindow.h"
#include "app/ColpoChart.h"
#include "app/DecadeChart.h"
#include "app/MethodView.h"
#include "app/ProjectDialog.h"
#include "app/StatsView.h"
#include "app/StatsWindow.h"
#include "app/SystemView.h"
#include "app/TableExport.h"
#include "archive/Archive.h"
#include "archive/DemoArchiveMark.h"
#include "diary/ForecastDiary.h"
#include "stats/Delays.h"
#include "stats/FairDraw.h"
#include "stats/Formations.h"
#include "stats/ForecastCheck.h"
#include "stats/IndexedHistory.h"
#include "stats/MethodFile.h"
#include "support/DrawTableTest.h"

#include <QAbstractButton>
#include <QAction>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QAbstractSpinBox>
#include <QCompleter>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QStackedWidget>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTabWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <limits>

using namespace quintavio;

namespace {

constexpr int kDraws = 250;

// The date of draw d of the fixture: in the year 2000 + d / 100, three days apart.
QDate drawDate(int d)
{
    return QDate(2000 + d / 100, 1, 3).addDays((d % 100) * 3);
}

// The default fixture's draws with a date column, as an import leaves the archive.
bool addDates(const QString &path, int draws)
{
    const QString name = QStringLiteral("dates");
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ok = db.open() && db.transaction();
        QSqlQuery q(db);
        for (int k = 1; ok && k <= 10; ++k) {
            const QString table = test::tableName(k);
            ok = q.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN DATA TEXT").arg(table));
            for (int d = 0; ok && d < draws; ++d) {
                ok = q.prepare(QStringLiteral("UPDATE %1 SET DATA = ? WHERE rowid = ?").arg(table));
                q.addBindValue(drawDate(d).toString(Qt::ISODate));
                q.addBindValue(d + 1);
                ok = ok && q.exec();
            }
        }
        ok = ok && db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// The history of the fixture as the statistics library sees it, built here from the
// fixture's rule rather than read back.
stats::History fixtureHistory(int draws)
{
    stats::History history;
    for (int d = 0; d < draws; ++d) {
        Draw draw;
        draw.date = drawDate(d);
        const test::Row bari = test::defaultRow(1, d);
        draw.year = bari[0].toInt();
        draw.number = bari[1].toInt();
        for (int k = 1; k <= 10; ++k) {
            WheelDraw &own = draw.wheels[size_t(k - 1)];
            own.drawn = true;
            const test::Row row = test::defaultRow(k, d);
            for (int p = 0; p < 5; ++p)
                own.numbers[size_t(p)] = std::uint8_t(row[size_t(p + 2)].toInt());
        }
        history.push_back(draw);
    }
    return history;
}

// The method the tests type: a number fixed and one from Naples played on Bari and Naples
// for four colpi, so that cases overlap and some of them win (the fixture's rule moves
// every number by 11 a draw: a number read from the draw alone would win in every case or
// in none).
const QStringList kMethod{QStringLiteral("# prova"), QStringLiteral("metodo: Prova"),
                          QStringLiteral("numeri: diam(10), NA2 + 1"), QStringLiteral("sorte: estratto"),
                          QStringLiteral("ruote: BA, Napoli"), QStringLiteral("colpi: 4")};

QString italian(double value, int decimals)
{
    return QLocale(QLocale::Italian).toString(value, 'f', decimals);
}

} // namespace

class TestStatsWindow : public test::DrawTableTest
{
    Q_OBJECT

    bool start(bool withDates = true)
    {
        if (!writeArchive(test::defaultTables(kDraws)))
            return false;
        if (withDates && !addDates(m_home->archivePath(), kDraws))
            return false;
        return openWindow();
    }

    // F2 in the main window, then the statistics window on the screen and active.
    StatsWindow *openStats()
    {
        m_window->activateWindow();
        if (!QTest::qWaitForWindowActive(m_window.get()))
            return nullptr;
        QTest::keyClick(m_window->cell(1), Qt::Key_F2);
        StatsWindow *stats = m_window->statsWindow();
        if (!stats || !QTest::qWaitForWindowActive(stats) || !historyRead(stats))
            return nullptr;
        return stats;
    }

    // The history read on its thread, and the views showing it.
    bool historyRead(StatsWindow *stats)
    {
        return QTest::qWaitFor([stats] { return !stats->isReadingHistory(); }, 20000);
    }

    QString heading(StatsWindow *stats)
    {
        const auto *label = stats->findChild<QLabel *>(QLatin1String(control::statsHeading));
        return label ? label->text() : QString();
    }

    // Ctrl+G in the statistics window, the date typed, Enter.
    void typeDate(StatsWindow *stats, const QString &date)
    {
        QTest::keyClick(stats, Qt::Key_G, Qt::ControlModifier);
        auto *field = stats->findChild<QLineEdit *>(QLatin1String(control::statsDate));
        QVERIFY(field && field->hasFocus());
        QTest::keyClicks(field, date);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // Ctrl+8, a click in the method's editor, every line typed with Enter after it over the
    // text there.
    bool typeMethod(StatsWindow *stats, const QStringList &lines)
    {
        QTest::keyClick(stats, Qt::Key_8, Qt::ControlModifier);
        auto *editor = stats->findChild<QPlainTextEdit *>(QLatin1String(control::methodEditor));
        if (stats->currentView() != StatsWindow::View::Methods || !editor || !editor->isVisible())
            return false;
        QTest::mouseClick(editor->viewport(), Qt::LeftButton);
        if (!editor->hasFocus())
            return false;
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Delete);
        for (const QString &line : lines) {
            QTest::keyClicks(editor, line);
            QTest::keyClick(editor, Qt::Key_Return);
        }
        return editor->toPlainText() == lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }

    // The window on the fixture and the statistics window open, the method typed in
    // "Metodi" and checked with Ctrl+Enter; nothing when a step fails.
    StatsWindow *openStatsOnCheckedMethod()
    {
        if (!start())
            return nullptr;
        StatsWindow *stats = openStats();
        if (!stats || !typeMethod(stats, kMethod))
            return nullptr;
        QTest::keyClick(stats->findChild<QPlainTextEdit *>(QLatin1String(control::methodEditor)), Qt::Key_Return,
                        Qt::ControlModifier);
        return stats;
    }

    // The window on the history of viewsOnAHandBuiltHistory.
    bool startOnHandBuiltHistory()
    {
        m_home = std::make_unique<test::TempHome>();
        return test::writeDrawArchive(m_home->archivePath(), {
                   QStringLiteral("2020-01-02 BA 1 2 3 4 5 | NA 1 10 20 30 40"),
                   QStringLiteral("2020-01-04 BA 6 7 8 9 10 | NA 2 11 21 31 41"),
                   QStringLiteral("2020-01-07 BA 1 11 12 13 14 | NA 3 12 22 32 42"),
                   QStringLiteral("2020-01-09 BA 15 16 17 18 19 | NA 1 13 23 33 43"),
                   QStringLiteral("2020-01-11 BA 1 2 20 21 22 | NA 4 14 24 34 44"),
               })
            && openWindow();
    }

    // The given columns of Bari's row whose column `keyColumn` reads `key`, joined by "|".
    static QString bariRow(const StatsView *view, int keyColumn, const QString &key, const QList<int> &columns)
    {
        const QAbstractItemModel *model = view->table()->shownModel();
        for (int r = 0; r < model->rowCount(); ++r) {
            if (model->index(r, 0).data().toString() != QLatin1String("Bari")
                || model->index(r, keyColumn).data().toString() != key)
                continue;
            QStringList cells;
            for (int c : columns)
                cells << model->index(r, c).data().toString();
            return cells.join(QLatin1Char('|'));
        }
        return QStringLiteral("no row of Bari with %1").arg(key);
    }

    // The rows of a view's table as shown.
    static QStringList rowTexts(const StatsView *view, int count)
    {
        QStringList rows;
        const QAbstractItemModel *model = view->table()->shownModel();
        for (int r = 0; r < count && r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                cells << model->index(r, c).data().toString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        if (QGuiApplication::platformName() != QLatin1String("xcb") || qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X display with a window manager (DISPLAY is not set; run through the test script)");
    }

    void init()
    {
        // Each case starts from the window's defaults.
        QSettings(QStringLiteral("quintavio"), QStringLiteral("quintavio")).remove(QStringLiteral("statistiche"));
        catchErrorBoxes();
    }

    void cleanup()
    {
        ProjectDialog::setAnswerForTests({});
        cleanUp();
    }

    // F2 opens the window on the draw shown; it follows every move; F2 there brings the
    // main window forward; F2 again raises the one already open.
    void f2OpensAndFollows()
    {
        QVERIFY(start());
        StatsWindow *stats = openStats();
        QVERIFY(stats);
        const int last = kDraws - 1;
        QVERIFY2(heading(stats).contains(QStringLiteral("n. %1 del %2").arg(last % 100 + 1).arg(2000 + last / 100)),
                 qPrintable(heading(stats)));
        QVERIFY(heading(stats).contains(QLocale(QLocale::Italian).toString(drawDate(last), QStringLiteral("dddd"))));
        QVERIFY(!heading(stats).contains(QLatin1String("dimostrativo")));
        click(control::stepBack);
        QVERIFY(heading(stats).contains(QStringLiteral("n. %1 del").arg((last - 1) % 100 + 1)));
        QTest::keyClick(stats, Qt::Key_F2);
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QTest::keyClick(m_window->cell(1), Qt::Key_F2);
        QVERIFY(QTest::qWaitForWindowActive(stats));
        QCOMPARE(m_window->statsWindow(), stats);
    }

    // Ctrl+G, a date and Enter move the draw table to the draw of that date or the last
    // one before it; a date before every draw, or not a date, moves nothing.
    void goToDate_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("draw"); // -1: stays on the last draw
        QTest::newRow("Italian") << drawDate(37).toString(QStringLiteral("dd/MM/yyyy")) << 37;
        QTest::newRow("ISO") << drawDate(120).toString(Qt::ISODate) << 120;
        QTest::newRow("between draws") << drawDate(55).addDays(2).toString(QStringLiteral("d/M/yyyy")) << 55;
        QTest::newRow("before the first") << QStringLiteral("01/01/1999") << -1;
        QTest::newRow("not a date") << QStringLiteral("31/02/2001") << -1;
    }
    void goToDate()
    {
        QFETCH(QString, typed);
        QFETCH(int, draw);
        QVERIFY(start());
        StatsWindow *stats = openStats();
        QVERIFY(stats);
        typeDate(stats, typed);
        QVERIFY(shows(draw < 0 ? kDraws - 1 : draw));
        if (draw >= 0)
            QVERIFY(heading(stats).contains(QLocale(QLocale::Italian).toString(drawDate(draw), QStringLiteral("d MMMM yyyy"))));
        else
            QVERIFY(!stats->findChild<QLabel *>(QLatin1String(control::statsMessage))->text().isEmpty());
        QVERIFY(m_errors.isEmpty());
    }

    // A correction pending when the date is entered is written first, and the window
    // counts the corrected draw; a correction the archive refuses stops the move.
    void goToDateWritesCorrection()
    {
        QVERIFY(start());
        click(control::correction);
        type(drawCellIndex(1, 1) + 1, QStringLiteral("89"));
        StatsWindow *stats = openStats();
        QVERIFY(stats);
        typeDate(stats, drawDate(10).toString(Qt::ISODate));
        QVERIFY(m_errors.isEmpty());
        QVERIFY(shows(10));
        QCOMPARE(test::readBack(m_home->archivePath(), test::tableName(1), kDraws - 1, QStringLiteral("E1")).toInt(), 89);
        QVERIFY(historyRead(stats));
        QCOMPARE(int(stats->history().draws[kDraws - 1].wheels[0].numbers[0]), 89);
    }
    void goToDateRefusedStays()
    {
        QVERIFY(start());
        click(control::correction);
        // Bari's second number typed over its first: a wheel cannot hold it twice.
        type(drawCellIndex(1, 1) + 1, test::cellText(1, kDraws - 1, 2));
        StatsWindow *stats = openStats();
        QVERIFY(stats);
        typeDate(stats, drawDate(10).toString(Qt::ISODate));
        QCOMPARE(m_errors.size(), 1);
        QVERIFY(m_window->cell(2)->text() == test::cellText(1, kDraws - 1, 2));
        QVERIFY(shows(kDraws - 1, {2, 3, 4, 5, 6, 7, 8, 9, 10}));
        QVERIFY(heading(stats).contains(QStringLiteral("n. %1 del").arg((kDraws - 1) % 100 + 1)));
    }

    // Page Up, Page Down and Ctrl+End move the draw table from a cell, also one being
    // corrected; in the notes editor they stay the editor's own.
    void drawKeysInMainWindow()
    {
        QVERIFY(start());
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QTest::keyClick(m_window->cell(7), Qt::Key_PageUp);
        QTest::keyClick(m_window->cell(7), Qt::Key_PageUp);
        QVERIFY(shows(kDraws - 3));
        QTest::keyClick(m_window->cell(7), Qt::Key_PageDown);
        QVERIFY(shows(kDraws - 2));
        click(control::correction);
        type(3, QStringLiteral("1"));
        QTest::keyClick(m_window->cell(3), Qt::Key_End, Qt::ControlModifier);
        QVERIFY(shows(kDraws - 1, {2, 3, 4, 5, 6, 7, 8, 9, 10}));
        QCOMPARE(test::readBack(m_home->archivePath(), test::tableName(1), kDraws - 2, QStringLiteral("E3")).toInt(), 1);
        QVERIFY(allReadOnly(true));
        QTextEdit *notes = m_window->notes();
        m_window->findChild<QTabWidget *>(QLatin1String(control::pages))->setCurrentIndex(2);
        notes->setFocus();
        QTest::keyClick(notes, Qt::Key_PageUp);
        QVERIFY(shows(kDraws - 1, {2, 3, 4, 5, 6, 7, 8, 9, 10}));
    }

    // The Ritardatari view on the state after and before a draw, against the library's
    // delays for the same period, with the draw's numbers and the next draws' marked.
    void delaysAgainstLibrary()
    {
        QVERIFY(start());
        StatsWindow *stats = openStats();
        QVERIFY(stats);
        typeDate(stats, drawDate(150).toString(Qt::ISODate));
        QTest::keyClick(stats, Qt::Key_1, Qt::ControlModifier);
        const stats::History history = fixtureHistory(kDraws);
        for (const bool before : {false, true}) {
            if (before)
                QTest::keyClick(stats, Qt::Key_B, Qt::ControlModifier);
            QVERIFY(heading(stats).contains(before ? QStringLiteral("prima") : QStringLiteral("dopo")));
            const stats::Period period{QDate(), before ? drawDate(150).addDays(-1) : drawDate(150)};
            QStringList expected;
            for (int wheel : {0, 1}) {
                const stats::WheelDelays delays = stats::computeDelays(history, wheel, period, stats::Combination::all(1));
                for (int i = 0; i < DelayView::kFirstRows; ++i) {
                    const stats::DelayFigures &f = delays.rows[size_t(i)];
                    expected << QStringList{stats::wheelName(wheel), QString::number(i + 1), f.combination.text(),
                                            QString::number(f.delay), QString::number(f.maxDelay),
                                            QString::number(f.frequency), f.lastDate.toString(QStringLiteral("dd/MM/yyyy")),
                                            chanceText(stats::delayChance(1, f.delay))}
                                    .join(QLatin1Char('|'));
                }
            }
            QCOMPARE(rowTexts(stats->view(StatsWindow::View::Delays), 2 * DelayView::kFirstRows), expected);
        }
        // Every number shown: the draw's own numbers marked on Bari, then those of the
        // next two draws.
        stats->findChild<QCheckBox *>(QLatin1String(control::delayEveryNumber))->setChecked(true);
        const auto marked = [&](int mark) {
            QList<int> numbers;
            const QAbstractItemModel *model = stats->view(StatsWindow::View::Delays)->table()->shownModel();
            for (int r = 0; r < model->rowCount(); ++r) {
                if (model->index(r, 0).data().toString() == QLatin1String("Bari")
                    && (model->index(r, 2).data(FigureTableModel::MarkRole).toInt() & mark))
                    numbers << model->index(r, 2).data().toInt();
            }
            std::sort(numbers.begin(), numbers.end());
            return numbers;
        };
        const auto numbersOf = [&](std::initializer_list<int> draws) {
            QList<int> numbers;
            for (int d : draws) {
                for (int p = 1; p <= 5; ++p)
                    numbers << test::cellText(1, d, p).toInt();
            }
            std::sort(numbers.begin(), numbers.end());
            numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
            return numbers;
        };
        QCOMPARE(marked(MarkDrawn), numbersOf({150}));
        stats->findChild<QSpinBox *>(QLatin1String(control::statsNextCount))->setValue(2);
        QTest::keyClick(stats, Qt::Key_B, Qt::ControlModifier);
        QTest::keyClick(stats, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(marked(MarkDrawn), QList<int>());
        QCOMPARE(marked(MarkNext), numbersOf({151, 152}));
    }

    // The figures of each view on a history small enough to count them by hand: Bari drawn
    // in five draws (the number 1 in the first, third and fifth, 2 in the first and fifth,
    // 6 in the second), Naples beside it, no other wheel. The state after the last draw.
    void viewsOnAHandBuiltHistory_data()
    {
        using View = StatsWindow::View;
        QTest::addColumn<StatsWindow::View>("view");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<int>("keyColumn"); // the column that finds Bari's row
        QTest::addColumn<QString>("keyText");
        QTest::addColumn<QList<int>>("columns");
        QTest::addColumn<QString>("expected");
        // Ritardatari: number, delay, maximum delay, frequency, last exit.
        const QList<int> delays{2, 3, 4, 5, 6};
        QTest::newRow("delays: out three times, last in the last draw")
            << View::Delays << Qt::Key_1 << 2 << "1" << delays << "1|0|1|3|11/01/2020";
        QTest::newRow("delays: out twice, three draws apart")
            << View::Delays << Qt::Key_1 << 2 << "2" << delays << "2|0|3|2|11/01/2020";
        QTest::newRow("delays: out once, the run before it cut by the history's start")
            << View::Delays << Qt::Key_1 << 2 << "6" << delays << "6|3|3|1|04/01/2020";
        QTest::newRow("delays: never out") << View::Delays << Qt::Key_1 << 2 << "90" << delays << "90|5|5|0|";
        // Frequenze over the last 90 draws (all five): frequency, expected 5 x 5/90, z with
        // sd sqrt(5 x 1/18 x 17/18), place among Bari's numbers.
        const QList<int> frequencies{1, 2, 3, 4, 5};
        QTest::newRow("frequencies: the most frequent")
            << View::Frequencies << Qt::Key_3 << 1 << "1" << frequencies << "1|3|0,3|5,31|1";
        QTest::newRow("frequencies: second") << View::Frequencies << Qt::Key_3 << 1 << "2" << frequencies << "2|2|0,3|3,36|2";
        // Ambi: the ambo, delay, maximum delay, frequency, last exit.
        QTest::newRow("ambi: out in the first and last draws")
            << View::Ambi << Qt::Key_4 << 2 << "1-2" << delays << "1-2|0|3|2|11/01/2020";
        QTest::newRow("ambi: out once") << View::Ambi << Qt::Key_4 << 2 << "6-7" << delays << "6-7|3|3|1|04/01/2020";
        // Mappa: the delays of 1, 2, 6, 15 and 90 in Bari's row.
        QTest::newRow("map") << View::Map << Qt::Key_6 << 0 << "Bari" << QList<int>{1, 2, 6, 15, 90} << "0|0|3|1|5";
    }
    void viewsOnAHandBuiltHistory()
    {
        QFETCH(StatsWindow::View, view);
        QFETCH(Qt::Key, key);
        QFETCH(int, keyColumn);
        QFETCH(QString, keyText);
        QFETCH(QList<int>, columns);
        QFETCH(QString, expected);
        QVERIFY(startOnHandBuiltHistory());
        StatsWindow *stats = openStats();
        QVERIFY(stats);
        stats->findChild<QCheckBox *>(QLatin1String(control::delayEveryNumber))->setChecked(true);
        auto *ambiWheel = stats->findChild<QComboBox *>(QLatin1String(control::ambiWheel));
        ambiWheel->setCurrentIndex(ambiWheel->findData(0));
        stats->findChild<QSpinBox *>(QLatin1String(control::ambiPerWheel))->setValue(4005);
        QTest::keyClick(stats, key, Qt::ControlModifier);
        QCOMPARE(stats->currentView(), view);
        QVERIFY(heading(stats).startsWith(QStringLiteral("Estrazione n. 5 del 2020")));
        QCOMPARE(bariRow(stats->view(view), keyColumn, keyText, columns), expected);
    }

    // The tabellone of Bari: each delay's row with the numbers of the draw that many draws
    // back, in their positions, those out again since left out.
    void tabelloneOnAHandBuiltHistory()
    {
        QVERIFY(startOnHandBuiltHistory());
        StatsWindow *stats = openStats();
        QVERIFY(stats);
        QTest::keyClick(stats, Qt::Key_2, Qt::ControlModifier);
        const QAbstractItemModel *model = stats->view(StatsWindow::View::Tabellone)->table()->shownModel();
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("BA 1"));
        QStringList shownRows;
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells{model->index(r, 0).data().toString()};
            bool any = false;
            for (int c = 2; c < 7; ++c) {
                cells << model->index(r, c).data().toString();
                any = any || !cells.last().isEmpty();
            }
            if (any)
                shownRows << cells.join(QLatin1Char('|'));
        }
        // Highest delay first; the numbers never out (1 to 22 came out) in the row of all five draws.
        QCOMPARE(shownRows, QStringList({"5|23|24|25|26|27", "4|||3|4|5", "3|6|7|8|9|10", "2||11|12|13|14",
                                         "1|15|16|17|18|19", "0|1|2|20|21|22"}));
    }

    // Verifica from the state after the second draw: 1 and 2 on Bari for three colpi win
    // the estratto at colpo 1 (the 1) and colpo 3 (both), the ambo at colpo 3; the gross
    // win of one euro a sorte is 11.23 x (numbers out) / 2 on the estratto (5.615 rounded
    // up), 250 on the ambo. Enter on a hit takes the draw table to its draw.
    void forecastOnAHandBuiltHistory()
    {
        QVERIFY(startOnHandBuiltHistory());
        StatsWindow *stats = openStats();
        QVERIFY(stats);
        typeDate(stats, QStringLiteral("04/01/2020"));
        QTRY_VERIFY(heading(stats).startsWith(QStringLiteral("Estrazione n. 2 del 2020")));
        QTest::keyClick(stats, Qt::Key_7, Qt::ControlModifier);
        auto *forecast = qobject_cast<ForecastView *>(stats->view(StatsWindow::View::Forecast));
        QVERIFY(forecast);
        forecast->setForecast(QStringLiteral("1 2"), QStringLiteral("BA"), 3);
        // The chance of a fair draw within three colpi: 1 - (1 - p)^3, p = 1 - C(88,5)/C(90,5)
        // for the estratto of two numbers, C(88,3)/C(90,5) for their ambo.
        QCOMPARE(rowTexts(forecast, 10), QStringList({"estratto|vinto|1|07/01/2020|BA|1|5,62 €|29,2%",
                                                      "estratto|vinto|3|11/01/2020|BA|1 2|11,23 €|29,2%",
                                                      "ambo|vinto|3|11/01/2020|BA|1 2|250,00 €|1 su 134"}));
        FigureTable *table = forecast->table();
        table->setFocus();
        table->setCurrentIndex(table->shownModel()->index(0, 0));
        QTest::keyClick(table, Qt::Key_Return);
        QTRY_VERIFY(heading(stats).startsWith(QStringLiteral("Estrazione n. 3 del 2020")));
    }

    // Enter on a number of the Ritardatari opens its profile: its runs, oldest first,
    // the one still running last.
    void profileOfAPickedNumber()
    {
        QVERIFY(start());
        StatsWindow *stats = openStats();
        QVERIFY(stats);
        typeDate(stats, drawDate(200).toString(Qt::ISODate));
        QTest::keyClick(stats, Qt::Key_1, Qt::ControlModifier);
        FigureTable *delays = stats->view(StatsWindow::View::Delays)->table();
        const QString number = delays->shownModel()->index(0, 2).data().toString();
        delays->setFocus();
        delays->setCurrentIndex(delays->shownModel()->index(0, 2));
        QTest::keyClick(delays, Qt::Key_Return);
        QCOMPARE(stats->currentView(), StatsWindow::View::Profile);
        const stats::IndexedHistory indexed(fixtureHistory(kDraws));
        const std::vector<stats::Run> runs =
            indexed.runs(0, stats::Combination::of({number.toInt()}), stats::DrawRange{0, 200});
        QVERIFY(!runs.empty());
        const QStringList rows = rowTexts(stats->view(StatsWindow::View::Profile), int(runs.size()) + 1);
        QCOMPARE(rows.size(), int(runs.size()));
        QCOMPARE(rows.last(), QStringLiteral("%1|%2|%3|in corso").arg(runs.size()).arg(runs.back().length)
                                  .arg(drawDate(runs.back().lastBefore).toString(QStringLiteral("dd/MM/yyyy"))));
        QCOMPARE(rows.first().section(QLatin1Char('|'), 1, 1), QString::number(runs.front().length));
    }

    // Every view on its key, under its caption and object names, its options named, and
    // copied whole with Ctrl+C: a header line, then its rows.
    void everyViewOnItsKey()
    {
        QVERIFY(start());
        StatsWindow *stats = openStats();
        QVERIFY(stats);
        struct Expected
        {
            StatsWindow::View view;
            Qt::Key key;
            QString title;
            const char *viewName;
            const char *tableName;
        };
        using View = StatsWindow::View;
        const Expected views[] = {
            {View::Delays, Qt::Key_1, QStringLiteral("Ritardatari"), control::delayView, control::delayTable},
            {View::Tabellone, Qt::Key_2, QStringLiteral("Tabellone analitico"), control::tabelloneView, control::tabelloneTable},
            {View::Frequencies, Qt::Key_3, QStringLiteral("Frequenze"), control::frequencyView, control::frequencyTable},
            {View::Ambi, Qt::Key_4, QStringLiteral("Ambi"), control::ambiView, control::ambiTable},
            {View::Profile, Qt::Key_5, QStringLiteral("Scheda"), control::profileView, control::profileTable},
            {View::Map, Qt::Key_6, QStringLiteral("Mappa"), control::mapView, control::mapTable},
            {View::Forecast, Qt::Key_7, QStringLiteral("Verifica"), control::forecastView, control::forecastTable},
            {View::Methods, Qt::Key_8, QStringLiteral("Metodi"), control::methodView, control::methodTable},
            {View::Formations, Qt::Key_9, QStringLiteral("Formazioni"), control::formationView, control::formationTable},
            {View::Systems, Qt::Key_unknown, QStringLiteral("Sistemi"), control::systemView, control::systemTable},
            {View::Diary, Qt::Key_unknown, QStringLiteral("Diario"), control::diaryView, control::diaryTable},
            {View::Circle, Qt::Key_0, QStringLiteral("Ciclometria"), control::circleView, control::circleTable},
        };
        QCOMPARE(StatsWindow::views().size(), std::size(views));
        const auto *tabs = stats->findChild<QTabWidget *>(QLatin1String(control::statsTabs));
        const auto *message = stats->findChild<QLabel *>(QLatin1String(control::statsMessage));
        QVERIFY(tabs && message);
        for (const Expected &expected : views) {
            // A view without a key of its own is reached by its tab.
            if (expected.key == Qt::Key_unknown)
                stats->showView(expected.view);
            else
                QTest::keyClick(stats, expected.key, Qt::ControlModifier);
            QCOMPARE(stats->currentView(), expected.view);
            const StatsView *view = stats->view(expected.view);
            QCOMPARE(tabs->currentWidget(), view);
            QCOMPARE(tabs->tabText(tabs->currentIndex()), expected.title);
            QCOMPARE(view->objectName(), QLatin1String(expected.viewName));
            QCOMPARE(stats->findChild<FigureTable *>(QLatin1String(expected.tableName)), view->table());
            // Every option a script may set has its name (those inside a table are the table's).
            for (const QWidget *control : view->findChildren<QWidget *>()) {
                const bool option = qobject_cast<const QAbstractButton *>(control) || qobject_cast<const QComboBox *>(control)
                                    || qobject_cast<const QAbstractSpinBox *>(control)
                                    || qobject_cast<const QLineEdit *>(control) || qobject_cast<const QPlainTextEdit *>(control);
                bool inTable = false;
                for (const QWidget *w = control->parentWidget(); w && w != view; w = w->parentWidget())
                    inTable = inTable || qobject_cast<const QAbstractItemView *>(w);
                QVERIFY2(!option || inTable || !control->objectName().isEmpty(),
                         qPrintable(QStringLiteral("%1 in %2").arg(QLatin1String(control->metaObject()->className()), expected.title)));
            }
            QGuiApplication::clipboard()->clear();
            QTest::keyClick(stats, Qt::Key_C, Qt::ControlModifier);
            // A view drawn as a picture copies the picture.
            if (view->chart()) {
                QVERIFY(!QGuiApplication::clipboard()->image().isNull());
                QCOMPARE(message->text(), QStringLiteral("Immagine \"%1\" copiata.").arg(expected.title));
                continue;
            }
            const QAbstractItemModel *model = view->table()->shownModel();
            const QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            QCOMPARE(lines.size(), model->rowCount() + 1);
            QVERIFY(lines.first().startsWith(model->headerData(0, Qt::Horizontal).toString() + QLatin1Char('\t')));
            QCOMPARE(message->text(), QStringLiteral("Vista \"%1\" copiata.").arg(expected.title));
        }
    }

    // Sistemi: seven numbers in terzine give the Fano plane, proved, one block a row; bad
    // numbers are told in Italian in the summary and leave no block.
    void systemsView()
    {
        QVERIFY(start());
        StatsWindow *stats = openStats();
        QVERIFY(stats);
        stats->showView(StatsWindow::View::Systems);
        StatsView *view = stats->view(StatsWindow::View::Systems);
        auto *numbers = view->findChild<QLineEdit *>(QLatin1String(control::systemNumbers));
        auto *blockSize = view->findChild<QSpinBox *>(QLatin1String(control::systemBlockSize));
        auto *compute = view->findChild<QPushButton *>(QLatin1String(control::systemCompute));
        auto *summary = view->findChild<QLabel *>(QLatin1String(control::systemSummary));
        QVERIFY(numbers && blockSize && compute && summary);
        numbers->setText(QStringLiteral("5 15 25 35 45 55 65"));
        blockSize->setValue(3);
        compute->click();
        QTRY_COMPARE(view->table()->shownModel()->rowCount(), 7);
        QVERIFY2(summary->text().contains(QStringLiteral("Sistema di Steiner: 7 blocchi di 3 su 7 numeri (minimo possibile 7, limite di Schönheim")), qPrintable(summary->text()));
        QVERIFY2(summary->text().contains(QLatin1String("Prova: tutte le 21 combinazioni di 2 numeri verificate")),
                 qPrintable(summary->text()));
        numbers->setText(QStringLiteral("5 15 15"));
        compute->click();
        QTRY_COMPARE(view->table()->shownModel()->rowCount(), 0);
        QCOMPARE(summary->text(), QStringLiteral("Il numero 15 è scritto due volte."));
    }

    // A reduced search runs off the window's thread: its progress line moves while the
    // window answers keys, "Interrompi" and another "Calcola" stop it, its result arrives
    // with the proof; closing the window stops a search under way.
    void systemsSearchInBackground()
    {
        QVERIFY(start());
        StatsWindow *stats = openStats();
        QVERIFY(stats);
        stats->showView(StatsWindow::View::Systems);
        StatsView *view = stats->view(StatsWindow::View::Systems);
        auto *numbers = view->findChild<QLineEdit *>(QLatin1String(control::systemNumbers));
        auto *blockSize = view->findChild<QSpinBox *>(QLatin1String(control::systemBlockSize));
        auto *guarantee = view->findChild<QSpinBox *>(QLatin1String(control::systemGuarantee));
        auto *seconds = view->findChild<QSpinBox *>(QLatin1String(control::systemSeconds));
        auto *compute = view->findChild<QPushButton *>(QLatin1String(control::systemCompute));
        auto *cancel = view->findChild<QPushButton *>(QLatin1String(control::systemCancel));
        auto *progress = view->findChild<QLabel *>(QLatin1String(control::systemProgress));
        auto *summary = view->findChild<QLabel *>(QLatin1String(control::systemSummary));
        QVERIFY(numbers && blockSize && guarantee && seconds && compute && cancel && progress && summary);
        // 40 numbers in cinquine for the terno: no Steiner system, the search takes its seconds.
        QStringList forty;
        for (int n = 1; n <= 40; ++n)
            forty << QString::number(n);
        numbers->setText(forty.join(QLatin1Char(' ')));
        blockSize->setValue(5);
        guarantee->setValue(3);
        seconds->setValue(3);
        auto *systems = qobject_cast<SystemView *>(view);
        QVERIFY(systems);

        // Stopped by "Interrompi": no block, said so.
        compute->click();
        QVERIFY(systems->isComputing());
        QTRY_VERIFY(progress->text().startsWith(QLatin1String("Ricerca in corso")));
        cancel->click();
        QVERIFY(!systems->isComputing());
        QCOMPARE(summary->text(), QStringLiteral("Calcolo interrotto: nessun sistema."));
        QCOMPARE(view->table()->shownModel()->rowCount(), 0);

        // Started twice: the first stops, the second's result arrives; meanwhile the window
        // answers a key (Ctrl+1 and back by the tab) and the progress line moves.
        compute->click();
        compute->click();
        QTRY_VERIFY(progress->isVisible() && progress->text().contains(QLatin1String("blocchi")));
        const QString first = progress->text();
        QTest::keyClick(stats, Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(stats->currentView(), StatsWindow::View::Delays);
        stats->showView(StatsWindow::View::Systems);
        QTRY_VERIFY(progress->text() != first || !systems->isComputing());
        QVERIFY(systems->isComputing() || view->table()->shownModel()->rowCount() > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!systems->isComputing(), 20000);
        QVERIFY(!progress->isVisible());
        QVERIFY2(summary->text().contains(QLatin1String("Prova: tutte le 9.880 combinazioni di 3 numeri verificate")),
                 qPrintable(summary->text()));
        QVERIFY(view->table()->shownModel()->rowCount() > 0);

        // Closing the window stops a search under way.
        compute->click();
        QVERIFY(systems->isComputing());
        stats->close();
        QVERIFY(!systems->isComputing());
        QVERIFY(m_errors.isEmpty());
    }

    // "Aggiungi al diario" in Verifica keeps the forecast typed, from the draw after the one
    // shown, in the diary's store; the view Diario shows it following the draw table: open
    // while its colpi lie after the draw shown, then won or lost as the hand-built draws
    // give it (1 out on Bari at colpo 2; ambo and terno never). A forecast that cannot be
    // played is refused in Italian and nothing is added.
    void diaryFromForecast()
    {
        QFile::remove(ForecastDiary::defaultPath());
        QVERIFY(startOnHandBuiltHistory());
        StatsWindow *stats = openStats();
        QVERIFY(stats);
        typeDate(stats, QStringLiteral("02/01/2020"));
        QTRY_VERIFY(heading(stats).contains(QLatin1String("2 gennaio 2020")));
        QTest::keyClick(stats, Qt::Key_7, Qt::ControlModifier);
        StatsView *forecastView = stats->view(StatsWindow::View::Forecast);
        auto *numbers = forecastView->findChild<QLineEdit *>(QLatin1String(control::forecastNumbers));
        auto *wheels = forecastView->findChild<QLineEdit *>(QLatin1String(control::forecastWheels));
        auto *colpi = forecastView->findChild<QSpinBox *>(QLatin1String(control::forecastColpi));
        auto *stake = forecastView->findChild<QDoubleSpinBox *>(QLatin1String(control::forecastStake));
        auto *add = forecastView->findChild<QPushButton *>(QLatin1String(control::forecastAddToDiary));
        auto *summary = forecastView->findChild<QLabel *>(QLatin1String(control::forecastSummary));
        QVERIFY(numbers && wheels && colpi && stake && add && summary);

        // Nothing typed, then a stake of 0: refused, the diary stays empty.
        numbers->clear();
        add->click();
        QVERIFY2(summary->text().startsWith(QLatin1String("Non aggiunta al diario: Scrivere i numeri")),
                 qPrintable(summary->text()));
        colpi->setValue(3);
        QTest::mouseClick(wheels, Qt::LeftButton);
        wheels->selectAll();
        QTest::keyClicks(wheels, QStringLiteral("BA"));
        QTest::mouseClick(numbers, Qt::LeftButton);
        QTest::keyClicks(numbers, QStringLiteral("20 1 2"));
        QTest::keyClick(numbers, Qt::Key_Return);
        stake->setValue(0);
        add->click();
        QCOMPARE(summary->text(), QStringLiteral("Non aggiunta al diario: la posta per sorte dev'essere più di 0 €."));
        QVERIFY(ForecastDiary().entries().empty());

        stake->setValue(1);
        add->click();
        QCOMPARE(summary->text(), QStringLiteral("Aggiunta al diario come previsione n. 1: 1 2 20 su BA per 3 colpi dalla "
                                                 "prima estrazione dopo il 02/01/2020, 1,00 € a colpo per estratto, ambo, "
                                                 "terno."));
        const std::vector<DiaryEntry> kept = ForecastDiary().entries();
        QCOMPARE(kept.size(), std::size_t(1));
        QCOMPARE(kept[0].numbers, (std::vector<int>{1, 2, 20}));
        QCOMPARE(kept[0].wheels, (std::vector<int>{0}));
        QCOMPARE(kept[0].colpi, 3);
        QCOMPARE(kept[0].after, QDate(2020, 1, 2));
        QCOMPARE(kept[0].stakes, (std::map<int, long long>{{1, 100}, {2, 100}, {3, 100}}));

        // The draws after the one shown are not known to the diary yet: every sorte open.
        stats->showView(StatsWindow::View::Diary);
        StatsView *diary = stats->view(StatsWindow::View::Diary);
        const QString created = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        const QString head = QStringLiteral("1|%1|1 2 20|BA|").arg(created);
        QCOMPARE(rowTexts(diary, 3), (QStringList{head + QStringLiteral("estratto|3|1,00 €|in corso, 3 colpi da giocare|||||"),
                                                  head + QStringLiteral("ambo|3|1,00 €|in corso, 3 colpi da giocare|||||"),
                                                  head + QStringLiteral("terno|3|1,00 €|in corso, 3 colpi da giocare|||||")}));
        auto *ledger = diary->findChild<QLabel *>(QLatin1String(control::diarySummary));
        QVERIFY(ledger);
        QVERIFY2(ledger->text().contains(QStringLiteral("Giocati 0,00 €")), qPrintable(ledger->text()));

        // Two colpi later: the 1 came out on Bari at colpo 2 (estratto paid 11,23 / 3 on
        // 1 €, less 8 %); ambo and terno have one colpo left, played twice each.
        typeDate(stats, QStringLiteral("07/01/2020"));
        QTRY_VERIFY(heading(stats).contains(QLatin1String("7 gennaio 2020")));
        stats->showView(StatsWindow::View::Diary);
        QStringList rows = rowTexts(diary, 3);
        QCOMPARE(rows.size(), 3);
        QVERIFY2(rows[0].startsWith(head + QStringLiteral("estratto|3|1,00 €|vinto|2|07/01/2020|BA|3,74 €|")), qPrintable(rows[0]));
        QCOMPARE(rows[1], head + QStringLiteral("ambo|3|1,00 €|in corso, 1 colpo da giocare|||||"));
        QVERIFY2(ledger->text().contains(QStringLiteral("Giocati 6,00 €")), qPrintable(ledger->text()));
        QVERIFY2(ledger->text().contains(QStringLiteral("vinti 3,74 € lordi")), qPrintable(ledger->text()));

        // The last colpo: ambo and terno lost.
        typeDate(stats, QStringLiteral("09/01/2020"));
        QTRY_VERIFY(heading(stats).contains(QLatin1String("9 gennaio 2020")));
        stats->showView(StatsWindow::View::Diary);
        rows = rowTexts(diary, 3);
        QCOMPARE(rows[1], head + QStringLiteral("ambo|3|1,00 €|perso|||||"));
        QCOMPARE(rows[2], head + QStringLiteral("terno|3|1,00 €|perso|||||"));
        QVERIFY(m_errors.isEmpty());
    }

    // Ctrl+C copies the whole view, every row under a header line; Ctrl+Shift+C only the
    // cells selected.
    void copyView()
    {
        QVERIFY(start());
        StatsWindow *stats = openStats();
        QVERIFY(stats);
        QTest::keyClick(stats, Qt::Key_1, Qt::ControlModifier);
        FigureTable *table = stats->view(StatsWindow::View::Delays)->table();
        table->setFocus();
        table->selectionModel()->select(table->shownModel()->index(3, 2), QItemSelectionModel::ClearAndSelect);
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
        const QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), table->shownModel()->rowCount() + 1);
        QCOMPARE(lines.first(), QStringLiteral("Ruota\tPosto\tNumero\tRitardo\tRit. max\tFrequenza\tUltima uscita\tProb. del ritardo"));
        QCOMPARE(lines.at(4), rowTexts(stats->view(StatsWindow::View::Delays), 4).last().replace(QLatin1Char('|'), QLatin1Char('\t')));
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("Numero\n%1\n").arg(table->shownModel()->index(3, 2).data().toString()));
    }

    // Saving: CSV quotes a cell holding the separator; a PDF of a wide table of many rows
    // runs over landscape pages when asked (the tabellone) or when it is too wide for a
    // portrait page, its rows kept readable rather than shrunk onto one page.
    void savingCsvAndPdf()
    {
        FigureTableModel model;
        QStringList headers;
        for (int c = 0; c < 57; ++c)
            headers << QStringLiteral("C%1").arg(c);
        model.setHeaders(headers);
        std::vector<FigureRow> rows(120);
        for (FigureRow &row : rows) {
            for (int c = 0; c < 57; ++c)
                row.cells.push_back(numberCell(c));
        }
        rows[0].cells[1] = textCell(QStringLiteral("1,5"));
        model.setRows(rows);
        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("vista.csv"));
        writeTableCsv(model, csv);
        QFile csvFile(csv);
        QVERIFY(csvFile.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = csvFile.readAll().split('\n');
        QCOMPARE(lines.size(), 122); // header, 120 rows, the empty end after the last newline
        QVERIFY(lines[1].startsWith("0,\"1,5\",2,"));
        // The pages of the PDF, negative when they are not all landscape.
        const auto pages = [&](bool landscape) {
            const QString pdf = dir.filePath(landscape ? QStringLiteral("wide.pdf") : QStringLiteral("plain.pdf"));
            writeTablePdf(model, QStringLiteral("Tabellone"), pdf, landscape);
            QFile file(pdf);
            if (!file.open(QIODevice::ReadOnly))
                return 0;
            const QString text = QString::fromLatin1(file.readAll());
            if (!text.startsWith(QLatin1String("%PDF")))
                return 0;
            const int count = int(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
            static const QRegularExpression box(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)"));
            for (auto it = box.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                if (m.captured(1).toDouble() <= m.captured(2).toDouble())
                    return -count;
            }
            return count;
        };
        QVERIFY(pages(true) > 1);
        QVERIFY(pages(false) > 1);
    }

    // An archive without dates: the window says what to run; the main window goes on.
    void archiveWithoutDates()
    {
        QVERIFY(start(false));
        StatsWindow *stats = openStats();
        QVERIFY(stats);
        auto *problem = stats->findChild<QLabel *>(QLatin1String(control::statsProblem));
        QVERIFY(problem && problem->isVisible());
        QVERIFY(problem->text().contains(QLatin1String("quintavio-archive import")));
        click(control::stepBack);
        QVERIFY(shows(kDraws - 2));
    }

    // The demo archive says so in the heading.
    void demoArchiveHeading()
    {
        QVERIFY(writeArchive(test::defaultTables(kDraws)));
        QVERIFY(addDates(m_home->archivePath(), kDraws));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("demo"));
            db.setDatabaseName(m_home->archivePath());
            QVERIFY(db.open());
            markDemoArchive(db, QDate(2026, 1, 2));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("demo"));
        QVERIFY(openWindow());
        StatsWindow *stats = openStats();
        QVERIFY(stats);
        QVERIFY2(heading(stats).contains(QLatin1String("archivio dimostrativo")), qPrintable(heading(stats)));
    }

    // A method typed in the view "Metodi" and checked with Ctrl+Enter over a period: the
    // summary, the two charts and the list of cases give what the library's method check
    // gives for the same text and period; Enter on a case takes the draw table there.
    void methodCheckedAsTyped_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("until");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        // The whole history leaves the last cases open; a year typed bare is its first
        // day at the start and its last at the end.
        QTest::newRow("whole history") << QString() << QString() << QDate() << QDate();
        QTest::newRow("a year") << QStringLiteral("2001") << QStringLiteral("2001") << QDate(2001, 1, 1) << QDate(2001, 12, 31);
        QTest::newRow("two dates") << drawDate(30).toString(QStringLiteral("dd/MM/yyyy")) << drawDate(240).toString(Qt::ISODate)
                                   << drawDate(30) << drawDate(240);
    }
    void methodCheckedAsTyped()
    {
        QFETCH(QString, from);
        QFETCH(QString, until);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QVERIFY(start());
        StatsWindow *stats = openStats();
        QVERIFY(stats);
        QVERIFY(typeMethod(stats, kMethod));
        for (const auto &[name, text] : {std::pair(control::methodFrom, from), std::pair(control::methodUntil, until)}) {
            auto *field = stats->findChild<QLineEdit *>(QLatin1String(name));
            QVERIFY(field);
            QTest::mouseClick(field, Qt::LeftButton);
            QTest::keyClicks(field, text);
        }
        auto *editor = stats->findChild<QPlainTextEdit *>(QLatin1String(control::methodEditor));
        QTest::mouseClick(editor->viewport(), Qt::LeftButton);
        QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);

        const stats::Method method = stats::parseMethodFile(kMethod.join(QLatin1Char('\n')).toUtf8());
        const stats::MethodCheck check = stats::MethodCheck::run(fixtureHistory(kDraws), method, stats::Period{first, last});
        QVERIFY(check.wins > 0 && check.wins < check.closedCases);
        QCOMPARE(check.openCases, from.isEmpty() ? 4 : 0);
        QVERIFY(check.overlapping > 0);

        const QString summary = stats->findChild<QLabel *>(QLatin1String(control::methodSummary))->text();
        const QLocale it(QLocale::Italian);
        for (const QString &figure :
             {QStringLiteral("Casi chiusi: %1 (tutti i 4 colpi nell'archivio); in corso: %2").arg(check.closedCases).arg(check.openCases),
              QStringLiteral("Vincite: %1 su %2, %3%").arg(check.wins).arg(check.closedCases).arg(italian(100.0 * check.wins / check.closedCases, 2)),
              QStringLiteral("%1% a caso; vincite attese %2, scarto tipo %3; z %4%5")
                  .arg(italian(100 * check.expected / check.closedCases, 2), italian(check.expected, 1),
                       italian(std::sqrt(check.variance), 1), check.z() >= 0 ? QStringLiteral("+") : QString(),
                       italian(check.z(), 2)),
              QStringLiteral("Attenzione: %1 casi condividono colpi").arg(check.overlapping)})
            QVERIFY2(summary.contains(figure), qPrintable(summary + QStringLiteral("\n lacks: ") + figure));
        if (!from.isEmpty())
            QVERIFY(summary.contains(QStringLiteral("casi dal %1 al %2").arg(first.toString(QStringLiteral("dd/MM/yyyy")),
                                                                           last.toString(QStringLiteral("dd/MM/yyyy")))));

        const auto *colpi = stats->findChild<ColpoChart *>(QLatin1String(control::methodColpoChart));
        QCOMPARE(int(colpi->colpi().size()), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(colpi->colpi()[size_t(i)].wins, check.colpi[size_t(i)].wins);
            QCOMPARE(colpi->colpi()[size_t(i)].expected, check.colpi[size_t(i)].expected);
        }
        const auto *decades = stats->findChild<DecadeChart *>(QLatin1String(control::methodDecadeChart));
        QCOMPARE(int(decades->decades().size()), 1);
        QCOMPARE(decades->decades().front().decade, 2000);
        QCOMPARE(decades->decades().front().z(), check.z());
        // Each chart's context menu copies what it draws.
        const auto copied = [](const QWidget *chart) {
            QGuiApplication::clipboard()->clear();
            chart->actions().constFirst()->trigger();
            return QGuiApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        };
        const QStringList colpoLines = copied(colpi);
        QCOMPARE(colpoLines.size(), 5);
        QCOMPARE(colpoLines.at(4), QStringLiteral("4\t%1\t%2").arg(check.colpi[3].wins).arg(italian(check.colpi[3].expected, 1)));
        QCOMPARE(copied(decades), (QStringList{QStringLiteral("Decennio\tCasi\tVincite\tAttese\tz"),
                                              QStringLiteral("2000\t%1\t%2\t%3\t%4%5")
                                                  .arg(check.closedCases)
                                                  .arg(check.wins)
                                                  .arg(italian(check.expected, 1), check.z() >= 0 ? QStringLiteral("+") : QString(),
                                                       italian(check.z(), 2))}));

        QStringList expected;
        for (const stats::MethodCase &c : check.cases) {
            QStringList numbers, wheels;
            for (int n : c.numbers)
                numbers << QString::number(n);
            for (int w : c.hitWheels)
                wheels << stats::wheelCode(w);
            const bool won = c.status == stats::CaseStatus::Won;
            expected << QStringList{c.date.toString(QStringLiteral("dd/MM/yyyy")), numbers.join(QLatin1Char('-')),
                                    won ? (c.closed ? QStringLiteral("vinto") : QStringLiteral("vinto (in corso, non contato)"))
                                        : c.status == stats::CaseStatus::Lost ? QStringLiteral("perso")
                                                                              : QStringLiteral("in corso: %1 colpi di 4").arg(c.colpiHeld),
                                    won ? QString::number(c.colpo) : QString(),
                                    won ? c.hitDate.toString(QStringLiteral("dd/MM/yyyy")) : QString(), wheels.join(QLatin1Char(' '))}
                            .join(QLatin1Char('|'));
        }
        QStringList shown;
        for (const QString &row : rowTexts(stats->view(StatsWindow::View::Methods), int(check.cases.size()) + 1))
            shown << row.section(QLatin1Char('|'), 0, 5);
        QCOMPARE(shown, expected);

        // Enter on the third case: the draw table shows the case's draw.
        FigureTable *table = stats->view(StatsWindow::View::Methods)->table();
        table->setFocus();
        table->setCurrentIndex(table->shownModel()->index(2, 0));
        QTest::keyClick(table, Qt::Key_Return);
        QVERIFY(shows(check.cases[2].draw));
        QVERIFY(m_errors.isEmpty());
    }

    // A method with an error: the message in Italian with its line and column appears as
    // it is typed, and Verifica puts the cursor where the error stands and shows no figures.
    void methodParseErrors_data()
    {
        QTest::addColumn<int>("line");     // the line replaced (1..6 of the method typed), or removed
        QTest::addColumn<QString>("text"); // empty: the line removed
        QTest::addColumn<int>("errorLine");
        QTest::addColumn<int>("errorColumn");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown key") << 4 << "sorta: estratto" << 4 << 1 << "chiave \"sorta\" sconosciuta";
        QTest::newRow("unknown wheel") << 5 << "ruote: BA, XY" << 5 << 12 << "ruota \"XY\" sconosciuta";
        QTest::newRow("unclosed parenthesis") << 3 << "numeri: diam(BA1" << 3 << 17 << "attesa \",\" o \")\" negli argomenti di diam, trovato la fine della riga";
        QTest::newRow("unknown function") << 3 << "numeri: diametro(BA1)" << 3 << 9 << "funzione \"diametro\" sconosciuta";
        QTest::newRow("colpi out of range") << 6 << "colpi: 91" << 6 << 8 << "colpi: \"91\" non è un numero intero da 1 a 90";
        QTest::newRow("missing key") << 6 << QString() << 6 << 1 << "manca la chiave \"colpi\"";
    }
    void methodParseErrors()
    {
        QFETCH(int, line);
        QFETCH(QString, text);
        QFETCH(int, errorLine);
        QFETCH(int, errorColumn);
        QFETCH(QString, message);
        QVERIFY(start());
        StatsWindow *stats = openStats();
        QVERIFY(stats);
        QStringList lines = kMethod;
        if (text.isEmpty())
            lines.removeAt(line - 1);
        else
            lines[line - 1] = text;
        QVERIFY(typeMethod(stats, lines));
        auto *error = stats->findChild<QLabel *>(QLatin1String(control::methodError));
        const QString place = QStringLiteral("riga %1, colonna %2").arg(errorLine).arg(errorColumn);
        QTRY_VERIFY2(error->isVisible() && error->text().contains(place) && error->text().contains(message.toHtmlEscaped()),
                     qPrintable(error->text()));
        auto *editor = stats->findChild<QPlainTextEdit *>(QLatin1String(control::methodEditor));
        QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
        QTest::mouseClick(stats->findChild<QPushButton *>(QLatin1String(control::methodCheck)), Qt::LeftButton);
        QVERIFY(editor->hasFocus());
        QCOMPARE(editor->textCursor().blockNumber() + 1, errorLine);
        QCOMPARE(editor->textCursor().positionInBlock() + 1, errorColumn);
        QCOMPARE(stats->view(StatsWindow::View::Methods)->table()->shownModel()->rowCount(), 0);
        // Mended, the mark goes as it is typed.
        editor->setPlainText(kMethod.join(QLatin1Char('\n')));
        QTRY_VERIFY(!error->isVisible());
    }

    // A text larger than any method, pasted into the editor, is named and not read: the
    // check gives no cases, and a method pasted over it is read again.
    void oversizedMethodRefused()
    {
        QVERIFY(start());
        StatsWindow *stats = openStats();
        QVERIFY(stats);
        QTest::keyClick(stats, Qt::Key_8, Qt::ControlModifier);
        auto *editor = stats->findChild<QPlainTextEdit *>(QLatin1String(control::methodEditor));
        auto *error = stats->findChild<QLabel *>(QLatin1String(control::methodError));
        QVERIFY(editor && error);
        QString pasted = kMethod.join(QLatin1Char('\n')) + QLatin1Char('\n');
        while (pasted.size() <= (1 << 20))
            pasted += QStringLiteral("# (((((((((( una riga incollata per sbaglio ))))))))))\n");
        QGuiApplication::clipboard()->setText(pasted);
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QTRY_VERIFY2(error->isVisible() && error->text().contains(QLatin1String("supera 1 MiB")), qPrintable(error->text()));
        QTest::mouseClick(stats->findChild<QPushButton *>(QLatin1String(control::methodCheck)), Qt::LeftButton);
        QCOMPARE(stats->view(StatsWindow::View::Methods)->table()->shownModel()->rowCount(), 0);
        editor->setPlainText(kMethod.join(QLatin1Char('\n')));
        QTRY_VERIFY(!error->isVisible());
    }

    // A correction written in the main window is counted by the check shown, checked
    // again: the last case reads Naples' corrected second number.
    void methodCheckedAgainAfterCorrection()
    {
        StatsWindow *stats = openStatsOnCheckedMethod();
        QVERIFY(stats);
        const auto lastCaseNumbers = [&] {
            const QAbstractItemModel *model = stats->view(StatsWindow::View::Methods)->table()->shownModel();
            return model->index(model->rowCount() - 1, 1).data().toString();
        };
        QStringList naples;
        for (int p = 1; p <= 5; ++p)
            naples << test::cellText(6, kDraws - 1, p);
        int corrected = 1;
        while (naples.contains(QString::number(corrected)) || corrected + 1 == 55)
            ++corrected;
        const auto played = [](int fromNaples) {
            return fromNaples < 55 ? QStringLiteral("%1-55").arg(fromNaples) : QStringLiteral("55-%1").arg(fromNaples);
        };
        QCOMPARE(lastCaseNumbers(), played(naples[1].toInt() % 90 + 1));
        click(control::correction);
        type(drawCellIndex(6, 2) + 1, QString::number(corrected));
        click(control::stepBack);
        QVERIFY(m_errors.isEmpty());
        QVERIFY(historyRead(stats));
        QCOMPARE(lastCaseNumbers(), played(corrected + 1));
    }

    // Another program changes the archive while the window is open (an import adds the
    // next draw and writes back a correction of an earlier one): the window reads it
    // again, before it shows the new draw, at the next step, and before Ctrl+G looks up
    // the new day.
    void archiveChangedFromOutside_data()
    {
        QTest::addColumn<QString>("how"); // what the user does once the archive changed
        QTest::newRow("step onto the new draw") << "step";
        QTest::newRow("step back") << "back";
        QTest::newRow("Ctrl+G to the new day") << "date";
    }
    void archiveChangedFromOutside()
    {
        QFETCH(QString, how);
        QVERIFY(start());
        StatsWindow *stats = openStats();
        QVERIFY(stats);
        QVERIFY(historyRead(stats));
        QCOMPARE(int(stats->history().draws.size()), kDraws);

        // The import: the draw after the last one on the ten wheels, and Cagliari's first
        // number of the draw before the last one corrected.
        QStringList import;
        for (int k = 1; k <= 10; ++k) {
            const test::Row row = test::defaultRow(k, kDraws);
            import << QStringLiteral("INSERT INTO %1 (ANNO, CONCORSO, E1, E2, E3, E4, E5, DATA) VALUES (%2, %3, %4, %5, "
                                     "%6, %7, %8, '%9')")
                          .arg(test::tableName(k))
                          .arg(row[0].toInt())
                          .arg(row[1].toInt())
                          .arg(row[2].toInt())
                          .arg(row[3].toInt())
                          .arg(row[4].toInt())
                          .arg(row[5].toInt())
                          .arg(row[6].toInt())
                          .arg(drawDate(kDraws).toString(Qt::ISODate));
        }
        const test::Row corrected = test::defaultRow(2, kDraws - 2);
        int number = 1;
        while (std::find(corrected.begin() + 2, corrected.end(), QVariant(number)) != corrected.end())
            ++number;
        import << QStringLiteral("UPDATE Cagliari SET E1 = %1 WHERE ANNO = %2 AND CONCORSO = %3")
                      .arg(number)
                      .arg(corrected[0].toInt())
                      .arg(corrected[1].toInt());
        QVERIFY(test::execStatements(m_home->archivePath(), import));

        const test::Row next = test::defaultRow(1, kDraws);
        if (how == QLatin1String("step")) {
            click(control::stepForward);
            QCOMPARE(m_window->cell(52)->text(), next[1].toString());
        } else if (how == QLatin1String("back")) {
            click(control::stepBack);
        } else {
            stats->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(stats));
            typeDate(stats, drawDate(kDraws).toString(QStringLiteral("dd/MM/yyyy")));
        }
        QVERIFY(historyRead(stats));
        QCOMPARE(int(stats->history().draws.size()), kDraws + 1);
        QCOMPARE(int(stats->history().draws[size_t(kDraws - 2)].wheels[1].numbers[0]), number);
        if (how != QLatin1String("back")) {
            QCOMPARE(m_window->cell(51)->text(), next[0].toString());
            QCOMPARE(m_window->cell(52)->text(), next[1].toString());
            QVERIFY2(heading(stats).contains(QStringLiteral("n. %1 del %2").arg(next[1].toInt()).arg(next[0].toInt())),
                     qPrintable(heading(stats)));
            QCOMPARE(stats->findChild<QStackedWidget *>()->currentWidget(),
                     stats->findChild<QTabWidget *>(QLatin1String(control::statsTabs)));
        }
        QVERIFY(m_errors.isEmpty());
    }

    // What cannot be checked says why and what to do, and checks nothing: a period that
    // cannot be read, the national wheel on an archive without it, a name to vary.
    void methodRefused_data()
    {
        QTest::addColumn<QString>("numbers"); // the line numeri, empty for the method's own
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("until");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a date") << QString() << "31/02/2001" << QString() << "Dal: \"31/02/2001\" non è una data";
        QTest::newRow("ends before it starts") << QString() << "2002" << "2001"
                                               << "Il periodo finisce prima di cominciare: 01/01/2002 viene dopo 31/12/2001";
        QTest::newRow("no national wheel") << "numeri: RN1" << QString() << QString()
                                           << "L'archivio non ha la ruota nazionale";
        QTest::newRow("a name to vary") << "numeri: BA1 + k" << QString() << QString()
                                        << "--vary k=1..90";
    }
    void methodRefused()
    {
        QFETCH(QString, numbers);
        QFETCH(QString, from);
        QFETCH(QString, until);
        QFETCH(QString, message);
        QVERIFY(start());
        StatsWindow *stats = openStats();
        QVERIFY(stats);
        QStringList lines = kMethod;
        if (!numbers.isEmpty())
            lines[2] = numbers;
        QVERIFY(typeMethod(stats, lines));
        auto *fromField = stats->findChild<QLineEdit *>(QLatin1String(control::methodFrom));
        QTest::mouseClick(fromField, Qt::LeftButton);
        QTest::keyClicks(fromField, from);
        auto *untilField = stats->findChild<QLineEdit *>(QLatin1String(control::methodUntil));
        QTest::mouseClick(untilField, Qt::LeftButton);
        QTest::keyClicks(untilField, until);
        QTest::keyClick(untilField, Qt::Key_Return);
        const QString summary = stats->findChild<QLabel *>(QLatin1String(control::methodSummary))->text();
        QVERIFY2(summary.contains(message.toHtmlEscaped()), qPrintable(summary));
        QCOMPARE(stats->view(StatsWindow::View::Methods)->table()->shownModel()->rowCount(), 0);
    }

    // Apri reads a .qvm file into the editor, Salva writes the text whole (the extension
    // added); a file that is not UTF-8 text is refused, and a save that fails says so and
    // leaves the text unsaved.
    void methodFileOpenAndSave()
    {
        QVERIFY(start());
        StatsWindow *stats = openStats();
        QVERIFY(stats);
        QTest::keyClick(stats, Qt::Key_8, Qt::ControlModifier);
        QTemporaryDir folder;
        const QString original = kMethod.join(QLatin1Char('\n')) + QLatin1Char('\n');
        const auto write = [&](const QString &name, const QByteArray &bytes) {
            QFile file(folder.filePath(name));
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        };
        QVERIFY(write(QStringLiteral("prova.qvm"), original.toUtf8()));
        QVERIFY(write(QStringLiteral("latino.qvm"), QByteArray("metodo: citt\xe0\n")));
        QString answer;
        ProjectDialog::setAnswerForTests([&](QFileDialog &) { return std::optional<QString>(answer); });
        const auto press = [&](const char *key, const QString &path) {
            answer = path;
            QTest::mouseClick(stats->findChild<QPushButton *>(QLatin1String(key)), Qt::LeftButton);
        };
        auto *editor = stats->findChild<QPlainTextEdit *>(QLatin1String(control::methodEditor));
        auto *fileName = stats->findChild<QLabel *>(QLatin1String(control::methodFile));
        press(control::methodOpen, folder.filePath(QStringLiteral("prova.qvm")));
        QCOMPARE(editor->toPlainText(), original);
        QCOMPARE(fileName->text(), QStringLiteral("prova.qvm"));

        press(control::methodOpen, folder.filePath(QStringLiteral("latino.qvm")));
        QCOMPARE(m_errors.size(), 1);
        QVERIFY(m_errors.first().contains(QLatin1String("UTF-8")));
        QCOMPARE(editor->toPlainText(), original);

        QTest::mouseClick(editor->viewport(), Qt::LeftButton);
        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("mese: 1"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(fileName->text(), QStringLiteral("prova.qvm — modificato"));
        press(control::methodSave, folder.filePath(QStringLiteral("senza-cartella/nuovo.qvm")));
        QCOMPARE(m_errors.size(), 2);
        QVERIFY(fileName->text().endsWith(QLatin1String("modificato")));
        press(control::methodSave, folder.filePath(QStringLiteral("nuovo")));
        QCOMPARE(m_errors.size(), 2);
        QFile saved(folder.filePath(QStringLiteral("nuovo.qvm")));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(saved.readAll()), original + QStringLiteral("mese: 1\n"));
        QCOMPARE(fileName->text(), QStringLiteral("nuovo.qvm"));

        // Apri over text not saved asks first: Annulla keeps the text, Non salvare opens.
        QTest::keyClicks(editor, QStringLiteral("# da non perdere"));
        const QString unsaved = editor->toPlainText();
        for (const QString &choice : {QStringLiteral("&Annulla"), QStringLiteral("&Non salvare")}) {
            bool asked = false;
            QTimer::singleShot(0, this, [&] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                QVERIFY(box);
                asked = true;
                for (QAbstractButton *button : box->buttons()) {
                    if (button->text() == choice)
                        button->click();
                }
            });
            press(control::methodOpen, folder.filePath(QStringLiteral("prova.qvm")));
            QVERIFY(asked);
            QCOMPARE(editor->toPlainText(), choice == QLatin1String("&Annulla") ? unsaved : original);
        }
        ProjectDialog::setAnswerForTests({});
    }

    // Ctrl+S through the real dialog, as a person does it: a name typed without its
    // extension and Enter; the CSV written holds the view's table (here the method's cases).
    void saveViewThroughDialog()
    {
        StatsWindow *stats = openStatsOnCheckedMethod();
        QVERIFY(stats);
        const int cases = stats->view(StatsWindow::View::Methods)->table()->shownModel()->rowCount();
        QVERIFY(cases > 0);
        QTemporaryDir folder;
        bool typed = false;
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->objectName(), QLatin1String(control::viewSaveDialog));
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            auto *nameBox = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(nameBox);
            QTRY_COMPARE(QApplication::focusWidget(), nameBox);
            QTest::keyClick(nameBox, Qt::Key_A, Qt::ControlModifier);
            for (const QChar c : folder.filePath(QStringLiteral("casi"))) {
                QWidget *target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget();
                QTest::keyClick(target, c.toLatin1());
            }
            typed = true;
            QWidget *target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget();
            QTest::keyClick(target, Qt::Key_Return);
        });
        QTest::keyClick(stats, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(typed);
        QCOMPARE(m_errors, QStringList());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        QFile csv(folder.filePath(QStringLiteral("casi.csv")));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), cases + 1);
        QCOMPARE(lines.first(), QStringLiteral("Estrazione,Numeri,Esito,Colpo,Data vincita,Ruote,Prob. a caso"));
        const QAbstractItemModel *model = stats->view(StatsWindow::View::Methods)->table()->shownModel();
        QVERIFY(lines.at(1).startsWith(QStringLiteral("%1,%2,%3,").arg(model->index(0, 0).data().toString(),
                                                                       model->index(0, 1).data().toString(),
                                                                       model->index(0, 2).data().toString())));
    }

    // The window follows the application's font: a larger font makes a larger heading,
    // taller rows and larger charts; and it shrinks to a small screen's size.
    void followsFontAndResizes()
    {
        QVERIFY(start());
        StatsWindow *stats = openStats();
        QVERIFY(stats);
        QTest::keyClick(stats, Qt::Key_8, Qt::ControlModifier);
        auto *headingLabel = stats->findChild<QLabel *>(QLatin1String(control::statsHeading));
        const auto *chart = stats->findChild<ColpoChart *>(QLatin1String(control::methodColpoChart));
        const auto *editor = stats->findChild<QPlainTextEdit *>(QLatin1String(control::methodEditor));
        for (const StatsWindow::View view : StatsWindow::views()) {
            stats->showView(view);
            stats->resize(640, 480);
            QTRY_COMPARE(stats->size(), QSize(640, 480));
            stats->resize(1200, 900);
            QTRY_COMPARE(stats->size(), QSize(1200, 900));
        }
        const QFont original = QApplication::font();
        const auto sizes = [&] {
            return std::tuple(QFontInfo(headingLabel->font()).pixelSize(), stats->view(StatsWindow::View::Methods)->table()->verticalHeader()->defaultSectionSize(),
                              chart->sizeHint().height(), QFontInfo(editor->font()).pixelSize());
        };
        const auto [heading0, row0, chart0, editor0] = sizes();
        QVERIFY(heading0 > QFontInfo(original).pixelSize());
        QFont larger = original;
        larger.setPointSizeF(original.pointSizeF() * 2);
        QApplication::setFont(larger);
        QTRY_COMPARE(editor->font().pointSizeF(), larger.pointSizeF());
        const auto [heading1, row1, chart1, editor1] = sizes();
        QApplication::setFont(original);
        QTRY_COMPARE(editor->font().pointSizeF(), original.pointSizeF());
        QVERIFY2(heading1 > heading0 * 3 / 2, qPrintable(QStringLiteral("%1 -> %2").arg(heading0).arg(heading1)));
        QVERIFY2(row1 > row0 * 3 / 2, qPrintable(QStringLiteral("%1 -> %2").arg(row0).arg(row1)));
        QVERIFY2(chart1 > chart0 * 3 / 2, qPrintable(QStringLiteral("%1 -> %2").arg(chart0).arg(chart1)));
        QVERIFY2(editor1 > editor0 * 3 / 2, qPrintable(QStringLiteral("%1 -> %2").arg(editor0).arg(editor1)));
        QCOMPARE(sizes(), std::tuple(heading0, row0, chart0, editor0));

    }

    // Formazioni: the decine by delay as the library counts them on the state shown; the
    // user's lunghette, a bad one named, kept for the next window; the most delayed group of
    // K for ambo one click away.
    void formationsView()
    {
        QVERIFY(start());
        StatsWindow *stats = openStats();
        QVERIFY(stats);
        typeDate(stats, drawDate(150).toString(Qt::ISODate));
        QTest::keyClick(stats, Qt::Key_9, Qt::ControlModifier);
        StatsView *view = stats->view(StatsWindow::View::Formations);
        auto *choice = view->findChild<QComboBox *>(QLatin1String(control::formationClass));
        QVERIFY(choice);
        choice->setCurrentIndex(choice->findText(QStringLiteral("Decine")));
        const stats::IndexedHistory indexed(fixtureHistory(kDraws));
        const stats::FormationIndex index(indexed);
        const QStringList rows = rowTexts(view, 12);
        QCOMPARE(rows.size(), 12);
        int previous = std::numeric_limits<int>::max();
        for (const QString &row : rows) {
            const QStringList cells = row.split(QLatin1Char('|'));
            int wheel = 0;
            while (wheel <= stats::kTutte && statsWheelName(wheel) != cells[0])
                ++wheel;
            QVERIFY2(wheel <= stats::kTutte, qPrintable(row));
            QCOMPARE(cells[1], QStringLiteral("Decine"));
            const auto &groups = stats::formationClasses()[0].groups;
            const auto group = std::find_if(groups.begin(), groups.end(), [&](const auto &g) { return g.name == cells[2]; });
            QVERIFY(group != groups.end());
            const stats::FormationFigures f =
                index.figures(0, int(group - groups.begin()), 2, wheel, stats::DrawRange{0, 150});
            QCOMPARE(cells.mid(4, 3), (QStringList{QString::number(f.delay), QString::number(f.maxDelay),
                                                   QString::number(f.frequency)}));
            QVERIFY(f.delay <= previous);
            previous = f.delay;
            QVERIFY2(cells[10].startsWith(QStringLiteral("1 su ")), qPrintable(row));
        }

        choice->setCurrentIndex(choice->findText(QStringLiteral("Le mie lunghette")));
        auto *groups = view->findChild<QLineEdit *>(QLatin1String(control::formationGroups));
        auto *error = view->findChild<QLabel *>(QLatin1String(control::formationError));
        QVERIFY(groups && error);
        groups->setFocus();
        QTest::keyClicks(groups, QStringLiteral("1-2-3; 40-50"));
        QTest::keyClick(groups, Qt::Key_Return);
        QVERIFY(view->table()->shownModel()->rowCount() > 0);
        QVERIFY(rowTexts(view, 1000).filter(QStringLiteral("|Lunghetta|40-50|")).size() > 0);
        QVERIFY(error->isHidden());
        QTest::keyClicks(groups, QStringLiteral("; 7-7"));
        QTest::keyClick(groups, Qt::Key_Return);
        QVERIFY(!error->isHidden());
        QVERIFY2(error->text().contains(QStringLiteral("«7-7»")), qPrintable(error->text()));

        view->findChild<QPushButton *>(QLatin1String(control::formationMostDelayed))->click();
        QVERIFY(rowTexts(view, 1).value(0).contains(QStringLiteral("|Più in ritardo di 4|")));
        stats->close();
        StatsWindow again([](const HistoryProgress &) { return StatsHistory(); });
        QCOMPARE(again.findChild<QLineEdit *>(QLatin1String(control::formationGroups))->text(),
                 QStringLiteral("1-2-3; 40-50; 7-7"));
        QCOMPARE(again.findChild<QComboBox *>(QLatin1String(control::formationClass))->currentText(),
                 QStringLiteral("Il gruppo più in ritardo di K numeri"));
    }

    // The tab and the options come back in the next window.
    void settingsKept()
    {
        QVERIFY(start());
        StatsWindow *stats = openStats();
        QVERIFY(stats);
        QTest::keyClick(stats, Qt::Key_3, Qt::ControlModifier);
        QTest::keyClick(stats, Qt::Key_B, Qt::ControlModifier);
        stats->close();
        StatsWindow again([](const HistoryProgress &) { return StatsHistory(); });
        QCOMPARE(again.currentView(), StatsWindow::View::Frequencies);
        QVERIFY(again.findChild<QCheckBox *>(QLatin1String(control::statsBefore))->isChecked());
    }
};

int main(int argc, char **argv)
{
    // Without an X display the test starts on the offscreen platform and every case
    // skips, where the X platform would abort the program.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestStatsWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_stats_window.moc"
