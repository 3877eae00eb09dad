// The three search keys of the draw table clicked in the running window: "Figura",
// "Cadenza" and "Isotopie" on draws written for each case, a cell that cannot be read,
// and what a move through the archive does to a search colour.

#include "app/ControlNames.h"
#include "app/WidgetColours.h"
#include "app/DrawCell.h"
#include "app/ErrorBox.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "common/Wheels.h"
#include "support/ArchiveFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <array>
#include <map>

using namespace quintavio;

namespace {

constexpr ColorWord kLime = 65280;
constexpr ColorWord kBlue = 16711680;
constexpr ColorWord kWhite = 16777215;

// The fifty numbers of one draw in wheel order (cell n is index n - 1); a null value is
// a field without a number.
using Draw = std::array<QVariant, drawCellCount>;

// Cell n shows 40 + n (41 .. 90), except that Bari shows 1 at E2 and 9 at E3, so that
// one-digit texts take part: figure 1 is then in cells 2 6 15 24 33 42, figure 9 in
// 3 5 14 23 32 41 50, cadence 1 in 1 2 11 21 31 41 and cadence 0 in 10 20 30 40 50.
Draw baseDraw()
{
    Draw draw;
    for (int n = 1; n <= drawCellCount; ++n)
        draw[size_t(n - 1)] = 40 + n;
    draw[1] = 1;
    draw[2] = 9;
    return draw;
}

// Ten wheel tables holding `draws` in order; the last one is the draw shown at start.
std::vector<test::TableContent> tablesOf(const std::vector<Draw> &draws)
{
    std::vector<test::TableContent> tables(10);
    for (size_t d = 0; d < draws.size(); ++d) {
        for (int k = 1; k <= 10; ++k) {
            test::Row row{2004, int(d) + 1};
            for (int p = 1; p <= 5; ++p)
                row.push_back(draws[d][size_t(drawCellIndex(k, p))]);
            tables[size_t(k - 1)].rows.push_back(row);
        }
    }
    return tables;
}

// Cells by colour, silver left out: "65535: 2 6 15; 255: 1". Two windows with the same
// description have the same fifty colours.
using Paint = std::map<ColorWord, QList<int>>;

QString describe(const Paint &paint)
{
    QStringList parts;
    for (const auto &[colour, cells] : paint) {
        QStringList numbers;
        for (int n : cells)
            numbers << QString::number(n);
        parts << QString::number(colour) + QStringLiteral(": ") + numbers.join(QLatin1Char(' '));
    }
    return parts.join(QStringLiteral("; "));
}

QString paintOf(const MainWindow &window)
{
    Paint paint;
    for (int n = 1; n <= drawCellCount; ++n) {
        const ColorWord colour = background(window.cell(n));
        if (colour != colour::silver)
            paint[colour] << n;
    }
    return describe(paint);
}

QStringList textsOf(const MainWindow &window)
{
    QStringList texts;
    for (int n = 1; n <= 52; ++n)
        texts << window.cell(n)->text();
    return texts;
}

void click(MainWindow &window, const char *name)
{
    auto *button = window.findChild<QAbstractButton *>(QLatin1String(name));
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

QString caption(const MainWindow &window, const char *label)
{
    const auto *found = window.findChild<QLabel *>(QLatin1String(label));
    return found ? found->text() : QStringLiteral("(no label named %1)").arg(QLatin1String(label));
}

} // namespace

class TestSearchKeys : public QObject
{
    Q_OBJECT

private:
    // Starts the program on an archive of `draws`, takes the splash away and hands the
    // window to `check`.
    template<class Check>
    void onArchive(const std::vector<Draw> &draws, Check &&check)
    {
        test::TempHome home;
        QString error;
        QVERIFY2(test::makeArchive(home.archivePath(), tablesOf(draws), &error), qPrintable(error));
        bool ran = false;
        const int status = startQuintavio([&](MainWindow &window) {
            ran = true;
            auto *splash = window.findChild<QWidget *>(QLatin1String(control::splashPicture));
            QVERIFY(splash);
            QTest::mouseClick(splash, Qt::LeftButton);
            check(window);
        });
        QCOMPARE(status, 0);
        QVERIFY(ran);
    }

    QStringList m_errors;

private Q_SLOTS:
    void init()
    {
        m_errors.clear();
        setErrorBoxHook([this](const QString &text) { m_errors << text; });
    }
    void cleanup() { setErrorBoxHook({}); }

    // The "Figura" and "Cadenza" keys count their clicks. Figures go 1 to 9 and the tenth
    // click starts again at 1; cadences go 1 to 9, then 0, and the label starts at "0"
    // while the first click searches 1. The label shows the value of each click, and the
    // texts of the table never change.
    void countedClicks_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("label");
        QTest::addColumn<QString>("firstCaption");
        QTest::addColumn<QStringList>("captions"); // after each click
        QTest::addColumn<QStringList>("paints");   // after each click; empty: not looked at
        const QString figureOne = describe({{colour::yellow, {2, 6, 15, 24, 33, 42}}});
        const QString cadenceOne = describe({{colour::red, {1, 2, 11, 21, 31, 41}}});
        QTest::newRow("Figura") << QByteArray(control::figureKey) << QByteArray(control::figureLabel) << "1"
                                << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "1"}
                                << QStringList{figureOne, {}, {}, {}, {}, {}, {}, {},
                                               describe({{colour::yellow, {3, 5, 14, 23, 32, 41, 50}}}), figureOne};
        QTest::newRow("Cadenza") << QByteArray(control::cadenceKey) << QByteArray(control::cadenceLabel) << "0"
                                 << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "1"}
                                 << QStringList{cadenceOne, {}, {}, {}, {}, {}, {}, {}, {},
                                                describe({{colour::red, {10, 20, 30, 40, 50}}}), cadenceOne};
    }

    void countedClicks()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, label);
        QFETCH(QString, firstCaption);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, paints);
        onArchive({baseDraw()}, [&](MainWindow &window) {
            const QStringList texts = textsOf(window);
            QCOMPARE(caption(window, label.constData()), firstCaption);
            for (int i = 0; i < captions.size(); ++i) {
                click(window, key.constData());
                QCOMPARE(caption(window, label.constData()), captions[i]);
                if (!paints[i].isEmpty())
                    QVERIFY2(paintOf(window) == paints[i],
                             qPrintable(QStringLiteral("click %1: %2").arg(i + 1).arg(paintOf(window))));
            }
            QCOMPARE(textsOf(window), texts);
            QCOMPARE(m_errors, QStringList());
        });
    }

    // Firenze's E2 (DBEdit12) emptied during a correction. The click stops there: the
    // cells before it keep their result, it and the ones after stay silver (cells 15 and
    // 21 hold 55 and 61 and would match), the label shows this click's value and the
    // next click searches it again. Once Escape puts the number back the same value is
    // searched to the end and the counter moves on.
    void emptiedCellStopsTheSearch_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("stopped");
        QTest::addColumn<QString>("whole");
        QTest::newRow("Figura") << control::figureKey << control::figureLabel << describe({{colour::yellow, {2, 6}}})
                                << describe({{colour::yellow, {2, 6, 15, 24, 33, 42}}});
        QTest::newRow("Cadenza") << control::cadenceKey << control::cadenceLabel << describe({{colour::red, {1, 2, 11}}})
                                 << describe({{colour::red, {1, 2, 11, 21, 31, 41}}});
    }

    void emptiedCellStopsTheSearch()
    {
        QFETCH(QString, button);
        QFETCH(QString, label);
        QFETCH(QString, stopped);
        QFETCH(QString, whole);
        onArchive({baseDraw()}, [&](MainWindow &window) {
            click(window, control::correction);
            DrawCell *cell = window.cell(12);
            cell->setFocus();
            cell->selectAll();
            QTest::keyClick(cell, Qt::Key_Backspace);
            QCOMPARE(cell->text(), QString());
            const QString message = QStringLiteral("'' is not a valid integer value.");
            const QByteArray b = button.toLatin1();
            const QByteArray l = label.toLatin1();
            click(window, b.constData());
            QCOMPARE(m_errors, QStringList{message});
            QCOMPARE(paintOf(window), stopped);
            QCOMPARE(caption(window, l.constData()), QStringLiteral("1"));
            click(window, b.constData());
            QCOMPARE(m_errors, QStringList({message, message}));
            QCOMPARE(paintOf(window), stopped);
            QCOMPARE(caption(window, l.constData()), QStringLiteral("1"));
            QTest::keyClick(cell, Qt::Key_Escape);
            QCOMPARE(cell->text(), QStringLiteral("52"));
            click(window, b.constData());
            QCOMPARE(m_errors.size(), 2);
            QCOMPARE(paintOf(window), whole);
            QCOMPARE(caption(window, l.constData()), QStringLiteral("1"));
            click(window, b.constData());
            QCOMPARE(caption(window, l.constData()), QStringLiteral("2"));
        });
    }

    // Cagliari and Genova not drawn in the draw shown (cells 6 to 10 and 16 to 20 hold no
    // number, as before July 1939): they stay silver under the empty highlighter boxes, at
    // start and when the draw is shown again; "Figura" and "Cadenza" pass them by and go
    // on to Venezia, counting their click; "Isotopie" sees no isotopes among them.
    void wheelsNotDrawn()
    {
        Draw notDrawn = baseDraw();
        for (int n : {6, 7, 8, 9, 10, 16, 17, 18, 19, 20})
            notDrawn[size_t(n - 1)] = QVariant();
        onArchive({baseDraw(), notDrawn}, [this](MainWindow &window) {
            QCOMPARE(window.cell(6)->text(), QString());
            QCOMPARE(paintOf(window), QString());
            click(window, control::figureKey);
            QCOMPARE(paintOf(window), describe({{colour::yellow, {2, 15, 24, 33, 42}}}));
            click(window, control::figureKey);
            QCOMPARE(caption(window, control::figureLabel), QStringLiteral("2"));
            click(window, control::cadenceKey);
            QCOMPARE(paintOf(window), describe({{colour::red, {1, 2, 11, 21, 31, 41}}}));
            QCOMPARE(caption(window, control::cadenceLabel), QStringLiteral("1"));
            click(window, control::cadenceKey);
            QCOMPARE(caption(window, control::cadenceLabel), QStringLiteral("2"));
            click(window, control::isotopesKey);
            QCOMPARE(paintOf(window), QString());
            click(window, control::stepBack);
            QCOMPARE(window.cell(6)->text(), QStringLiteral("46"));
            click(window, control::stepForward);
            QCOMPARE(window.cell(6)->text(), QString());
            QCOMPARE(paintOf(window), QString());
            QCOMPARE(m_errors, QStringList());
        });
    }

    // The same number at E1 on Bari, Roma and Venezia; at E2 Bari and Genova share one
    // number and Napoli and Torino another; Milano and Palermo have no E5 (two empty
    // texts are equal). Cagliari's E3 holds the E1 number, which is no isotope. The
    // yellow of a "Figura" click before (cells 6 15 24, the click stopping at Milano's
    // empty E5) goes.
    void isotopes()
    {
        Draw draw = baseDraw();
        for (int n : {1, 36, 46, 8})
            draw[size_t(n - 1)] = 7;
        for (int n : {2, 17})
            draw[size_t(n - 1)] = 12;
        for (int n : {27, 42})
            draw[size_t(n - 1)] = 33;
        draw[24] = QVariant();
        draw[34] = QVariant();
        onArchive({draw}, [this](MainWindow &window) {
            const QStringList texts = textsOf(window);
            const QString expected =
                describe({{kLime, {1, 36, 46}}, {kBlue, {2, 17, 27, 42}}, {kWhite, {25, 35}}});
            click(window, control::figureKey);
            QCOMPARE(paintOf(window), describe({{colour::yellow, {6, 15, 24}}}));
            QCOMPARE(m_errors, QStringList{QStringLiteral("'' is not a valid integer value.")});
            click(window, control::isotopesKey);
            QCOMPARE(paintOf(window), expected);
            click(window, control::isotopesKey);
            QCOMPARE(paintOf(window), expected);
            QCOMPARE(textsOf(window), texts);
            QCOMPARE(m_errors.size(), 1);
        });
    }

    // Each key starts from silver: "Cadenza" after "Figura" leaves only red, and the
    // figure counter goes on where "Figura" left it.
    void cadenceAfterFigure()
    {
        onArchive({baseDraw()}, [](MainWindow &window) {
            click(window, control::figureKey);
            click(window, control::cadenceKey);
            QCOMPARE(paintOf(window), describe({{colour::red, {1, 2, 11, 21, 31, 41}}}));
            QCOMPARE(caption(window, control::figureLabel), QStringLiteral("1"));
            click(window, control::figureKey);
            QCOMPARE(caption(window, control::figureLabel), QStringLiteral("2"));
            QCOMPARE(paintOf(window), describe({{colour::yellow, {7, 16, 25, 34, 43}}}));
        });
    }

    // A move recolours only the cells whose text changes: between the two draws only
    // cell 6 (46 / 55) and cell 7 (47 / 64) differ, and both new numbers have figure 1,
    // yet neither comes out yellow; the other yellow cells keep the search colour. The
    // search does not run again and its label stays.
    void searchColourAcrossMoves()
    {
        Draw before = baseDraw();
        before[5] = 55;
        before[6] = 64;
        onArchive({before, baseDraw()}, [](MainWindow &window) {
            click(window, control::figureKey);
            QCOMPARE(paintOf(window), describe({{colour::yellow, {2, 6, 15, 24, 33, 42}}}));
            click(window, control::stepBack); // Indietro
            QCOMPARE(window.cell(6)->text(), QStringLiteral("55"));
            QCOMPARE(window.cell(7)->text(), QStringLiteral("64"));
            QCOMPARE(paintOf(window), describe({{colour::yellow, {2, 15, 24, 33, 42}}}));
            click(window, control::stepForward); // Avanti
            QCOMPARE(window.cell(6)->text(), QStringLiteral("46"));
            QCOMPARE(paintOf(window), describe({{colour::yellow, {2, 15, 24, 33, 42}}}));
            QCOMPARE(caption(window, control::figureLabel), QStringLiteral("1"));
        });
    }
};

QTEST_MAIN(TestSearchKeys)
#include "tst_search_keys.moc"
