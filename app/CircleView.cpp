#include "app/CircleView.h"

#include "app/CircleChart.h"
#include "app/ControlNames.h"
#include "app/FigureTable.h"
#include "app/StatsControls.h"
#include "stats/CircleFigures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace quintavio {

namespace {

// The wheels a draw shows on the circle: the ten and the national wheel.
void addWheels(QComboBox *choice)
{
    for (int wheel = 0; wheel <= nationalWheelIndex; ++wheel)
        choice->addItem(statsWheelName(wheel), wheel);
}

QString joinedNumbers(const std::vector<int> &numbers)
{
    QStringList parts;
    for (int n : numbers)
        parts << QString::number(n);
    return parts.join(QLatin1Char('-'));
}

} // namespace

CircleView::CircleView(QWidget *parent)
    : StatsView(parent)
    , m_first(new QComboBox(this))
    , m_second(new QComboBox(this))
    , m_diameters(new QCheckBox(QStringLiteral("D&iametri"), this))
    , m_chart(new CircleChart(this))
    , m_table(new FigureTable(this))
{
    m_first->setObjectName(QLatin1String(control::circleFirstWheel));
    m_second->setObjectName(QLatin1String(control::circleSecondWheel));
    m_diameters->setObjectName(QLatin1String(control::circleDiameters));
    m_chart->setObjectName(QLatin1String(control::circleChart));
    addWheels(m_first);
    m_second->addItem(QStringLiteral("nessuna"), -1);
    addWheels(m_second);
    m_diameters->setToolTip(QStringLiteral("Mostra i 45 diametri del cerchio"));
    m_table->figures()->setHeaders({QStringLiteral("Figura"), QStringLiteral("Numeri"), QStringLiteral("Posizioni"),
                                    QStringLiteral("Probabilità per estrazione")});
    m_table->setSortingEnabled(false);

    auto *options = new QHBoxLayout;
    auto *firstLabel = new QLabel(QStringLiteral("&Ruota:"), this);
    firstLabel->setBuddy(m_first);
    auto *secondLabel = new QLabel(QStringLiteral("Seconda ruo&ta:"), this);
    secondLabel->setBuddy(m_second);
    options->addWidget(firstLabel);
    options->addWidget(m_first);
    options->addSpacing(fontMetrics().averageCharWidth() * 2);
    options->addWidget(secondLabel);
    options->addWidget(m_second);
    options->addSpacing(fontMetrics().averageCharWidth() * 2);
    options->addWidget(m_diameters);
    options->addStretch();
    auto *legend = new QLabel(QStringLiteral("Cerchi pieni: i numeri della ruota con la loro posizione; anelli: quelli "
                                             "della seconda ruota. Ogni corda porta la distanza fra i due numeri; le "
                                             "figure regolari e i rettangoli sono a colori. La probabilità è quella di "
                                             "un'estrazione casuale di contenere almeno una figura di quel tipo."),
                              this);
    legend->setWordWrap(true);
    auto *body = new QHBoxLayout;
    body->addWidget(m_chart, 3);
    body->addWidget(m_table, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addWidget(legend);
    layout->addLayout(body, 1);

    const auto changed = [this] {
        showDraw(m_draw);
        Q_EMIT optionsChanged();
    };
    connect(m_first, &QComboBox::currentIndexChanged, this, changed);
    connect(m_second, &QComboBox::currentIndexChanged, this, changed);
    connect(m_diameters, &QCheckBox::toggled, this, [this](bool on) {
        m_chart->setDiametersShown(on);
        Q_EMIT optionsChanged();
    });
}

void CircleView::showState(const StatsState &state)
{
    showDraw(state.shownDraw());
}

void CircleView::showDraw(const Draw &draw)
{
    m_draw = draw;
    const int first = m_first->currentData().toInt();
    int second = m_second->currentData().toInt();
    if (second == first)
        second = -1;
    std::vector<CircleChart::Mark> marks;
    const bool firstDrawn = draw.drawn(first);
    const bool secondDrawn = second >= 0 && draw.drawn(second);
    for (int w : {first, second}) {
        if (w < 0 || !draw.drawn(w))
            continue;
        for (int p = 0; p < numbersPerWheel; ++p)
            marks.push_back({draw.wheels[std::size_t(w)].numbers[std::size_t(p)], w, p + 1, w == second});
    }
    std::vector<stats::FoundFigure> figures;
    std::vector<FigureRow> rows;
    if (firstDrawn) {
        const bool couple = secondDrawn;
        const stats::CircleMarks circle = couple ? stats::marksOf(draw.wheels[std::size_t(first)], draw.wheels[std::size_t(second)])
                                                 : stats::marksOf(draw.wheels[std::size_t(first)]);
        for (const stats::CircleFigure &figure : stats::CircleFigure::regularAndRectangle()) {
            if (!couple && figure.vertexCount() > numbersPerWheel)
                continue;
            const double chance = stats::figureChance(figure, couple ? 2 : 1).value();
            for (stats::FoundFigure &found : stats::findFigures(figure, circle)) {
                QStringList positions;
                for (const std::vector<stats::DrawnPlace> &where :
                     stats::drawnPlaces(draw, first, couple ? second : -1, found.numbers)) {
                    QStringList both;
                    for (const stats::DrawnPlace &place : where)
                        both << stats::wheelCode(place.wheel) + QString::number(place.position);
                    positions << both.join(QLatin1Char('/'));
                }
                FigureRow row;
                FigureCell name = textCell(found.figure.title());
                name.toolTip = couple ? QStringLiteral("Sui dieci numeri delle due ruote")
                                      : QStringLiteral("Sui cinque numeri della ruota");
                row.cells = {name, textCell(joinedNumbers(found.numbers)), textCell(positions.join(QLatin1Char('-'))),
                             textCell(chanceText(chance))};
                rows.push_back(std::move(row));
                figures.push_back(std::move(found));
            }
        }
    }
    m_chart->setDraw(std::move(marks), std::move(figures));
    m_table->setRows(std::move(rows));
}

void CircleView::saveOptions(QSettings &settings) const
{
    settings.setValue(QStringLiteral("ciclometria/ruota"), m_first->currentIndex());
    settings.setValue(QStringLiteral("ciclometria/seconda"), m_second->currentIndex());
    settings.setValue(QStringLiteral("ciclometria/diametri"), m_diameters->isChecked());
}

void CircleView::loadOptions(const QSettings &settings)
{
    const QSignalBlocker firstQuiet(m_first), secondQuiet(m_second), diametersQuiet(m_diameters);
    m_first->setCurrentIndex(
        std::clamp(settings.value(QStringLiteral("ciclometria/ruota"), 0).toInt(), 0, m_first->count() - 1));
    m_second->setCurrentIndex(
        std::clamp(settings.value(QStringLiteral("ciclometria/seconda"), 0).toInt(), 0, m_second->count() - 1));
    m_diameters->setChecked(settings.value(QStringLiteral("ciclometria/diametri"), false).toBool());
    m_chart->setDiametersShown(m_diameters->isChecked());
}

} // namespace quintavio
