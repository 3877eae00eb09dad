#include "app/MapView.h"

#include "app/FigureTable.h"
#include "app/StatsControls.h"
#include "stats/IndexedHistory.h"
#include "stats/FairDraw.h"

#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace quintavio {

MapView::MapView(QWidget *parent)
    : StatsView(parent)
    , m_table(new FigureTable(this))
{
    QStringList headers{QStringLiteral("Ruota")};
    for (int n = 1; n <= highestNumber; ++n)
        headers << QString::number(n);
    m_table->figures()->setHeaders(headers);
    m_table->setSortingEnabled(false);
    m_table->setAlternatingRowColors(false);
    m_table->setShowGrid(true);
    m_table->setColumnSample(QStringLiteral("0000"));
    m_table->setRowsSpanHeight(true);
    auto *legend = new QLabel(QStringLiteral("Ogni casella: il ritardo del numero sulla ruota. Colore: la probabilità di un "
                                             "ritardo così lungo per il caso, dal celeste (1 su 1) al bianco (1 su 30) al "
                                             "rosso (1 su 1.000 o meno). Bordo nero: i numeri "
                                             "dell'estrazione; bordo verde: le estrazioni successive segnate."),
                              this);
    legend->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(legend);
    layout->addWidget(m_table);
    connect(m_table, &FigureTable::rowActivated, this, [this](const FigureRow &row) {
        const QModelIndex current = m_table->currentIndex();
        if (current.column() >= 1)
            Q_EMIT combinationPicked(row.wheel, QString::number(current.column()));
    });
}

void MapView::showState(const StatsState &state)
{
    std::vector<FigureRow> rows;
    const Draw &shown = state.shownDraw();
    const stats::GameState &game = state.game();
    for (int wheel = 0; wheel <= nationalWheelIndex; ++wheel) {
        const stats::WheelState &own = game.wheels[size_t(wheel)];
        if (own.draws == 0)
            continue;
        FigureRow row;
        row.wheel = wheel;
        row.cells.push_back(textCell(statsWheelName(wheel)));
        for (int number = 1; number <= highestNumber; ++number) {
            const stats::NumberState &f = own.numbers[size_t(number - 1)];
            FigureCell cell = numberCell(f.delay);
            const double chance = stats::delayChance(1, f.delay, stats::wheelsTogether(wheel));
            cell.heat = rarityHeat(chance);
            cell.marks = (shown.wheels[size_t(wheel)].drawn && shown.wheels[size_t(wheel)].holds(number) ? MarkDrawn : 0)
                | (state.marksOf(wheel, number) & MarkNext);
            cell.toolTip = QStringLiteral("%1, numero %2\nritardo %3, massimo %4\nfrequenza %5 su %6 estrazioni\n"
                                          "ultima uscita %7\nprobabilità del ritardo %8")
                               .arg(statsWheelName(wheel))
                               .arg(number)
                               .arg(f.delay)
                               .arg(f.maxDelay)
                               .arg(f.frequency)
                               .arg(own.draws)
                               .arg(f.lastDate.isValid() ? shortDate(f.lastDate) : QStringLiteral("mai"))
                               .arg(chanceText(chance));
            row.cells.push_back(cell);
        }
        rows.push_back(std::move(row));
    }
    m_table->setRows(std::move(rows));
}

} // namespace quintavio
