#pragma once

#include "stats/MethodCheck.h"

#include "app/MethodBarChart.h"

#include <vector>

namespace quintavio {

// How far a method's wins in each decade stand from what a fair draw gives, in standard
// errors (z): one bar per decade up or down from zero, with the lines at -2 and +2 that
// luck alone crosses about once in twenty decades. What it draws is the check's decade
// table, which its context menu copies.
class DecadeChart : public MethodBarChart
{
    Q_OBJECT

public:
    explicit DecadeChart(QWidget *parent = nullptr);

    void setDecades(std::vector<stats::DecadeFigures> decades);
    const std::vector<stats::DecadeFigures> &decades() const { return m_decades; }
    QString tableText() const override;
    std::vector<Label> labels() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    int barCount() const override { return int(m_decades.size()); }
    QString barToolTip(int bar) const override;
    int titleHeight() const override;

private:
    // How many standard errors the scale reaches each way (at least 3).
    double reach() const;

    std::vector<stats::DecadeFigures> m_decades;
};

} // namespace quintavio
