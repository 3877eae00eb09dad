#include "app/ProfileView.h"

#include "app/ControlNames.h"
#include "app/FigureTable.h"
#include "app/ItalianMessages.h"
#include "app/RunChart.h"
#include "app/StatsControls.h"
#include "app/StatsWheels.h"
#include "common/InputError.h"
#include "stats/FairDraw.h"
#include "stats/MeanRun.h"
#include "stats/Profile.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSettings>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

namespace quintavio {

ProfileView::ProfileView(QWidget *parent)
    : StatsView(parent)
    , m_wheel(wheelChoice(this))
    , m_combination(new QLineEdit(QStringLiteral("1"), this))
    , m_summary(new QLabel(this))
    , m_chart(new RunChart(this))
    , m_runs(new FigureTable(this))
    , m_breakdown(new FigureTable(this))
    , m_tables(new QSplitter(Qt::Horizontal, this))
{
    m_wheel->setObjectName(QLatin1String(control::profileWheel));
    m_combination->setObjectName(QLatin1String(control::profileCombination));
    m_summary->setObjectName(QLatin1String(control::profileSummary));
    m_chart->setObjectName(QLatin1String(control::profileChart));
    m_breakdown->setObjectName(QLatin1String(control::profileBreakdown));
    m_wheel->removeItem(0); // one wheel, not every wheel
    m_combination->setPlaceholderText(QStringLiteral("un numero o un ambo, per esempio 25 o 25-90"));
    applyFontSizes();
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_runs->figures()->setHeaders({QStringLiteral("Assenza"), QStringLiteral("Lunghezza"),
                                   QStringLiteral("Uscito prima il"), QStringLiteral("Terminata il")});
    m_breakdown->figures()->setHeaders({QStringLiteral("Dove"), QStringLiteral("Frequenza"), QStringLiteral("Attesa"),
                                        QStringLiteral("Ritardo")});
    m_breakdown->setSortingEnabled(false);
    auto *combinationLabel = new QLabel(QStringLiteral("Numero o a&mbo:"), this);
    combinationLabel->setBuddy(m_combination);
    auto *options = new QHBoxLayout;
    options->addWidget(m_wheel);
    options->addWidget(combinationLabel);
    options->addWidget(m_combination);
    options->addStretch();
    m_tables->addWidget(m_runs);
    m_tables->addWidget(m_breakdown);
    m_tables->setChildrenCollapsible(false);
    connect(m_tables, &QSplitter::splitterMoved, this, [this] { m_tablesSharedByUser = true; });
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addWidget(m_summary);
    layout->addWidget(m_chart, 2);
    layout->addWidget(m_tables, 3);
    connect(m_wheel, &QComboBox::currentIndexChanged, this, &StatsView::optionsChanged);
    connect(m_combination, &QLineEdit::returnPressed, this, &StatsView::optionsChanged);
}

void ProfileView::setCombination(int wheel, const QString &combination)
{
    const QSignalBlocker quiet(m_wheel);
    const int at = m_wheel->findData(wheel);
    if (at >= 0)
        m_wheel->setCurrentIndex(at);
    m_combination->setText(combination);
}

namespace {

// The line above the chart: the delay and its chance, the longest runs, the frequency
// beside a fair draw's.
QString profileSummary(const stats::Combination &combination, int wheel, const stats::CombinationProfile &profile,
                       const stats::History &draws)
{
    const stats::DelayFigures &figures = profile.figures;
    std::vector<stats::Run> longest = profile.runs;
    std::stable_sort(longest.begin(), longest.end(), [](const auto &a, const auto &b) { return a.length > b.length; });
    QStringList records;
    for (size_t i = 0; i < longest.size() && i < 3; ++i) {
        const stats::Run &run = longest[i];
        records << QStringLiteral("%1 (%2)").arg(run.length).arg(
            run.ended < 0 ? QStringLiteral("in corso")
                          : QStringLiteral("fino al %1").arg(shortDate(draws[size_t(run.ended)].date)));
    }
    return QStringLiteral("%1 su %2: ritardo %3 (probabilità %4), ritardo massimo %5 (solo assenze "
                          "chiuse %6); uscito %7 volte in %8 estrazioni, attese %9. Assenze più lunghe: %10.")
        .arg(combination.text(), stats::wheelName(wheel))
        .arg(figures.delay)
        .arg(chanceText(stats::delayChance(combination.size(), figures.delay, stats::wheelsTogether(wheel))))
        .arg(figures.maxDelay)
        .arg(profile.longestClosedRun)
        .arg(figures.frequency)
        .arg(profile.draws)
        .arg(QLocale(QLocale::Italian).toString(profile.expectedFrequency, 'f', 1), records.join(QStringLiteral(", ")));
}

// The frequency by position (a number only) with its own delay, and by month of the year.
std::vector<FigureRow> breakdownRows(const stats::CombinationProfile &profile, int sorte)
{
    std::vector<FigureRow> breakdown;
    if (sorte == 1) {
        for (int p = 0; p < numbersPerWheel; ++p) {
            FigureRow row;
            row.cells = {textCell(QStringLiteral("posizione %1").arg(p + 1)), numberCell(profile.byPosition[size_t(p)]),
                         realCell(profile.expectedByPosition[size_t(p)], 1),
                         numberCell(profile.positional[size_t(p)].delay)};
            breakdown.push_back(std::move(row));
        }
    }
    const QLocale italian(QLocale::Italian);
    for (int month = 0; month < 12; ++month) {
        FigureRow row;
        row.cells = {textCell(italian.monthName(month + 1)), numberCell(profile.byMonth[size_t(month)]),
                     realCell(profile.expectedByMonth[size_t(month)], 1), textCell(QString())};
        breakdown.push_back(std::move(row));
    }
    return breakdown;
}

} // namespace

// Reads the wheel and the combination, profiles it in the state, and shows the summary,
// the runs (chart and table) and the breakdown.
void ProfileView::showState(const StatsState &state)
{
    const int wheel = m_wheel->currentData().toInt();
    auto showRefusal = [this](const QString &why) {
        m_summary->setText(why);
        m_chart->setRuns({}, 0);
        m_runs->setRows({});
        m_breakdown->setRows({});
    };
    stats::Combination combination;
    try {
        combination = stats::Combination::parse(m_combination->text());
    } catch (const InputError &) {
        showRefusal(italianCombinationRefusal(m_combination->text(), numbersPerWheel));
        return;
    }
    if (combination.size() > 2) {
        showRefusal(QStringLiteral("La scheda è di un numero o di un ambo."));
        return;
    }
    const stats::History &draws = state.history->draws;
    const stats::CombinationProfile profile =
        stats::profileOf(state.indexed(), wheel, combination, stats::DrawRange{0, state.lastCounted()});
    m_summary->setText(profileSummary(combination, wheel, profile, draws));
    showRuns(profile.runs, draws, state.lastCounted(),
             stats::fairMeanRun(combination.size(), stats::wheelsTogether(wheel)));
    m_breakdown->setRows(breakdownRows(profile, combination.size()));
    shareTableRow();
}

// Every run on the chart, beside the mean run of a fair draw, and in the table.
void ProfileView::showRuns(const std::vector<stats::Run> &runs, const stats::History &draws, int lastCounted,
                           double meanRun)
{
    std::vector<RunChart::Bar> bars;
    std::vector<FigureRow> rows;
    const QDate lastDate = lastCounted >= 0 ? draws[size_t(lastCounted)].date : QDate();
    for (size_t i = 0; i < runs.size(); ++i) {
        const stats::Run &run = runs[i];
        const QDate ended = run.ended >= 0 ? draws[size_t(run.ended)].date : lastDate;
        bars.push_back({run.length, ended, run.ended < 0});
        FigureRow row;
        FigureCell before = textCell(run.lastBefore >= 0 ? shortDate(draws[size_t(run.lastBefore)].date) : QString());
        before.sortValue = run.lastBefore >= 0 ? draws[size_t(run.lastBefore)].date : QDate();
        FigureCell end = textCell(run.ended >= 0 ? shortDate(ended) : QStringLiteral("in corso"));
        end.sortValue = ended;
        row.drawIndex = run.ended;
        row.cells = {numberCell(qint64(i) + 1), numberCell(run.length), before, end};
        rows.push_back(std::move(row));
    }
    m_chart->setRuns(std::move(bars), meanRun);
    m_runs->setRows(std::move(rows));
}

void ProfileView::shareTableRow()
{
    if (m_tablesSharedByUser)
        return;
    // In proportion to what each needs when the row has room for both; otherwise the runs
    // whole (the table copied and saved), and the breakdown in what is left, scrolling.
    const int room = m_tables->width() - m_tables->handleWidth();
    const int runs = m_runs->sizeHint().width(), breakdown = m_breakdown->sizeHint().width();
    if (runs + breakdown <= room)
        m_tables->setSizes({runs, breakdown});
    else
        m_tables->setSizes({std::min(runs, room * 3 / 4), room - std::min(runs, room * 3 / 4)});
}

void ProfileView::resizeEvent(QResizeEvent *event)
{
    StatsView::resizeEvent(event);
    shareTableRow();
}

void ProfileView::saveOptions(QSettings &settings) const
{
    settings.setValue(QStringLiteral("scheda/ruota"), m_wheel->currentIndex());
    settings.setValue(QStringLiteral("scheda/combinazione"), m_combination->text());
}

void ProfileView::loadOptions(const QSettings &settings)
{
    const QSignalBlocker quiet(m_wheel);
    m_wheel->setCurrentIndex(std::clamp(settings.value(QStringLiteral("scheda/ruota"), 0).toInt(), 0, m_wheel->count() - 1));
    m_combination->setText(settings.value(QStringLiteral("scheda/combinazione"), QStringLiteral("1")).toString());
}

void ProfileView::applyFontSizes()
{
    const QFontMetrics metrics = m_combination->fontMetrics();
    m_combination->setMaximumWidth(metrics.horizontalAdvance(QStringLiteral("0000000000000")) + metrics.averageCharWidth() * 3);
}

void ProfileView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        applyFontSizes();
    StatsView::changeEvent(event);
}

} // namespace quintavio
