#pragma once

#include "app/StatsView.h"

class QComboBox;
class QSpinBox;

namespace quintavio {

// "Ambi": the ambi ritardatari of each wheel and of Tutte, the longest delays first, with
// their maximum delay, frequency and last date.
class AmbiView : public StatsView
{
    Q_OBJECT

public:
    explicit AmbiView(QWidget *parent = nullptr);

    void showState(const StatsState &state) override;
    FigureTable *table() const override { return m_table; }
    void saveOptions(QSettings &settings) const override;
    void loadOptions(const QSettings &settings) override;

private:
    QComboBox *m_wheel;
    QSpinBox *m_perWheel;
    FigureTable *m_table;
};

} // namespace quintavio
