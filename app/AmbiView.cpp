#include "app/AmbiView.h"

#include "app/ControlNames.h"
#include "app/FigureTable.h"
#include "app/StatsControls.h"
#include "app/StatsWheels.h"
#include "stats/IndexedHistory.h"
#include "stats/FairDraw.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>

namespace quintavio {

AmbiView::AmbiView(QWidget *parent)
    : StatsView(parent)
    , m_wheel(wheelChoice(this))
    , m_perWheel(new QSpinBox(this))
    , m_table(new FigureTable(this))
{
    m_wheel->setObjectName(QLatin1String(control::ambiWheel));
    m_perWheel->setObjectName(QLatin1String(control::ambiPerWheel));
    // The ambi of the national wheel are left out, as the view studies the ten wheels and
    // Tutte: the last entry of the choice is the national wheel.
    m_wheel->removeItem(m_wheel->count() - 1);
    m_perWheel->setRange(1, 4005);
    m_perWheel->setValue(20);
    m_perWheel->setPrefix(QStringLiteral("primi "));
    m_perWheel->setSuffix(QStringLiteral(" per ruota"));
    m_table->figures()->setHeaders({QStringLiteral("Ruota"), QStringLiteral("Posto"), QStringLiteral("Ambo"),
                                    QStringLiteral("Ritardo"), QStringLiteral("Rit. max"),
                                    QStringLiteral("Frequenza"), QStringLiteral("Ultima uscita"),
                                    QStringLiteral("Prob. del ritardo")});
    auto *options = new QHBoxLayout;
    options->addWidget(m_wheel);
    options->addWidget(m_perWheel);
    options->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addWidget(m_table);
    connect(m_wheel, &QComboBox::currentIndexChanged, this, &StatsView::optionsChanged);
    connect(m_perWheel, &QSpinBox::valueChanged, this, &StatsView::optionsChanged);
    connect(m_table, &FigureTable::rowActivated, this, [this](const FigureRow &row) {
        Q_EMIT combinationPicked(row.wheel, row.combination);
    });
}

void AmbiView::showState(const StatsState &state)
{
    std::vector<FigureRow> rows;
    for (int wheel : chosenWheels(m_wheel)) {
        if (wheel == nationalWheelIndex)
            continue;
        if (state.game().wheels[size_t(wheel)].draws == 0)
            continue;
        // Every ambo after the last draw counted, the longest delay first (equal delays in
        // ascending order, as the command line lists them).
        std::vector<stats::DelayFigures> ambi = state.indexed().ambiAfter(wheel, state.lastCounted());
        std::stable_sort(ambi.begin(), ambi.end(), [](const auto &a, const auto &b) { return a.delay > b.delay; });
        for (int i = 0; i < m_perWheel->value() && i < int(ambi.size()); ++i) {
            const stats::DelayFigures &f = ambi[size_t(i)];
            FigureRow row;
            row.wheel = wheel;
            row.combination = f.combination.text();
            FigureCell ambo = textCell(f.combination.text());
            ambo.sortValue = f.combination.at(0) * 100 + f.combination.at(1);
            ambo.marks = state.marksOf(wheel, f.combination);
            FigureCell last = textCell(shortDate(f.lastDate));
            last.sortValue = f.lastDate;
            const double chance = stats::delayChance(2, f.delay, stats::wheelsTogether(wheel));
            FigureCell chanceShown = textCell(chanceText(chance));
            chanceShown.sortValue = chance;
            row.cells = {textCell(statsWheelName(wheel)), numberCell(i + 1), ambo, numberCell(f.delay),
                         numberCell(f.maxDelay), numberCell(f.frequency), last, chanceShown};
            rows.push_back(std::move(row));
        }
    }
    m_table->setRows(std::move(rows));
}

void AmbiView::saveOptions(QSettings &settings) const
{
    settings.setValue(QStringLiteral("ambi/ruota"), m_wheel->currentIndex());
    settings.setValue(QStringLiteral("ambi/quanti"), m_perWheel->value());
}

void AmbiView::loadOptions(const QSettings &settings)
{
    const QSignalBlocker a(m_wheel), b(m_perWheel);
    m_wheel->setCurrentIndex(std::clamp(settings.value(QStringLiteral("ambi/ruota"), 0).toInt(), 0, m_wheel->count() - 1));
    m_perWheel->setValue(settings.value(QStringLiteral("ambi/quanti"), 20).toInt());
}

} // namespace quintavio
