#pragma once

#include "app/StatsView.h"

class QCheckBox;
class QComboBox;

namespace quintavio {

// "Ritardatari": for the ten wheels, Tutte and the national wheel, the numbers by delay
// with their maximum delay, frequency and last date; the first ten of each wheel, or
// every number on request.
class DelayView : public StatsView
{
    Q_OBJECT

public:
    explicit DelayView(QWidget *parent = nullptr);

    void showState(const StatsState &state) override;
    FigureTable *table() const override { return m_table; }
    void saveOptions(QSettings &settings) const override;
    void loadOptions(const QSettings &settings) override;

    // How many numbers of each wheel are shown when not all are.
    static constexpr int kFirstRows = 10;

private:
    QComboBox *m_wheel;
    QCheckBox *m_everyNumber;
    FigureTable *m_table;
};

} // namespace quintavio
