#pragma once

#include "stats/MethodCheck.h"

#include <QWidget>

#include <vector>

namespace quintavio {

// How far a method's wins in each decade stand from what a fair draw gives, in standard
// errors (z): one bar per decade up or down from zero, with the lines at -2 and +2 that
// luck alone crosses about once in twenty decades. What it draws is the check's decade
// table, which its context menu copies.
class DecadeChart : public QWidget
{
    Q_OBJECT

public:
    explicit DecadeChart(QWidget *parent = nullptr);

    void setDecades(std::vector<stats::DecadeFigures> decades);
    const std::vector<stats::DecadeFigures> &decades() const { return m_decades; }
    // The figures drawn, tab-separated under a header line, as a spreadsheet pastes them.
    QString tableText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    // The decade under a point of the plot, -1 when none (an index of m_decades).
    int decadeAt(const QPoint &point) const;
    QRect plotArea() const;

    std::vector<stats::DecadeFigures> m_decades;
};

} // namespace quintavio
