// The main window as drawn: every control's kind, place, size, text, colours, font and
// hint; the splash panel; stay on top; start-up and its failures.

#include "app/ControlNames.h"
#include "app/WidgetColours.h"
#include "app/DrawCell.h"
#include "app/ErrorBox.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "common/Wheels.h"
#include "support/ArchiveFixture.h"
#include "support/Controls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

using namespace quintavio;

namespace {

constexpr int kNone = -1;

struct Expect
{
    QString name;
    QString kind; // a Qt class the control must inherit
    QRect place;  // relative to its parent
    QString text;
    qint64 color = kNone; // background colour word
    int fontPixels = kNone;
    bool bold = false;
    QString hint;
    bool visible = true;
};

QString textOf(QWidget *w)
{
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text();
    if (auto *g = qobject_cast<QGroupBox *>(w))
        return g->title();
    if (auto *t = qobject_cast<QTextEdit *>(w))
        return t->toPlainText();
    return {};
}

// The expected controls, written from the window's description.
QList<Expect> expectedControls()
{
    const QString sans = QStringLiteral("MS Sans Serif");
    QList<Expect> rows{
        {control::yearCaption, "QLabel", {40, 8, 64, 20}, "Anno ->", kNone, 16, true, {}},
        {control::drawCaption, "QLabel", {176, 8, 98, 20}, "Concorso ->", kNone, 16, true, {}},
        {control::yearAndDrawFrame, "QFrame", {8, 3, 337, 33}, {}, kNone, kNone, false, {}},
        {control::drawTable, "QFrame", {8, 40, 337, 257}, {}, 5220351, kNone, false, {}},
        {control::drawCell(51), "QLineEdit", {104, 8, 49, 24}, {}, 12632256, 13, true, {}},
        {control::drawCell(52), "QLineEdit", {274, 8, 41, 24}, {}, 12632256, 13, true, {}},
        {control::pages, "QTabWidget", {352, 0, 401, 329}, {}, kNone, 13, false, {}},
        {control::stepBack, "QAbstractButton", {120, 304, 73, 25}, "Indietro", kNone, 13, false,
         "porta indietro l'archivio estrazionale"},
        {control::stepForward, "QAbstractButton", {192, 304, 73, 25}, "Avanti", kNone, 13, false,
         "Porta avanti l'archivio estrazionale"},
        {control::lastDraw, "QAbstractButton", {272, 304, 73, 25}, "Ultima", kNone, 13, false, "si porta all'ultima estrazione"},
        {control::stayOnTop, "QCheckBox", {384, 304, 177, 17}, "Quadro sempre Sopra", kNone, 13, false, {}},
        {control::grabber, "QAbstractButton", {560, 304, 121, 18}, "   Grabber     ", kNone, 13, true, "Cattura l'immagine"},
        {control::correction, "QAbstractButton", {8, 304, 89, 25}, "Correggi", kNone, 13, false,
         "Permette di editare e correggere l'estrazione"},
        {control::splash, "QFrame", {0, 0, 758, 332}, {}, kNone, kNone, false, {}},
        {control::splashPicture, "QLabel", {8, 8, 742, 316}, {}, kNone, kNone, false, "Fai un Click"},
        // Page 1
        {control::highlighterGroup, "QGroupBox", {64, 12, 257, 157}, " Evidenziatori in Quadro Estrazionale ", kNone, 13, false, {}},
        {control::searchKeyGroup, "QGroupBox", {8, 184, 361, 89}, " Tasti Ricerche basilasi su Quadro Estrazionale ", kNone, 13,
         false, {}},
        {control::searchKeyFrame(1), "QFrame", {16, 32, 105, 41}, {}, kNone, kNone, false, {}},
        {control::searchKeyFrame(2), "QFrame", {128, 32, 105, 41}, {}, kNone, kNone, false, {}},
        {control::searchKeyFrame(3), "QFrame", {240, 32, 105, 41}, {}, kNone, kNone, false, {}},
        {control::figureKey, "QPushButton", {22, 40, 75, 25}, "Figura", kNone, kNone, false, {}},
        {control::figureLabel, "QLabel", {103, 40, 10, 24}, "1", kNone, 19, false, {}},
        {control::cadenceKey, "QPushButton", {134, 40, 75, 25}, "Cadenza", kNone, kNone, false, {}},
        {control::cadenceLabel, "QLabel", {215, 40, 10, 24}, "0", kNone, 19, false, {}},
        {control::isotopesKey, "QPushButton", {254, 40, 75, 25}, "Isotopie", kNone, kNone, false,
         "Visualizza isotopi in quadro estrazionale"},
        {control::highlighterNote, "QLabel", {96, 22, 153, 97},
         "In queste caselle possono essere inseriti numeri e previsioni frutto di studio ed effettuare la verifica nel "
         "quadro estrazionale",
         kNone, 13, false, {}},
        // Page 2
        {control::verticalBar, "QFrame", {32, 0, 9, 281}, {}, 951258, kNone, false, {}},
        {control::horizontalBar, "QFrame", {0, 26, 289, 9}, {}, 951258, kNone, false, {}},
        {control::scaleGroup, "QGroupBox", {296, 48, 89, 169}, "Scala Presenze", kNone, 11, false, {}},
        {control::sumMode, "QRadioButton", {296, 224, 81, 17}, "in Somma", kNone, kNone, false, {}},
        {control::differenceMode, "QRadioButton", {296, 248, 97, 17}, "in Differenza", kNone, kNone, false, {}},
        {control::recolourKey, "QPushButton", {296, 270, 89, 17}, "Evidenzia", kNone, 13, false, {}, false},
        // Page 3
        {control::saveNotesKey, "QAbstractButton", {320, 16, 65, 49}, "Salva", kNone, 16, false, "Salva il Testo"},
        {control::notes, "QTextEdit", {0, 0, 313, 273}, "Scrivi qui la descrizione del tuo metodo", kNone, kNone, false, {}},
        {control::openNotesKey, "QAbstractButton", {320, 72, 65, 49}, "Apri", kNone, 16, false, "Carica il File salvato"},
    };
    const char *wheels[] = {"BARI", "CAGLIARI", "FIRENZE", "GENOVA", "MILANO",
                            "NAPOLI", "PALERMO", "ROMA", "TORINO", "VENEZIA"};
    for (int k = 1; k <= 10; ++k) {
        rows.append({control::wheelCaption(k), "QLabel", {8, 8 + 24 * (k - 1), 120, 23},
                     QLatin1String(wheels[k - 1]), 8421504, 19, true, {}});
        for (int p = 1; p <= 5; ++p)
            rows.append({control::drawCell(drawCellIndex(k, p) + 1), "QLineEdit",
                         {136 + 40 * (p - 1), 8 + 24 * (k - 1), 33, 24}, {}, 12632256, 13, true, {}});
    }
    // Highlighter boxes: rows of 1, 2, 3, 4 and 10 boxes.
    const struct { int top; qint64 color; int count; } boxRows[] = {
        {24, 33023, 1}, {48, 32768, 2}, {72, 4315373, 3}, {96, 12615935, 4}, {120, 14076201, 10}};
    int box = 0;
    for (const auto &row : boxRows) {
        for (int i = 0; i < row.count; ++i)
            rows.append({control::highlighter(++box), "QLineEdit", {8 + 24 * i, row.top, 23, 23}, {}, row.color, 12,
                         true, {}});
    }
    for (int c = 1; c <= 10; ++c)
        rows.append({control::gridHeader(10 + c), "QLineEdit", {48 + 24 * (c - 1), 0, 20, 24}, "0", kNone,
                     13, false, "Doppio Click azzera Colonna"});
    for (int r = 1; r <= 10; ++r)
        rows.append({control::gridHeader(r), "QLineEdit", {8, 38 + 24 * (r - 1), 20, 24}, "0", kNone, 13,
                     false, "Doppio Click azzera Riga"});
    for (int r = 1; r <= 10; ++r) {
        for (int c = 1; c <= 10; ++c)
            rows.append({control::gridCell(10 * (r - 1) + c), "QLabel",
                         {48 + 24 * (c - 1), 38 + 24 * (r - 1), 20, 20}, {}, 6272757, 13, true, {}});
    }
    const struct { const char *caption; qint64 color; } scale[] = {
        {"1 Presenze", 13618624}, {"2 Presenze", 8769465}, {"3 Presenze", 14326906},
        {"4 Presenze", 3725523},  {"5 Presenze", 6986751}, {"> Presenze", 13208513}};
    for (int i = 0; i < 6; ++i)
        rows.append({control::scaleLabel(i + 1), "QLabel", {10, 24 + 24 * i, 67, 16}, QLatin1String(scale[i].caption),
                     scale[i].color, 13, false, "Click per Togliere Colore"});
    Q_UNUSED(sans);
    return rows;
}

} // namespace

class TestWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_errors.clear();
        setErrorBoxHook([this](const QString &text) { m_errors << text; });
    }
    void cleanup() { setErrorBoxHook({}); }

    void layout_data()
    {
        QTest::addColumn<int>("row");
        const auto rows = expectedControls();
        for (int i = 0; i < rows.size(); ++i)
            QTest::newRow(qPrintable(rows[i].name)) << i;
    }

    void layout()
    {
        QFETCH(int, row);
        const Expect e = expectedControls().at(row);
        MainWindow window;
        window.buildControls();
        auto *w = window.findChild<QWidget *>(e.name);
        QVERIFY2(w, qPrintable(QStringLiteral("no control named ") + e.name));
        QVERIFY2(w->inherits(qPrintable(e.kind)), w->metaObject()->className());
        QCOMPARE(w->geometry(), e.place);
        if (!e.text.isNull())
            QCOMPARE(textOf(w), e.text);
        if (e.color != kNone)
            QCOMPARE(qint64(background(w)), e.color);
        if (e.fontPixels != kNone) {
            QCOMPARE(w->font().pixelSize(), e.fontPixels);
            QCOMPARE(w->font().bold(), e.bold);
        }
        QCOMPARE(w->toolTip(), e.hint);
        QCOMPARE(!w->isHidden(), e.visible); // pages not shown hide their controls, not this
    }

    void windowFrame()
    {
        MainWindow window;
        window.buildControls();
        QCOMPARE(window.objectName(), QLatin1String(control::mainWindow));
        QCOMPARE(window.windowTitle(),
                 QStringLiteral("Quintavio  Utilty   1/2004") + QString(20, QLatin1Char(' ')) + QStringLiteral("ver 1.2")
                     + QString(63, QLatin1Char(' ')) + QStringLiteral("programma utility di pubblico dominio"));
        QCOMPARE(window.size(), QSize(758, 332));
        QCOMPARE(window.minimumSize(), window.maximumSize());
        QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(window.windowFlags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(background(&window), ColorWord(6272757));
        QCOMPARE(window.font().pixelSize(), 11);
        auto *pages = window.findChild<QTabWidget *>(QLatin1String(control::pages));
        QVERIFY(pages);
        QCOMPARE(pages->count(), 3);
        QCOMPARE(pages->tabText(0), QStringLiteral("Ricerche e Verifiche"));
        QCOMPARE(pages->tabText(1), QStringLiteral("Calcoli Matematici"));
        QCOMPARE(pages->tabText(2), QStringLiteral("Annotazioni Metodi"));
        QCOMPARE(pages->currentIndex(), 0);
        // Every draw-table cell starts read-only, takes two characters, and the buttons
        // with a picture carry one.
        for (int n = 1; n <= 52; ++n) {
            QVERIFY(window.cell(n)->isReadOnly());
        }
        for (const char *name : {control::stepBack, control::stepForward, control::lastDraw, control::saveNotesKey, control::openNotesKey, control::grabber, control::correction}) {
            auto *b = window.findChild<QAbstractButton *>(QLatin1String(name));
            QVERIFY2(b, name);
            QVERIFY2(!b->icon().isNull(), name);
            QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
        }
    }

    void stackingAndFocusOrder()
    {
        MainWindow window;
        window.buildControls();
        // Children of the window bottom to top.
        QStringList stacking;
        for (QObject *child : window.children()) {
            if (child->isWidgetType() && !child->objectName().isEmpty())
                stacking << child->objectName();
        }
        QCOMPARE(stacking, QStringList({control::yearCaption, control::drawCaption, control::yearAndDrawFrame, control::drawTable, control::drawCell(51), control::drawCell(52), control::pages,
                                        control::stepBack, control::stepForward, control::lastDraw, control::stayOnTop, control::grabber, control::correction, control::splash}));
        // Tab order: the fifty cells wheel by wheel, then the year and draw number, ...
        QWidget *w = window.cell(1);
        for (int n = 2; n <= 50; ++n) {
            w = w->nextInFocusChain();
            while (!(w->focusPolicy() & Qt::TabFocus))
                w = w->nextInFocusChain();
            QCOMPARE(w->objectName(), control::drawCell(n));
        }
        QStringList after;
        for (int i = 0; i < 3; ++i) {
            do
                w = w->nextInFocusChain();
            while (!(w->focusPolicy() & Qt::TabFocus));
            after << w->objectName();
        }
        QCOMPARE(after, QStringList({control::drawCell(51), control::drawCell(52), control::pages}));
    }

    // The Tab key goes through the fifty cells, the year and draw number, the page
    // control, the controls of the page on view and the bottom row, whichever way the
    // controls were built: by the window itself right after its first paint, or at once
    // before the window is shown. Until then nothing under the splash is there, and the
    // accessors build nothing.
    void tabOrderOfEachPage_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("builtFirst");
        QTest::addColumn<QStringList>("pageControls");
        QStringList search;
        for (int i = 1; i <= 20; ++i)
            search << control::highlighter(i);
        search << control::figureKey << control::cadenceKey << control::isotopesKey;
        QStringList grid{control::sumMode, control::differenceMode};
        for (int h : {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10})
            grid << control::gridHeader(h);
        const QStringList notes{control::saveNotesKey, control::notes, control::openNotesKey};
        QTest::newRow("search, built after the first paint") << 0 << false << search;
        QTest::newRow("search, built before the window is shown") << 0 << true << search;
        QTest::newRow("grid, built after the first paint") << 1 << false << grid;
        QTest::newRow("grid, built before the window is shown") << 1 << true << grid;
        QTest::newRow("notes, built after the first paint") << 2 << false << notes;
        QTest::newRow("notes, built before the window is shown") << 2 << true << notes;
    }

    void tabOrderOfEachPage()
    {
        QFETCH(int, page);
        QFETCH(bool, builtFirst);
        QFETCH(QStringList, pageControls);
        MainWindow window;
        QSignalSpy built(&window, &MainWindow::controlsBuilt);
        QVERIFY(!window.cell(1) && !window.cell(52) && !window.highlighter(1) && !window.header(1)
                && !window.gridCell(1) && !window.scaleLabel(1) && !window.notes());
        QVERIFY(!window.findChild<QWidget *>(QLatin1String(control::pages)));
        QCOMPARE(built.count(), 0);
        if (builtFirst) {
            window.buildControls();
            QCOMPARE(built.count(), 1);
            REQUIRE_CONTROL(pages, QTabWidget, window, QLatin1String(control::pages));
            pages->setCurrentIndex(page);
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(built.count() == 1 || built.wait());
        QVERIFY(window.cell(1) && window.cell(52) && window.highlighter(1) && window.header(1) && window.gridCell(1)
                && window.scaleLabel(1) && window.notes());
        REQUIRE_CONTROL(pages, QTabWidget, window, QLatin1String(control::pages));
        pages->setCurrentIndex(page);

        QStringList expected;
        for (int n = 1; n <= 52; ++n)
            expected << control::drawCell(n);
        expected << control::pages << QStringLiteral("qt_tabwidget_tabbar") << pageControls;
        expected << control::stepBack << control::stepForward << control::lastDraw << control::stayOnTop
                 << control::grabber << control::correction;
        QStringList visited;
        for (QWidget *w = window.nextInFocusChain(); w != &window; w = w->nextInFocusChain()) {
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&window))
                visited << w->objectName();
        }
        QCOMPARE(visited, expected);
    }

    // The window opens on the splash panel alone and builds what the splash covers right
    // after its first paint, by itself: shown beneath the splash, filled with the most
    // recent draw, the keyboard on the first cell as on any window's activation. A click
    // on the picture takes the splash away.
    void splashHidesEverythingUntilClicked()
    {
        test::TempHome home;
        QVERIFY(test::makeArchive(home.archivePath(), test::defaultTables(3)));
        const int status = startQuintavio([](MainWindow &window) {
            REQUIRE_CONTROL(panel, QWidget, window, QLatin1String(control::splash));
            REQUIRE_CONTROL(image, QWidget, window, QLatin1String(control::splashPicture));
            QVERIFY(window.isVisible());
            QVERIFY(panel->isVisible());
            QCOMPARE(panel->geometry(), window.rect());
            QVERIFY(QTest::qWaitForWindowActive(&window));
            QTRY_VERIFY(window.findChild<QWidget *>(QLatin1String(control::drawTable)));
            QCOMPARE(window.children().last(), panel); // above every other control
            REQUIRE_CONTROL(table, QWidget, window, QLatin1String(control::drawTable));
            REQUIRE_CONTROL(pages, QWidget, window, QLatin1String(control::pages));
            REQUIRE_CONTROL(back, QWidget, window, QLatin1String(control::stepBack));
            for (QWidget *w : {table, pages, back, static_cast<QWidget *>(window.cell(51))})
                QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
            // Already filled with the most recent draw beneath the splash, the year whole.
            QCOMPARE(window.cell(1)->text(), test::defaultRow(1, 2)[2].toString());
            QCOMPARE(window.cell(50)->text(), test::defaultRow(10, 2)[6].toString());
            QCOMPARE(window.cell(51)->text(), QStringLiteral("2000"));
            QCOMPARE(window.cell(52)->text(), QStringLiteral("3"));
            QCOMPARE(QApplication::focusWidget(), window.cell(1));
            QTest::mouseClick(image, Qt::LeftButton);
            QVERIFY(!panel->isVisible());
            QVERIFY(window.cell(1)->isVisible());
        });
        QCOMPARE(status, 0);
        QVERIFY(m_errors.isEmpty());
    }

    void stayOnTopKeepsPlaceSizeAndContents()
    {
        test::TempHome home;
        QVERIFY(test::makeArchive(home.archivePath(), test::defaultTables(3)));
        bool checked = false;
        const int status = startQuintavio([&checked](MainWindow &window) {
            QVERIFY(test::waitForControl(window, QLatin1String(control::stayOnTop)));
            REQUIRE_CONTROL(box, QAbstractButton, window, QLatin1String(control::stayOnTop));
            QVERIFY(!box->isChecked());
            QVERIFY(!(window.windowFlags() & Qt::WindowStaysOnTopHint));
            const QRect place = window.geometry();
            const QString text = window.cell(7)->text();
            for (int i = 0; i < 3; ++i) {
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 8));
                QVERIFY(box->isChecked());
                QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
                QVERIFY(window.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
                QVERIFY(window.isVisible());
                QCOMPARE(window.geometry(), place);
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 8));
                QVERIFY(!(window.windowFlags() & Qt::WindowStaysOnTopHint));
                QVERIFY(!(window.windowHandle()->flags() & Qt::WindowStaysOnTopHint));
                QVERIFY(window.isVisible());
                QCOMPARE(window.geometry(), place);
                QCOMPARE(window.cell(7)->text(), text);
            }
            checked = true;
        });
        // Start-up must have run the checks to their end.
        QCOMPARE(status, 0);
        QVERIFY(checked);
    }

    void startupFailures_data()
    {
        QTest::addColumn<QString>("breakage");
        QTest::addColumn<QString>("message");
        QTest::newRow("no archive") << "none"
                                    << "The archive \"zentovar\" was not found: no ODBC data source named zentovar is "
                                       "defined, and the file %1 does not exist. To make one, run "
                                       "\"quintavio-archive update\" (the official history, downloaded), "
                                       "\"quintavio-archive import FILE\" (a history file you have) or "
                                       "\"quintavio-archive demo\" (random draws, to try the program).";
        QTest::newRow("missing table") << "drop" << "Query4 (select * from genova): no such table: genova.";
        QTest::newRow("table without E3") << "column" << "Query2 (select * from Cagliari): field 'E3' not found.";
    }

    void startupFailures()
    {
        QFETCH(QString, breakage);
        QFETCH(QString, message);
        test::TempHome home;
        auto tables = test::defaultTables(2);
        if (breakage == QLatin1String("column"))
            tables[1].createSql = QStringLiteral("CREATE TABLE %1 (ANNO INTEGER, CONCORSO INTEGER, E1 INTEGER, E2 INTEGER, "
                                                 "E4 INTEGER, E5 INTEGER, E6 INTEGER)");
        if (breakage == QLatin1String("drop"))
            tables.resize(3);
        if (breakage != QLatin1String("none")) {
            QString error;
            // Wheel 2 lacks E3: rows are written without it.
            if (breakage == QLatin1String("column"))
                tables[1].rows.clear();
            QVERIFY2(test::makeArchive(home.archivePath(), tables, &error), qPrintable(error));
        }
        bool ran = false;
        const int status = startQuintavio([&ran](MainWindow &) { ran = true; });
        QCOMPARE(status, 1);
        QVERIFY(!ran);
        if (message.contains(QLatin1String("%1")))
            message = message.arg(home.archivePath());
        QCOMPARE(m_errors, QStringList{message});
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(!w->isVisible());
    }

    void errorBoxFullStop_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "abc" << "abc.";
        QTest::newRow("full stop") << "abc." << "abc.";
        QTest::newRow("apostrophe") << "'' is not a valid integer value" << "'' is not a valid integer value.";
        QTest::newRow("closing quote") << "file \"x\"" << "file \"x\""; // '"' comes before '.'
        QTest::newRow("digit") << "code 7" << "code 7.";
        QTest::newRow("empty") << "" << "";
    }

    void errorBoxFullStop()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(errorBoxText(message), shown);
    }

private:
    QStringList m_errors;
};

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
