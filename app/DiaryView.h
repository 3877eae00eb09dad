#pragma once

#include "app/StatsView.h"

class QLabel;

namespace quintavio {

// "Diario": the forecasts kept in the user's diary (the store the command line's diary
// uses), each sorte followed through the draws up to the state shown, as the draw table
// moves: won (colpo, date, wheels, gross and net win), lost, or open while its colpi lie
// after the draw on screen; above the table, the ledger of what was staked and won beside
// a fair draw.
class DiaryView : public StatsView
{
    Q_OBJECT

public:
    explicit DiaryView(QWidget *parent = nullptr);

    void showState(const StatsState &state) override;
    FigureTable *table() const override { return m_table; }
    bool wantsLandscape() const override { return true; }

private:
    QLabel *m_summary;
    FigureTable *m_table;
};

} // namespace quintavio
