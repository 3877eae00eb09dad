#pragma once

#include "app/StatsView.h"

class QComboBox;
class QDateEdit;
class QLabel;

namespace quintavio {

// "Frequenze": over a chosen period ending with the state shown (the last 18, 90 or 180
// draws, the year, the whole history) or between two dates, each number's frequency and
// its rank on its wheel.
class FrequencyView : public StatsView
{
    Q_OBJECT

public:
    explicit FrequencyView(QWidget *parent = nullptr);

    void showState(const StatsState &state) override;
    FigureTable *table() const override { return m_table; }
    void saveOptions(QSettings &settings) const override;
    void loadOptions(const QSettings &settings) override;

    enum PeriodChoice { Last18, Last90, Last180, YearOfDraw, WholeHistory, BetweenDates };
    // The period of a choice for a state.
    static stats::Period periodOf(PeriodChoice choice, const StatsState &state, const QDate &from, const QDate &until);

private:
    QComboBox *m_wheel;
    QComboBox *m_period;
    QDateEdit *m_from;
    QDateEdit *m_until;
    QLabel *m_summary;
    FigureTable *m_table;
};

} // namespace quintavio
