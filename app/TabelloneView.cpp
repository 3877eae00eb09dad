#include "app/TabelloneView.h"

#include "app/ControlNames.h"
#include "app/FigureTable.h"
#include "app/StatsControls.h"
#include "stats/FairDraw.h"
#include "stats/FigureDecimals.h"
#include "stats/IndexedHistory.h"
#include "stats/Tabellone.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSettings>
#include <QVBoxLayout>

#include <map>

namespace quintavio {

TabelloneView::TabelloneView(QWidget *parent)
    : StatsView(parent)
    , m_wheel(wheelChoice(this))
    , m_table(new FigureTable(this))
{
    m_wheel->setObjectName(QLatin1String(control::tabelloneWheel));
    // The ten and the national wheel: Tutte has no positions.
    m_wheel->removeItem(m_wheel->findData(stats::kTutte));
    m_table->setSortingEnabled(false);
    m_table->setColumnSample(QStringLiteral("000"));
    auto *legend = new QLabel(QStringLiteral("Righe per ritardo; per ogni ruota cinque colonne, una per posizione "
                                             "dell'ultima uscita. In blu i sincroni (numeri usciti insieme e non più "
                                             "usciti); \"Attesi\": i numeri che il caso mette in media in quella riga "
                                             "di una ruota."),
                              this);
    legend->setWordWrap(true);
    auto *options = new QHBoxLayout;
    options->addWidget(m_wheel);
    options->addWidget(legend, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addWidget(m_table);
    connect(m_wheel, &QComboBox::currentIndexChanged, this, &StatsView::optionsChanged);
    connect(m_table, &FigureTable::rowActivated, this, [this](const FigureRow &) {
        const QModelIndex current = m_table->currentIndex();
        const QString number = current.data().toString();
        const int column = current.column() - 2;
        if (column >= 0 && !number.isEmpty() && column / numbersPerWheel < int(m_shownWheels.size()))
            Q_EMIT combinationPicked(m_shownWheels[size_t(column / numbersPerWheel)], number);
    });
}

void TabelloneView::showState(const StatsState &state)
{
    std::vector<int> wheels;
    for (int wheel : chosenWheels(m_wheel)) {
        if (wheel != stats::kTutte)
            wheels.push_back(wheel);
    }
    const stats::GameState &game = state.game();
    // The rows of every wheel shown, by delay (highest first), and the wheels drawn.
    std::map<int, std::vector<std::pair<size_t, const stats::TabelloneRow *>>, std::greater<>> byDelay;
    std::vector<std::vector<stats::TabelloneRow>> rowsOf(wheels.size());
    m_shownWheels.clear();
    for (int wheel : wheels) {
        const stats::WheelState &own = game.wheels[size_t(wheel)];
        if (own.draws == 0)
            continue;
        const size_t at = m_shownWheels.size();
        m_shownWheels.push_back(wheel);
        rowsOf[at] = stats::tabelloneRows(own);
        for (const stats::TabelloneRow &row : rowsOf[at])
            byDelay[row.delay].emplace_back(at, &row);
    }
    QStringList headers{QStringLiteral("Ritardo"), QStringLiteral("Attesi")};
    for (int wheel : m_shownWheels) {
        for (int p = 1; p <= numbersPerWheel; ++p)
            headers << QStringLiteral("%1 %2").arg(stats::wheelCode(wheel)).arg(p);
    }
    if (headers != m_headers) {
        m_headers = headers;
        m_table->figures()->setHeaders(headers);
    }
    const long long draws = m_shownWheels.empty() ? 0 : game.wheels[size_t(m_shownWheels.front())].draws;
    std::vector<FigureRow> rows;
    for (const auto &[delay, entries] : byDelay) {
        FigureRow row;
        row.cells.resize(2 + m_shownWheels.size() * numbersPerWheel);
        row.cells[0] = numberCell(delay);
        const double expected = stats::expectedInTabelloneRow(delay, draws);
        row.cells[1] = realCell(expected, stats::decimalsShowing(expected));
        for (const auto &[at, tabelloneRow] : entries) {
            const int wheel = m_shownWheels[at];
            const bool sincroni = tabelloneRow->lastDraw >= 0 && tabelloneRow->count >= 2;
            for (int p = 0; p < numbersPerWheel; ++p) {
                int number = tabelloneRow->byPosition[size_t(p)];
                if (tabelloneRow->lastDraw < 0 && size_t(p) < tabelloneRow->neverOut.size())
                    number = tabelloneRow->neverOut[size_t(p)]; // never out: no position, in order
                if (number == 0)
                    continue;
                FigureCell cell = numberCell(number);
                cell.marks = state.marksOf(wheel, number) | (sincroni ? MarkSincrono : NoMark);
                if (sincroni)
                    cell.toolTip = QStringLiteral("%1 sincrona di %2").arg(stats::sincroniName(tabelloneRow->count),
                                                                           stats::wheelName(wheel));
                row.cells[2 + at * numbersPerWheel + size_t(p)] = cell;
            }
        }
        rows.push_back(std::move(row));
    }
    m_table->setRows(std::move(rows));
}

void TabelloneView::saveOptions(QSettings &settings) const
{
    settings.setValue(QStringLiteral("tabellone/ruota"), m_wheel->currentIndex());
}

void TabelloneView::loadOptions(const QSettings &settings)
{
    const QSignalBlocker quiet(m_wheel);
    m_wheel->setCurrentIndex(std::clamp(settings.value(QStringLiteral("tabellone/ruota"), 0).toInt(), 0,
                                        m_wheel->count() - 1));
}

} // namespace quintavio
