#pragma once

#include "stats/MethodCheck.h"

#include "app/MethodBarChart.h"

#include <vector>

namespace quintavio {

// The wins of a method at each colpo as bars, beside the wins a fair draw gives at that
// colpo (a mark across each bar's place). What it draws is the method check's colpo table,
// which its context menu copies.
class ColpoChart : public MethodBarChart
{
    Q_OBJECT

public:
    explicit ColpoChart(QWidget *parent = nullptr);

    void setColpi(std::vector<stats::ColpoFigures> colpi);
    const std::vector<stats::ColpoFigures> &colpi() const { return m_colpi; }
    QString tableText() const override;
    std::vector<Label> labels() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    int barCount() const override { return int(m_colpi.size()); }
    QString barToolTip(int bar) const override;
    int titleHeight() const override;

private:
    // The counts up the side: the top of the scale and the step between counts.
    struct Axis
    {
        double highest = 1;
        double step = 1;
    };
    Axis axis() const;
    bool legendOnTwoLines() const;

    std::vector<stats::ColpoFigures> m_colpi;
};

} // namespace quintavio
