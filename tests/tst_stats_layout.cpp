// The statistics window at the smallest size it is made for (640 x 480) and at a large
// one: every field wide enough for what it holds, tables as wide as their view, the
// texts of a chart apart from each other, the summary of a method check clear of its
// charts, and the status line that neither moves the controls nor outlives its moment.

#include "app/ColpoChart.h"
#include "app/ControlNames.h"
#include "app/DecadeChart.h"
#include "app/FigureTable.h"
#include "app/MethodView.h"
#include "app/ProfileView.h"
#include "app/RunChart.h"
#include "app/StatsView.h"
#include "app/StatsWindow.h"
#include "stats/IndexedHistory.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QStyle>
#include <QTabWidget>
#include <QTest>

using namespace quintavio;

namespace {

const QSize kSmallest(640, 480);
const QSize kLarge(1200, 850);

// Three draws a week from 1946 for a few years, numbers from a fixed seed: years of four
// digits, runs of every length, decades for the method's chart.
StatsHistory fixtureHistory()
{
    StatsHistory history;
    QRandomGenerator random(1946);
    int year = 0, number = 0;
    for (QDate day(1946, 1, 1); day < QDate(1966, 1, 1); day = day.addDays(1)) {
        if (day.dayOfWeek() != Qt::Tuesday && day.dayOfWeek() != Qt::Thursday && day.dayOfWeek() != Qt::Saturday)
            continue;
        number = day.year() == year ? number + 1 : 1;
        year = day.year();
        Draw draw;
        draw.date = day;
        draw.year = year;
        draw.number = number;
        for (int w = 0; w < 10; ++w) {
            std::array<int, 90> pool;
            std::iota(pool.begin(), pool.end(), 1);
            Five five{};
            for (int i = 0; i < 5; ++i) {
                std::swap(pool[size_t(i)], pool[size_t(i + int(random.bounded(quint32(90 - i))))]);
                five[size_t(i)] = pool[size_t(i)];
            }
            draw.wheels[size_t(w)].setDrawn(five);
        }
        history.draws.push_back(draw);
    }
    history.indexDraws();
    return history;
}

QString sizeText(const QSize &size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// The room a line edit leaves for its text: its width less the frame and the edit's own
// margins (two pixels a side).
int textRoom(const QLineEdit *field)
{
    const int frame = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field);
    const QMargins margins = field->textMargins();
    return field->width() - 2 * frame - 2 * 2 - margins.left() - margins.right();
}

// Where two labels of a chart share pixels, in words; empty when none do and each lies
// inside the chart.
template <class Label>
QString labelClashes(const std::vector<Label> &labels, const QRect &inside)
{
    QStringList clashes;
    for (size_t i = 0; i < labels.size(); ++i) {
        if (!QRectF(inside).contains(labels[i].rect))
            clashes << QStringLiteral("\"%1\" outside the chart").arg(labels[i].text);
        for (size_t j = i + 1; j < labels.size(); ++j) {
            if (labels[i].rect.intersects(labels[j].rect))
                clashes << QStringLiteral("\"%1\" over \"%2\"").arg(labels[i].text, labels[j].text);
        }
    }
    return clashes.join(QStringLiteral("; "));
}

} // namespace

class TestStatsLayout : public QObject
{
    Q_OBJECT

    std::unique_ptr<StatsWindow> m_stats;
    StatsHistory m_history = fixtureHistory();

    // The window on the fixture's last draw, at `size`, on the view `view`.
    StatsWindow *open(StatsWindow::View view, const QSize &size)
    {
        const StatsHistory history = m_history;
        m_stats = std::make_unique<StatsWindow>([history](const HistoryProgress &) { return history; });
        m_stats->showView(view);
        m_stats->show();
        if (!QTest::qWaitForWindowExposed(m_stats.get()))
            return nullptr;
        const Draw &last = m_history.draws.back();
        m_stats->showDraw(ShownDraw{last.year, last.number, 0});
        if (!QTest::qWaitFor([this] { return !m_stats->isReadingHistory(); }, 10000))
            return nullptr;
        m_stats->resize(size);
        if (!QTest::qWaitFor([this, size] { return m_stats->size() == size; }, 2000))
            return nullptr;
        QApplication::processEvents();
        return m_stats.get();
    }

    template <class T>
    T *child(const char *name) const
    {
        return m_stats->findChild<T *>(QLatin1String(name));
    }

    // The method view's example checked over a period typed as a user types it.
    void checkMethodOver(const QString &from, const QString &until)
    {
        auto *fromField = child<QLineEdit>(control::methodFrom);
        auto *untilField = child<QLineEdit>(control::methodUntil);
        QVERIFY(fromField && untilField);
        fromField->setText(from);
        untilField->setText(until);
        qobject_cast<MethodView *>(m_stats->view(StatsWindow::View::Methods))->checkMethod();
        QApplication::processEvents();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
    }

    void init()
    {
        QSettings(QStringLiteral("quintavio"), QStringLiteral("quintavio")).remove(QStringLiteral("statistiche"));
    }

    void cleanup()
    {
        m_stats.reset();
    }

    // The period fields of Metodi show a whole date at the smallest size, and the window
    // keeps that size.
    void periodFieldsHoldADate()
    {
        QVERIFY(open(StatsWindow::View::Methods, kSmallest));
        QCOMPARE(m_stats->size(), kSmallest);
        checkMethodOver(QStringLiteral("01/01/1946"), QStringLiteral("31/12/2015"));
        for (const char *name : {control::methodFrom, control::methodUntil}) {
            const auto *field = child<QLineEdit>(name);
            const int needed = field->fontMetrics().horizontalAdvance(field->text());
            QVERIFY2(textRoom(field) >= needed, qPrintable(QStringLiteral("%1: room %2 for \"%3\", %4 needed")
                                                              .arg(QLatin1String(name))
                                                              .arg(textRoom(field))
                                                              .arg(field->text())
                                                              .arg(needed)));
        }
    }

    // Every table of every view spans its view's width when its columns need less, and
    // shows each column's header whole; the main table of a few columns (Frequenze, the
    // runs of the Scheda, the cases of Metodi) needs no scrolling sideways even at the
    // smallest size.
    void tablesFillTheirWidth_data()
    {
        QTest::addColumn<StatsWindow::View>("view");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("fewColumns");
        for (const QSize &size : {kSmallest, kLarge}) {
            for (const StatsWindow::View view : StatsWindow::views()) {
                const bool few = view == StatsWindow::View::Frequencies || view == StatsWindow::View::Profile
                    || view == StatsWindow::View::Methods;
                QTest::addRow("%s %s", QMetaEnum::fromType<StatsWindow::View>().valueToKey(int(view)),
                              qPrintable(sizeText(size)))
                    << view << size << few;
            }
        }
    }

    void tablesFillTheirWidth()
    {
        QFETCH(StatsWindow::View, view);
        QFETCH(QSize, size);
        QFETCH(bool, fewColumns);
        QVERIFY(open(view, size));
        if (view == StatsWindow::View::Methods)
            checkMethodOver(QStringLiteral("1946"), QString());
        for (const FigureTable *table : m_stats->view(view)->findChildren<FigureTable *>()) {
            if (!table->isVisible() || table->model()->columnCount() == 0)
                continue;
            const QHeaderView *header = table->horizontalHeader();
            int spanned = 0;
            for (int c = 0; c < header->count(); ++c) {
                spanned += header->sectionSize(c);
                QVERIFY2(header->sectionSize(c) >= header->sectionSizeHint(c),
                         qPrintable(QStringLiteral("%1, column \"%2\": %3 pixels for a header of %4")
                                        .arg(table->objectName(), table->model()->headerData(c, Qt::Horizontal).toString())
                                        .arg(header->sectionSize(c))
                                        .arg(header->sectionSizeHint(c))));
            }
            const int width = table->viewport()->width();
            if (fewColumns && table == m_stats->view(view)->table())
                QVERIFY2(spanned <= width, qPrintable(QStringLiteral("%1: columns of %2 pixels in %3")
                                                          .arg(table->objectName())
                                                          .arg(spanned)
                                                          .arg(width)));
            QVERIFY2(spanned >= width, qPrintable(QStringLiteral("%1: columns of %2 pixels in %3")
                                                      .arg(table->objectName())
                                                      .arg(spanned)
                                                      .arg(width)));
        }
    }

    // The Mappa's few rows span the view's height, and are never shorter than the font asks.
    void mapRowsFillTheView_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("640x480") << kSmallest;
        QTest::newRow("1200x850") << kLarge;
    }

    void mapRowsFillTheView()
    {
        QFETCH(QSize, size);
        QVERIFY(open(StatsWindow::View::Map, size));
        const FigureTable *table = m_stats->view(StatsWindow::View::Map)->table();
        const QHeaderView *rows = table->verticalHeader();
        QCOMPARE(rows->count(), 10);
        const int room = table->viewport()->height();
        QVERIFY2(rows->length() > room - rows->count(),
                 qPrintable(QStringLiteral("rows of %1 pixels in %2").arg(rows->length()).arg(room)));
        for (int r = 0; r < rows->count(); ++r)
            QVERIFY(rows->sectionSize(r) >= table->fontMetrics().height());
    }

    // The Tabellone of one wheel spans the view too (its columns come with the wheel).
    void oneWheelTabelloneFills()
    {
        QVERIFY(open(StatsWindow::View::Tabellone, kLarge));
        auto *wheel = child<QComboBox>(control::tabelloneWheel);
        QVERIFY(wheel);
        wheel->setCurrentIndex(1);
        QApplication::processEvents();
        const FigureTable *table = m_stats->view(StatsWindow::View::Tabellone)->table();
        QCOMPARE(table->model()->columnCount(), 7);
        QCOMPARE(table->horizontalHeader()->length(), table->viewport()->width());
    }

    // The texts of the Scheda's chart (the years, the lengths, the fair draw's mean run,
    // the title) never share a pixel, nor leave the chart, for a number and an ambo.
    void runChartLabelsApart_data()
    {
        QTest::addColumn<QString>("combination");
        QTest::addColumn<QSize>("size");
        for (const QSize &size : {kSmallest, kLarge}) {
            for (const char *combination : {"2", "90", "1-2", "45-46"})
                QTest::addRow("%s %s", combination, qPrintable(sizeText(size))) << QString::fromLatin1(combination) << size;
        }
    }

    void runChartLabelsApart()
    {
        QFETCH(QString, combination);
        QFETCH(QSize, size);
        QVERIFY(open(StatsWindow::View::Profile, size));
        auto *profile = qobject_cast<ProfileView *>(m_stats->view(StatsWindow::View::Profile));
        profile->setCombination(0, combination);
        Q_EMIT profile->optionsChanged();
        QApplication::processEvents();
        const auto *chart = child<RunChart>(control::profileChart);
        QVERIFY(chart && chart->isVisible());
        const auto labels = chart->labels();
        QVERIFY(labels.size() > 3);
        const QString clashes = labelClashes(labels, chart->rect());
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes));
    }

    // After a check, the summary of Metodi is read whole and the charts lie beside or
    // below it, never over it, and their texts stay apart.
    void methodFiguresApart_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("640x480") << kSmallest;
        QTest::newRow("1200x850") << kLarge;
    }

    void methodFiguresApart()
    {
        QFETCH(QSize, size);
        QVERIFY(open(StatsWindow::View::Methods, size));
        checkMethodOver(QStringLiteral("1946"), QString());
        auto *view = m_stats->view(StatsWindow::View::Methods);
        const auto *summary = child<QLabel>(control::methodSummary);
        const auto *colpi = child<ColpoChart>(control::methodColpoChart);
        const auto *decades = child<DecadeChart>(control::methodDecadeChart);
        QVERIFY(summary && colpi && decades);
        QVERIFY(!summary->text().isEmpty());
        QVERIFY2(summary->height() >= summary->heightForWidth(summary->width()),
                 qPrintable(QStringLiteral("summary %1 high, its text needs %2")
                                .arg(summary->height())
                                .arg(summary->heightForWidth(summary->width()))));
        const auto placed = [view](const QWidget *w) { return QRect(w->mapTo(view, QPoint(0, 0)), w->size()); };
        QVERIFY(!placed(summary).intersects(placed(colpi)));
        QVERIFY(!placed(summary).intersects(placed(decades)));
        QVERIFY(!placed(colpi).intersects(placed(decades)));
        for (const MethodBarChart *chart : {static_cast<const MethodBarChart *>(colpi), static_cast<const MethodBarChart *>(decades)}) {
            const QString clashes = labelClashes(chart->labels(), chart->rect());
            QVERIFY2(clashes.isEmpty(), qPrintable(chart->objectName() + QStringLiteral(": ") + clashes));
        }
    }

    // A message takes a line kept for it: the controls stay where they were when it
    // appears, a message longer than the line too; it goes after a few seconds, at the
    // next action, and on closing.
    void statusLineKeepsControlsStill_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("640x480") << kSmallest;
        QTest::newRow("1200x850") << kLarge;
    }

    void statusLineKeepsControlsStill()
    {
        QFETCH(QSize, size);
        QVERIFY(open(StatsWindow::View::Delays, size));
        auto *message = child<QLabel>(control::statsMessage);
        auto *date = child<QLineEdit>(control::statsDate);
        auto *tabs = child<QTabWidget>(control::statsTabs);
        QVERIFY(message && date && tabs);
        const auto places = [&] { return std::pair(date->mapTo(m_stats.get(), QPoint()), tabs->geometry()); };
        const auto before = places();
        QVERIFY(message->text().isEmpty());

        // A date pasted with the line it stood in: the message quoting it is longer than
        // the window is wide.
        date->setText(QStringLiteral("31/02/1950 ") + QStringLiteral("estrazione del sabato, ruota di Bari; ").repeated(4));
        m_stats->goToTypedDate();
        QApplication::processEvents();
        QVERIFY(message->text().contains(QStringLiteral("non è una data")));
        QCOMPARE(places(), before);
        // Gone by itself after a few seconds.
        QTRY_VERIFY_WITH_TIMEOUT(message->text().isEmpty(), 15000);
        QCOMPARE(places(), before);

        // Gone at the next action: another view.
        m_stats->goToTypedDate();
        QVERIFY(!message->text().isEmpty());
        m_stats->showView(StatsWindow::View::Map);
        QVERIFY(message->text().isEmpty());

        // Gone on closing: the window opened again says nothing.
        m_stats->showView(StatsWindow::View::Delays);
        m_stats->goToTypedDate();
        QVERIFY(!message->text().isEmpty());
        m_stats->close();
        m_stats->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_stats.get()));
        QVERIFY(message->text().isEmpty());
    }
};

QTEST_MAIN(TestStatsLayout)
#include "tst_stats_layout.moc"
