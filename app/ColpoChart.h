#pragma once

#include "stats/MethodCheck.h"

#include <QWidget>

#include <vector>

namespace quintavio {

// The wins of a method at each colpo as bars, beside the wins a fair draw gives at that
// colpo (a mark across each bar's place). What it draws is the method check's colpo table,
// which its context menu copies.
class ColpoChart : public QWidget
{
    Q_OBJECT

public:
    explicit ColpoChart(QWidget *parent = nullptr);

    void setColpi(std::vector<stats::ColpoFigures> colpi);
    const std::vector<stats::ColpoFigures> &colpi() const { return m_colpi; }
    // The figures drawn, tab-separated under a header line, as a spreadsheet pastes them.
    QString tableText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    // The colpo under a point of the plot, 0 when none.
    int colpoAt(const QPoint &point) const;
    QRect plotArea() const;

    std::vector<stats::ColpoFigures> m_colpi;
};

} // namespace quintavio
