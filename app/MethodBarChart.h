#pragma once

#include <QString>
#include <QWidget>

namespace quintavio {

// A chart of one bar per row of a method check's table (its colpi, its decades). What the
// charts share lives here: sizes that follow the font, the plot area to the right of the
// value axis, the tooltip of the bar under the pointer, and the context menu entry that
// copies the table the chart draws.
class MethodBarChart : public QWidget
{
    Q_OBJECT

public:
    // `copyCaption` names the context menu's entry; `widestAxisLabel` is the widest text
    // the value axis writes, which sets the plot's left edge.
    MethodBarChart(const QString &copyCaption, const QString &widestAxisLabel, QWidget *parent);

    // The figures drawn, tab-separated under a header line, as a spreadsheet pastes them.
    virtual QString tableText() const = 0;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;

    QRect plotArea() const;
    // The bar under a point of the plot (0 for the leftmost), -1 when none.
    int barAt(const QPoint &point) const;

    virtual int barCount() const = 0;
    virtual QString barToolTip(int bar) const = 0;

private:
    QString m_widestAxisLabel;
};

} // namespace quintavio
