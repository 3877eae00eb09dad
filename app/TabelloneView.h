#pragma once

#include "app/StatsView.h"

#include <vector>

class QComboBox;

namespace quintavio {

// "Tabellone analitico": one row per delay, highest first, and five columns per wheel
// (the ten and the national one): each number in its row and in the column of the
// position it held when it last came out. Numbers sharing a row of a wheel are sincroni
// (bold blue); beside each row, how many numbers a fair draw puts in it on one wheel.
class TabelloneView : public StatsView
{
    Q_OBJECT

public:
    explicit TabelloneView(QWidget *parent = nullptr);

    void showState(const StatsState &state) override;
    FigureTable *table() const override { return m_table; }
    bool wantsLandscape() const override { return true; }
    void saveOptions(QSettings &settings) const override;
    void loadOptions(const QSettings &settings) override;

private:
    QComboBox *m_wheel;
    FigureTable *m_table;
    std::vector<int> m_shownWheels; // the wheels of the columns, five each
    QStringList m_headers;
};

} // namespace quintavio
