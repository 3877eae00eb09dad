#pragma once

#include "app/StatsView.h"

class QCheckBox;
class QComboBox;

namespace quintavio {

class CircleChart;

// "Ciclometria": the draw shown on the circle of 90, the numbers of one or two chosen
// wheels marked, the chords between them with their distances, the figures they make in
// colour (diametrali, terzine simmetriche, rettangoli, pentagoni ... on two wheels up to
// the decagono), the diameters on request; beside it the list of those figures with the
// chance a fair draw gives each per draw. Ctrl+C copies the picture, Ctrl+S saves it.
class CircleView : public StatsView
{
    Q_OBJECT

public:
    explicit CircleView(QWidget *parent = nullptr);

    void showState(const StatsState &state) override;
    FigureTable *table() const override { return m_table; }
    CircleChart *chart() const override { return m_chart; }
    void saveOptions(QSettings &settings) const override;
    void loadOptions(const QSettings &settings) override;

    // The draw on the circle: the wheels chosen of `draw` (shown with no state, for the
    // tests and the first paint).
    void showDraw(const Draw &draw);

private:
    QComboBox *m_first;
    QComboBox *m_second;
    QCheckBox *m_diameters;
    CircleChart *m_chart;
    FigureTable *m_table;
    Draw m_draw{};
};

} // namespace quintavio
