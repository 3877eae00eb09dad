#include "app/FrequencyView.h"

#include "app/ControlNames.h"
#include "app/FigureTable.h"
#include "app/StatsControls.h"
#include "stats/IndexedHistory.h"
#include "stats/FairDraw.h"
#include "stats/PeriodCounts.h"
#include "stats/Uniformity.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QSettings>
#include <QVBoxLayout>

#include <algorithm>

namespace quintavio {

FrequencyView::FrequencyView(QWidget *parent)
    : StatsView(parent)
    , m_wheel(wheelChoice(this))
    , m_period(new QComboBox(this))
    , m_from(new QDateEdit(this))
    , m_until(new QDateEdit(this))
    , m_summary(new QLabel(this))
    , m_table(new FigureTable(this))
{
    m_wheel->setObjectName(QLatin1String(control::frequencyWheel));
    m_period->setObjectName(QLatin1String(control::frequencyPeriod));
    m_from->setObjectName(QLatin1String(control::frequencyFrom));
    m_until->setObjectName(QLatin1String(control::frequencyUntil));
    m_summary->setObjectName(QLatin1String(control::frequencySummary));
    for (const char *caption : {"Ultime 18 estrazioni", "Ultime 90 estrazioni", "Ultime 180 estrazioni",
                                "Anno dell'estrazione", "Tutto lo storico", "Tra due date"})
        m_period->addItem(QString::fromUtf8(caption));
    m_period->setCurrentIndex(Last90);
    for (QDateEdit *edit : {m_from, m_until}) {
        edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        edit->setCalendarPopup(true);
        edit->setMinimumDate(QDate(1871, 1, 1));
        edit->setEnabled(false);
    }
    m_from->setDate(QDate(1871, 1, 1));
    m_until->setDate(QDate::currentDate());
    m_table->figures()->setHeaders({QStringLiteral("Ruota"), QStringLiteral("Numero"), QStringLiteral("Frequenza"),
                                    QStringLiteral("Attesa"), QStringLiteral("z"), QStringLiteral("Posto")});
    auto *options = new QHBoxLayout;
    options->addWidget(m_wheel);
    options->addWidget(m_period);
    options->addWidget(new QLabel(QStringLiteral("dal"), this));
    options->addWidget(m_from);
    options->addWidget(new QLabel(QStringLiteral("al"), this));
    options->addWidget(m_until);
    options->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addWidget(m_summary);
    layout->addWidget(m_table);
    m_summary->setWordWrap(true);
    connect(m_wheel, &QComboBox::currentIndexChanged, this, &StatsView::optionsChanged);
    connect(m_period, &QComboBox::currentIndexChanged, this, [this](int choice) {
        m_from->setEnabled(choice == BetweenDates);
        m_until->setEnabled(choice == BetweenDates);
        Q_EMIT optionsChanged();
    });
    connect(m_from, &QDateEdit::dateChanged, this, &StatsView::optionsChanged);
    connect(m_until, &QDateEdit::dateChanged, this, &StatsView::optionsChanged);
    connect(m_table, &FigureTable::rowActivated, this, [this](const FigureRow &row) {
        Q_EMIT combinationPicked(row.wheel, row.combination);
    });
}

stats::Period FrequencyView::periodOf(PeriodChoice choice, const StatsState &state, const QDate &from,
                                      const QDate &until)
{
    const stats::Period whole = state.period();
    const int last = state.lastCounted();
    const auto lastDraws = [&](int count) {
        const int first = std::max(0, last - count + 1);
        return stats::Period{last >= 0 ? state.history->draws[size_t(first)].date : whole.until, whole.until};
    };
    switch (choice) {
    case Last18:
        return lastDraws(18);
    case Last90:
        return lastDraws(90);
    case Last180:
        return lastDraws(180);
    case YearOfDraw:
        return stats::Period{QDate(whole.until.year(), 1, 1), whole.until};
    case WholeHistory:
        return whole;
    case BetweenDates:
        return stats::Period{from, until};
    }
    return whole;
}

void FrequencyView::showState(const StatsState &state)
{
    const stats::Period period = periodOf(PeriodChoice(m_period->currentIndex()), state, m_from->date(),
                                          m_until->date());
    std::vector<FigureRow> rows;
    QStringList summary, evennessByWheel;
    for (int wheel : chosenWheels(m_wheel)) {
        const stats::DrawRange range = state.indexed().range(period);
        const stats::WheelState own = state.indexed().wheelState(wheel, range);
        if (own.draws == 0)
            continue;
        if (summary.isEmpty()) {
            summary << QStringLiteral("Periodo dal %1 al %2, %3 estrazioni di %4")
                           .arg(shortDate(state.history->draws[size_t(range.first)].date),
                                shortDate(state.history->draws[size_t(range.last)].date))
                           .arg(own.draws)
                           .arg(statsWheelName(wheel));
        }
        // What a fair draw gives over the same draws, and how evenly the wheel's numbers
        // came out (the corrected chi-square; on Tutte every wheel's exit counts).
        const stats::PeriodCounts counts = stats::countPeriod(state.history->draws, wheel, period);
        const stats::Expectation expected = stats::expectedFrequency(1, counts.draws);
        const stats::Uniformity evenness = stats::uniformity(counts.timesOut);
        evennessByWheel << QStringLiteral("%1 %2 (p %3)")
                               .arg(statsWheelName(wheel), QLocale(QLocale::Italian).toString(evenness.chiSquare, 'f', 1),
                                    QLocale(QLocale::Italian).toString(evenness.pValue, 'f', 3));
        // Rank by frequency, most frequent first; equal frequencies share the rank.
        std::vector<int> frequencies;
        for (const stats::NumberState &f : own.numbers)
            frequencies.push_back(f.frequency);
        std::sort(frequencies.begin(), frequencies.end(), std::greater<>());
        for (int number = 1; number <= highestNumber; ++number) {
            const stats::NumberState &f = own.numbers[size_t(number - 1)];
            const int rank = int(std::lower_bound(frequencies.begin(), frequencies.end(), f.frequency,
                                                  std::greater<>())
                                 - frequencies.begin())
                + 1;
            FigureRow row;
            row.wheel = wheel;
            row.combination = QString::number(number);
            FigureCell numberShown = numberCell(number);
            numberShown.marks = state.marksOf(wheel, number);
            row.cells = {textCell(statsWheelName(wheel)), numberShown, numberCell(f.frequency),
                         realCell(expected.expected, 1), realCell(expected.z(f.frequency), 2), numberCell(rank)};
            rows.push_back(std::move(row));
        }
    }
    if (!evennessByWheel.isEmpty())
        summary << QStringLiteral("Chi quadro corretto (89 gradi di libertà): ") + evennessByWheel.join(QStringLiteral("; "));
    m_summary->setText(summary.join(QLatin1Char('\n')));
    m_table->setRows(std::move(rows));
}

void FrequencyView::saveOptions(QSettings &settings) const
{
    settings.setValue(QStringLiteral("frequenze/ruota"), m_wheel->currentIndex());
    settings.setValue(QStringLiteral("frequenze/periodo"), m_period->currentIndex());
    settings.setValue(QStringLiteral("frequenze/dal"), m_from->date());
    settings.setValue(QStringLiteral("frequenze/al"), m_until->date());
}

void FrequencyView::loadOptions(const QSettings &settings)
{
    const QSignalBlocker a(m_wheel), b(m_period), c(m_from), d(m_until);
    m_wheel->setCurrentIndex(std::clamp(settings.value(QStringLiteral("frequenze/ruota"), 0).toInt(), 0,
                                        m_wheel->count() - 1));
    m_period->setCurrentIndex(std::clamp(settings.value(QStringLiteral("frequenze/periodo"), int(Last90)).toInt(), 0,
                                         m_period->count() - 1));
    m_from->setDate(settings.value(QStringLiteral("frequenze/dal"), m_from->date()).toDate());
    m_until->setDate(settings.value(QStringLiteral("frequenze/al"), m_until->date()).toDate());
    m_from->setEnabled(m_period->currentIndex() == BetweenDates);
    m_until->setEnabled(m_period->currentIndex() == BetweenDates);
}

} // namespace quintavio
