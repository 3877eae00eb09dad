#pragma once

#include "app/StatsView.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSplitter;

namespace quintavio {

class RunChart;

// "Scheda": one number or ambo on one wheel (picked by a double click in another view, or
// typed) in the state shown: its runs drawn over time beside the mean run of a fair draw,
// every run in the table (longest first on request, by clicking its header), its
// frequency by position and by month of the year, and its records.
class ProfileView : public StatsView
{
    Q_OBJECT

public:
    explicit ProfileView(QWidget *parent = nullptr);

    void showState(const StatsState &state) override;
    FigureTable *table() const override { return m_runs; }
    void saveOptions(QSettings &settings) const override;
    void loadOptions(const QSettings &settings) override;

    // Shows a combination ("25" or "25-90") on a wheel.
    void setCombination(int wheel, const QString &combination);

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showRuns(const std::vector<stats::Run> &runs, const stats::History &draws, int lastCounted, double meanRun);
    // The two tables share their row by the width each needs, until the user moves the
    // handle between them.
    void shareTableRow();

    // The combination field's width, from the font.
    void applyFontSizes();

    QComboBox *m_wheel;
    QLineEdit *m_combination;
    QLabel *m_summary;
    RunChart *m_chart;
    FigureTable *m_runs;
    FigureTable *m_breakdown;
    QSplitter *m_tables;
    bool m_tablesSharedByUser = false;
};

} // namespace quintavio
