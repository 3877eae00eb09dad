#include "app/DelayView.h"

#include "app/ControlNames.h"
#include "app/FigureTable.h"
#include "app/StatsControls.h"
#include "stats/IndexedHistory.h"
#include "stats/FairDraw.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QSettings>
#include <QVBoxLayout>

namespace quintavio {

DelayView::DelayView(QWidget *parent)
    : StatsView(parent)
    , m_wheel(wheelChoice(this))
    , m_everyNumber(new QCheckBox(QStringLiteral("Tutti i numeri"), this))
    , m_table(new FigureTable(this))
{
    m_wheel->setObjectName(QLatin1String(control::delayWheel));
    m_everyNumber->setObjectName(QLatin1String(control::delayEveryNumber));
    m_table->figures()->setHeaders({QStringLiteral("Ruota"), QStringLiteral("Posto"), QStringLiteral("Numero"),
                                    QStringLiteral("Ritardo"), QStringLiteral("Rit. max"),
                                    QStringLiteral("Frequenza"), QStringLiteral("Ultima uscita"),
                                    QStringLiteral("Prob. del ritardo")});
    auto *options = new QHBoxLayout;
    options->addWidget(m_wheel);
    options->addWidget(m_everyNumber);
    options->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addWidget(m_table);
    connect(m_wheel, &QComboBox::currentIndexChanged, this, &StatsView::optionsChanged);
    connect(m_everyNumber, &QCheckBox::toggled, this, &StatsView::optionsChanged);
    connect(m_table, &FigureTable::rowActivated, this, [this](const FigureRow &row) {
        Q_EMIT combinationPicked(row.wheel, row.combination);
    });
}

void DelayView::showState(const StatsState &state)
{
    std::vector<FigureRow> rows;
    const int shownPerWheel = m_everyNumber->isChecked() ? highestNumber : kFirstRows;
    const stats::GameState &game = state.game();
    for (int wheel : chosenWheels(m_wheel)) {
        const stats::WheelState &own = game.wheels[size_t(wheel)];
        if (own.draws == 0)
            continue; // a wheel not drawn yet (the national one before it began)
        // The numbers by delay, the longest first; equal delays by number.
        std::array<int, highestNumber> order{};
        for (int i = 0; i < highestNumber; ++i)
            order[size_t(i)] = i;
        std::stable_sort(order.begin(), order.end(), [&own](int a, int b) {
            return own.numbers[size_t(a)].delay > own.numbers[size_t(b)].delay;
        });
        for (int i = 0; i < shownPerWheel; ++i) {
            const int number = order[size_t(i)] + 1;
            const stats::NumberState &f = own.numbers[size_t(number - 1)];
            FigureRow row;
            row.wheel = wheel;
            row.combination = QString::number(number);
            FigureCell numberShown = numberCell(number);
            numberShown.marks = state.marksOf(wheel, number);
            FigureCell last = textCell(shortDate(f.lastDate));
            last.sortValue = f.lastDate;
            // The chance of a delay at least this long for a given number: q^d, q^(10d) on Tutte.
            const double chance = stats::delayChance(1, f.delay, stats::wheelsTogether(wheel));
            FigureCell chanceShown = textCell(chanceText(chance));
            chanceShown.sortValue = chance;
            row.cells = {textCell(statsWheelName(wheel)), numberCell(i + 1), numberShown, numberCell(f.delay),
                         numberCell(f.maxDelay), numberCell(f.frequency), last, chanceShown};
            rows.push_back(std::move(row));
        }
    }
    m_table->setRows(std::move(rows));
}

void DelayView::saveOptions(QSettings &settings) const
{
    settings.setValue(QStringLiteral("ritardatari/ruota"), m_wheel->currentIndex());
    settings.setValue(QStringLiteral("ritardatari/tutti"), m_everyNumber->isChecked());
}

void DelayView::loadOptions(const QSettings &settings)
{
    const QSignalBlocker wheelQuiet(m_wheel), everyQuiet(m_everyNumber);
    m_wheel->setCurrentIndex(std::clamp(settings.value(QStringLiteral("ritardatari/ruota"), 0).toInt(), 0,
                                        m_wheel->count() - 1));
    m_everyNumber->setChecked(settings.value(QStringLiteral("ritardatari/tutti"), false).toBool());
}

} // namespace quintavio
