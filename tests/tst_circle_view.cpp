// The view "Ciclometria" on a known draw: the chords and the list of figures with their
// chance, the picture at two sizes (the marked numbers where the circle puts them, in the
// wheel's colour, nothing outside the widget), the tooltips of a chord and of a number,
// and the picture saved as PNG and PDF without a half-written file on failure.

#include "app/CircleChart.h"
#include "app/CircleView.h"
#include "app/ControlNames.h"
#include "app/FigureTable.h"
#include "app/FigureTableModel.h"
#include "common/Error.h"
#include "support/HandBuiltHistory.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace quintavio;

namespace {

// Bari 1 46 20 21 22 and Napoli 64 80 35 9 8: a diametral pair on Bari, and with Napoli a
// rettangolo 1-35-46-80.
const stats::History kDraw = test::handBuiltHistory({"2016-01-05 BA 1 46 20 21 22 | NA 64 80 35 9 8"});

QStringList tableRows(const CircleView &view)
{
    QStringList rows;
    const QAbstractItemModel *model = view.table()->shownModel();
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->index(r, c).data().toString();
        rows << cells.join(QLatin1String(" | "));
    }
    return rows;
}

} // namespace

class CircleViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chordsAndFigures();
    void pictureAtTwoSizes_data();
    void pictureAtTwoSizes();
    void toolTips();
    void savedPicture();
};

void CircleViewTest::chordsAndFigures()
{
    CircleView view;
    view.showDraw(kDraw.front());
    // Bari alone: ten chords, the diametrali 1-46.
    QCOMPARE(view.chart()->chords().size(), std::size_t(10));
    QCOMPARE(view.chart()->chords().front().from, 1);
    QCOMPARE(view.chart()->chords().front().to, 20);
    QCOMPARE(view.chart()->chords().front().distance, 19);
    QCOMPARE(tableRows(view), QStringList{"diametrali | 1-46 | BA1-BA2 | 1 su 9"});
    // With Napoli: 45 chords among ten numbers, two diametral pairs and their rettangolo.
    auto *second = view.findChild<QComboBox *>(QLatin1String(control::circleSecondWheel));
    QVERIFY(second);
    second->setCurrentIndex(second->findData(5));
    QCOMPARE(view.chart()->chords().size(), std::size_t(45));
    QCOMPARE(tableRows(view), QStringList({"diametrali | 1-46 | BA1-BA2 | 1 su 2",
                                           "diametrali | 35-80 | NA3-NA2 | 1 su 2",
                                           "rettangolo | 1-35-46-80 | BA1-NA3-BA2-NA2 | 1 su 15"}));
    QCOMPARE(view.chart()->figures().size(), std::size_t(3));
    // The same wheel twice is one wheel.
    second->setCurrentIndex(second->findData(0));
    QCOMPARE(view.chart()->chords().size(), std::size_t(10));
}

void CircleViewTest::pictureAtTwoSizes_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("small") << QSize(420, 360);
    QTest::newRow("large") << QSize(1200, 900);
}

void CircleViewTest::pictureAtTwoSizes()
{
    QFETCH(QSize, size);
    CircleView view;
    view.resize(size);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.showDraw(kDraw.front());
    CircleChart *chart = view.chart();
    QVERIFY(chart->width() > 100 && chart->height() > 100);
    const QImage image = chart->grab().toImage();
    QVERIFY(!image.isNull());
    const double ratio = image.devicePixelRatio();
    // Every number's place is inside the widget, its label too.
    for (int n : {1, 23, 46, 68, 90}) {
        const QPointF p = chart->numberPoint(n);
        QVERIFY2(chart->rect().adjusted(10, 10, -10, -10).contains(p.toPoint()), qPrintable(QString::number(n)));
    }
    // The marked numbers of Bari are filled with the first wheel's blue, a number not drawn
    // is not.
    auto blueAt = [&](int n) {
        const QColor c = image.pixelColor((chart->numberPoint(n) * ratio).toPoint());
        return c.blue() > 150 && c.red() < 80;
    };
    for (int n : {1, 46, 20, 21, 22})
        QVERIFY2(blueAt(n), qPrintable(QStringLiteral("%1 at %2").arg(n).arg(size.width())));
    QVERIFY(!blueAt(60));
    // The picture copied is the same drawing, twice as sharp.
    QCOMPARE(chart->picture().size(), chart->size() * 2);
}

void CircleViewTest::toolTips()
{
    CircleView view;
    view.resize(800, 600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.showDraw(kDraw.front());
    const CircleChart *chart = view.chart();
    const QPointF middle = (chart->numberPoint(1) + chart->numberPoint(46)) / 2;
    const std::optional<CircleChart::Chord> chord = chart->chordAt(middle);
    QVERIFY(chord.has_value());
    QCOMPARE(chord->distance, 45);
    QCOMPARE(chart->toolTipAt(middle), QStringLiteral("1 – 46: distanza 45"));
    QCOMPARE(chart->toolTipAt(chart->numberPoint(46)), QStringLiteral("46: Bari 2º estratto"));
    // Far from every chord and number: nothing.
    QCOMPARE(chart->toolTipAt(QPointF(2, 2)), QString());
}

void CircleViewTest::savedPicture()
{
    CircleView view;
    view.resize(700, 500);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.showDraw(kDraw.front());
    QTemporaryDir dir;
    const QString png = dir.filePath("cerchio.png");
    const QString pdf = dir.filePath("cerchio.pdf");
    view.chart()->savePicture(png);
    view.chart()->savePicture(pdf);
    QCOMPARE(QImage(png).size(), view.chart()->size() * 2);
    QFile written(pdf);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.read(5) == "%PDF-");
    // A folder that does not exist: an error naming the path, nothing written.
    const QString missing = dir.filePath("manca/cerchio.png");
    try {
        view.chart()->savePicture(missing);
        QFAIL("saved into a missing folder");
    } catch (const Error &e) {
        QVERIFY2(e.message().contains(missing), qPrintable(e.message()));
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), 2);
}

QTEST_MAIN(CircleViewTest)
#include "tst_circle_view.moc"
