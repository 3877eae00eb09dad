#pragma once

#include <QRectF>
#include <QString>
#include <QWidget>

#include <vector>

class QPainter;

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

    // A text the chart writes, and where.
    struct Label
    {
        QRectF rect;
        QString text;
        int flags = 0; // Qt::Alignment and Qt::TextFlag
    };

    // The figures drawn, tab-separated under a header line, as a spreadsheet pastes them.
    virtual QString tableText() const = 0;
    // The texts written at the chart's present size (its title or legend, the values up
    // the side, the bars' names along the bottom), none over another.
    virtual std::vector<Label> labels() const = 0;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;

    // Right of the value axis, below the title or legend, above the bars' names.
    QRect plotArea() const;
    // The height the title or legend takes over the plot at the chart's width.
    virtual int titleHeight() const = 0;
    // The bars' names along the bottom: every `step`-th from the first, centred under its
    // bar, and the last one too when it has room.
    std::vector<Label> barNames(const std::vector<QString> &names, int step) const;
    // The values up the side, centred on their heights; one that would touch another is
    // left out.
    std::vector<Label> axisValues(const std::vector<std::pair<double, QString>> &values) const;
    void drawLabels(QPainter &painter, const std::vector<Label> &labels) const;
    // The bar under a point of the plot (0 for the leftmost), -1 when none.
    int barAt(const QPoint &point) const;

    virtual int barCount() const = 0;
    virtual QString barToolTip(int bar) const = 0;

private:
    QString m_widestAxisLabel;
};

} // namespace quintavio
