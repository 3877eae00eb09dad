#pragma once

#include "app/StatsView.h"

namespace quintavio {

// "Mappa": a heat map of the wheels by the numbers 1 to 90, each cell showing the
// number's delay and coloured by how rare such a delay is; the numbers of the draw shown
// are outlined, those of the draws after the state outlined in green. Hovering a cell
// shows its figures.
class MapView : public StatsView
{
    Q_OBJECT

public:
    explicit MapView(QWidget *parent = nullptr);

    void showState(const StatsState &state) override;
    FigureTable *table() const override { return m_table; }
    bool wantsLandscape() const override { return true; }

private:
    FigureTable *m_table;
};

} // namespace quintavio
