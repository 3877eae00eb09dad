// The calculation grid worked through its own controls: numbers typed into the headers
// and confirmed with Enter, the key filter, a pasted bad text, the double click that
// clears a line, the mode buttons, and the presence scale with its six labels.

#include "app/ControlNames.h"
#include "app/ClickLabel.h"
#include "app/WidgetColours.h"
#include "app/ErrorBox.h"
#include "app/MainWindow.h"
#include "support/Controls.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <map>

using namespace quintavio;

namespace {

// The scale labels top to bottom ("1 Presenze" .. "> Presenze") and their colours.
constexpr std::array<ColorWord, 6> kScale{13618624, 8769465, 14326906, 3725523, 6986751, 13208513};
constexpr ColorWord kMany = kScale[5];

QStringList gridTexts(const MainWindow &window)
{
    QStringList texts;
    for (int n = 1; n <= 100; ++n)
        texts << window.gridCell(n)->text();
    return texts;
}

QList<ColorWord> gridColours(const MainWindow &window)
{
    QList<ColorWord> colours;
    for (int n = 1; n <= 100; ++n)
        colours << background(window.gridCell(n));
    return colours;
}

QStringList headerTexts(const MainWindow &window)
{
    QStringList texts;
    for (int h = 1; h <= 20; ++h)
        texts << window.header(h)->text();
    return texts;
}

// Puts the focus into header h, empties it with backspace and types `digits`.
void type(MainWindow &window, int h, const QString &digits)
{
    QLineEdit *header = window.header(h);
    header->setFocus();
    QCOMPARE(QApplication::focusWidget(), header);
    header->end(false);
    QTest::keyClick(header, Qt::Key_Backspace);
    QTest::keyClick(header, Qt::Key_Backspace);
    QTest::keyClicks(header, digits);
    QCOMPARE(header->text(), digits);
}

void enter(MainWindow &window, int h)
{
    QCOMPARE(QApplication::focusWidget(), window.header(h));
    QTest::keyClick(window.header(h), Qt::Key_Return);
}

void click(MainWindow &window, const char *name)
{
    REQUIRE_CONTROL(widget, QWidget, window, QLatin1String(name));
    QTest::mouseClick(widget, Qt::LeftButton);
}

// A grid with one value of each presence count, typed in sum mode: the column headers
// 1 2 2 3 3 3 4 4 4 4 and row header 1 at 10 give row 1 the values 11 (once), 12
// (twice), 13 (three times) and 14 (four times); the column headers 5 5 5 5 5 6 6 6 6 6
// and row header 2 at 10 give row 2 five 15s and five 16s; the other eighty cells hold 0.
void typeScaleGrid(MainWindow &window)
{
    const int first[] = {1, 2, 2, 3, 3, 3, 4, 4, 4, 4};
    for (int c = 1; c <= 10; ++c)
        type(window, 10 + c, QString::number(first[c - 1]));
    type(window, 1, QStringLiteral("10"));
    enter(window, 1);
    for (int c = 1; c <= 10; ++c)
        type(window, 10 + c, QString::number(c <= 5 ? 5 : 6));
    type(window, 2, QStringLiteral("10"));
    enter(window, 2);
}

// The value of each cell of that grid and the scale label (0 .. 5) that colours it.
const std::map<QString, int> kScaleSlotOf{{"11", 0}, {"12", 1}, {"13", 2}, {"14", 3},
                                          {"15", 4}, {"16", 4}, {"0", 5}};

QStringList scaleGridTexts()
{
    QStringList texts = QStringLiteral("11 12 12 13 13 13 14 14 14 14 15 15 15 15 15 16 16 16 16 16")
                            .split(QLatin1Char(' '));
    while (texts.size() < 100)
        texts << QStringLiteral("0");
    return texts;
}

} // namespace

class TestCalcGrid : public QObject
{
    Q_OBJECT

private:
    QStringList m_errors;
    std::unique_ptr<MainWindow> m_window;

    // The grid cells of the start state: empty, in the window's own colour.
    void verifyUntouched()
    {
        QCOMPARE(gridTexts(*m_window), QStringList(100, QString()));
        QCOMPARE(gridColours(*m_window), QList<ColorWord>(100, colour::window));
    }

private Q_SLOTS:
    // A fresh window for every test, shown and active on the page "Calcoli Matematici"
    // with the splash taken away, so that the headers take the keyboard focus.
    void init()
    {
        m_errors.clear();
        setErrorBoxHook([this](const QString &text) { m_errors << text; });
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        click(*m_window, control::splashPicture);
        REQUIRE_CONTROL(pages, QTabWidget, *m_window, QLatin1String(control::pages));
        pages->setCurrentIndex(1);
        QCOMPARE(pages->tabText(pages->currentIndex()), QStringLiteral("Calcoli Matematici"));
    }

    void cleanup()
    {
        m_window.reset();
        setErrorBoxHook({});
    }

    // From the start state, 7 and Enter in row header 1 fill row 1, the presence
    // colouring turns every other cell into "0" and paints all hundred with the colour
    // of "> Presenze", and the focus goes on to row header 2.
    void firstConfirmation_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("value");
        QTest::newRow("in Somma") << control::sumMode << "7";
        QTest::newRow("in Differenza") << control::differenceMode << "83";
    }

    void firstConfirmation()
    {
        QFETCH(QString, mode);
        QFETCH(QString, value);
        click(*m_window, mode.toLatin1().constData());
        type(*m_window, 1, QStringLiteral("7"));
        enter(*m_window, 1);
        QStringList expected(10, value);
        expected += QStringList(90, QStringLiteral("0"));
        QCOMPARE(gridTexts(*m_window), expected);
        QCOMPARE(gridColours(*m_window), QList<ColorWord>(100, kMany));
        QCOMPARE(QApplication::focusWidget(), m_window->header(2));
        QCOMPARE(m_window->header(1)->text(), QStringLiteral("7"));
        QCOMPARE(m_errors, QStringList());
    }

    // The focus walks from the last row header to the first column header and from the
    // last column header back to the first row header; the confirmed line is filled.
    void focusAfterTheLastHeader_data()
    {
        QTest::addColumn<int>("header");
        QTest::addColumn<int>("next");
        QTest::addColumn<QList<int>>("line");
        QTest::newRow("row header 10") << 10 << 11 << QList<int>{91, 92, 93, 94, 95, 96, 97, 98, 99, 100};
        QTest::newRow("column header 10") << 20 << 1 << QList<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    }

    void focusAfterTheLastHeader()
    {
        QFETCH(int, header);
        QFETCH(int, next);
        QFETCH(QList<int>, line);
        type(*m_window, header, QStringLiteral("5"));
        enter(*m_window, header);
        QCOMPARE(QApplication::focusWidget(), m_window->header(next));
        for (int n = 1; n <= 100; ++n)
            QCOMPARE(m_window->gridCell(n)->text(), line.contains(n) ? QStringLiteral("5") : QStringLiteral("0"));
    }

    // A header reached by Enter, by Tab, by a mode button or by the mouse has its text
    // selected, so two digits typed replace its "0": twenty numbers typed one after the
    // other, each followed by Enter, walk through all twenty headers, and Tab and a click
    // do the same.
    void twentyNumbersTypedWalkTheHeaders()
    {
        click(*m_window, control::sumMode);
        const QList<int> walk{11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        for (int i = 0; i < walk.size(); ++i) {
            QCOMPARE(QApplication::focusWidget(), m_window->header(walk[i]));
            QTest::keyClicks(QApplication::focusWidget(), QString::number(41 + i));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        for (int i = 0; i < walk.size(); ++i)
            QCOMPARE(m_window->header(walk[i])->text(), QString::number(41 + i));
        QCOMPARE(QApplication::focusWidget(), m_window->header(11));

        for (int h : {12, 13}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), m_window->header(h));
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("88"));
            QCOMPARE(m_window->header(h)->text(), QStringLiteral("88"));
        }
        QLineEdit *clicked = m_window->header(5);
        clicked->setText(QStringLiteral("0"));
        QTest::mouseClick(clicked, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), clicked);
        QTest::keyClicks(clicked, QStringLiteral("31"));
        QCOMPARE(clicked->text(), QStringLiteral("31"));
        QCOMPARE(m_errors, QStringList());
    }

    // Enter in an emptied header changes nothing, and the focus stays.
    void enterInAnEmptyHeader()
    {
        type(*m_window, 3, QString());
        enter(*m_window, 3);
        verifyUntouched();
        QCOMPARE(QApplication::focusWidget(), m_window->header(3));
        QCOMPARE(m_window->header(3)->text(), QString());
        QCOMPARE(m_errors, QStringList());
    }

    // Only digits and backspace reach a header, and it holds at most two characters.
    // The header starts with "0" and the cursor after it; "\b" is a backspace.
    void keyFilter_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::newRow("letters") << "\bab" << "";
        QTest::newRow("blank") << "\b " << "";
        QTest::newRow("minus") << "\b-" << "";
        QTest::newRow("digits among refused keys") << "\b4-a 5" << "45";
        QTest::newRow("third digit") << "\b423" << "42";
        QTest::newRow("after the start text") << "98" << "09";
        QTest::newRow("backspace after two digits") << "\b42\b" << "4";
        QTest::newRow("backspace then a new digit") << "\b42\b\b7" << "7";
    }

    void keyFilter()
    {
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QLineEdit *header = m_window->header(5);
        header->setFocus();
        header->end(false);
        QTest::keyClicks(header, keys);
        QCOMPARE(header->text(), text);
        // Typing without Enter changes no cell.
        verifyUntouched();
        QCOMPARE(m_errors, QStringList());
    }

    // A text that typing cannot produce reaches a header by pasting: the confirmation
    // stops at the first bad text met (each partner before the own header) with the
    // error box, writes no cell, colours nothing and keeps the focus. With the partner
    // bad at column 3, the cells of columns 1 and 2 could already have been worked out.
    void pastedBadText_data()
    {
        QTest::addColumn<int>("badHeader");
        QTest::addColumn<QString>("own");
        QTest::addColumn<QString>("message");
        QTest::newRow("own header") << 1 << "a" << "'a' is not a valid integer value.";
        QTest::newRow("partner header") << 13 << "5" << "'x' is not a valid integer value.";
    }

    void pastedBadText()
    {
        QFETCH(int, badHeader);
        QFETCH(QString, own);
        QFETCH(QString, message);
        if (badHeader != 1)
            m_window->header(badHeader)->setText(QStringLiteral("x"));
        m_window->header(1)->setText(own);
        const QStringList headers = headerTexts(*m_window);
        m_window->header(1)->setFocus();
        enter(*m_window, 1);
        QCOMPARE(m_errors, QStringList{message});
        verifyUntouched();
        QCOMPARE(QApplication::focusWidget(), m_window->header(1));
        QCOMPARE(headerTexts(*m_window), headers);
    }

    // A double click on column header 4 writes "0" into its ten cells without a colouring:
    // 13 and 15 there give way to "0" in the colours of "3 Presenze" and "5 Presenze".
    void doubleClickClearsAColumn()
    {
        typeScaleGrid(*m_window);
        QStringList texts = gridTexts(*m_window);
        const QList<ColorWord> colours = gridColours(*m_window);
        QCOMPARE(colours[3], kScale[2]);
        QCOMPARE(colours[13], kScale[4]);
        const QString headerText = m_window->header(14)->text();
        QTest::mouseDClick(m_window->header(14), Qt::LeftButton);
        for (int r = 0; r < 10; ++r)
            texts[10 * r + 3] = QStringLiteral("0");
        QCOMPARE(gridTexts(*m_window), texts);
        QCOMPARE(gridColours(*m_window), colours);
        QCOMPARE(m_window->header(14)->text(), headerText);
    }

    // Each mode button changes no cell and puts the focus on column header 1; the new
    // mode applies from the next confirmation.
    void modeButtons()
    {
        typeScaleGrid(*m_window);
        const QStringList texts = gridTexts(*m_window);
        const QList<ColorWord> colours = gridColours(*m_window);
        for (const char *button : {control::differenceMode, control::sumMode, control::differenceMode}) {
            m_window->header(7)->setFocus();
            click(*m_window, button);
            REQUIRE_CONTROL(mode, QRadioButton, *m_window, QLatin1String(button));
            QVERIFY(mode->isChecked());
            QCOMPARE(QApplication::focusWidget(), m_window->header(11));
            QCOMPARE(gridTexts(*m_window), texts);
            QCOMPARE(gridColours(*m_window), colours);
        }
        // Difference mode now: each column header, 5 or 6, less row header 2 (10), plus 90.
        m_window->header(2)->setFocus();
        enter(*m_window, 2);
        QCOMPARE(gridTexts(*m_window).mid(10, 10), QString("85 85 85 85 85 86 86 86 86 86").split(QLatin1Char(' ')));
    }

    // Every cell takes the colour of the scale label for its presence count: once, twice,
    // three, four, five times, and "> Presenze" for the eighty zeros.
    void presenceCounts()
    {
        typeScaleGrid(*m_window);
        const QStringList texts = gridTexts(*m_window);
        QCOMPARE(texts, scaleGridTexts());
        const QList<ColorWord> colours = gridColours(*m_window);
        for (int n = 1; n <= 100; ++n)
            QCOMPARE(colours[n - 1], kScale[size_t(kScaleSlotOf.at(texts[n - 1]))]);
    }

    // A click on a scale label switches it to black and paints its cells black at once;
    // a second click gives back its colour to the label and its cells. Texts stay.
    void scaleLabelOffAndOn_data()
    {
        QTest::addColumn<int>("slot");
        const char *captions[] = {"1 Presenze", "2 Presenze", "3 Presenze", "4 Presenze", "5 Presenze", "> Presenze"};
        for (int slot = 0; slot < 6; ++slot)
            QTest::newRow(captions[slot]) << slot;
    }

    void scaleLabelOffAndOn()
    {
        QFETCH(int, slot);
        typeScaleGrid(*m_window);
        const QStringList texts = gridTexts(*m_window);
        const QList<ColorWord> colours = gridColours(*m_window);
        ClickLabel *label = m_window->scaleLabel(slot + 1);
        QList<ColorWord> blacked = colours;
        for (int n = 1; n <= 100; ++n) {
            if (kScaleSlotOf.at(texts[n - 1]) == slot)
                blacked[n - 1] = 0;
        }
        QVERIFY(blacked != colours);
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(background(label), ColorWord(0));
        QCOMPARE(gridColours(*m_window), blacked);
        QCOMPARE(gridTexts(*m_window), texts);
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(background(label), kScale[size_t(slot)]);
        QCOMPARE(gridColours(*m_window), colours);
        QCOMPARE(gridTexts(*m_window), texts);
    }
};

QTEST_MAIN(TestCalcGrid)
#include "tst_calc_grid.moc"
