#pragma once

#include <QDate>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <vector>

namespace quintavio {

// A bar chart of a combination's runs over time: one bar per run without it, as long as
// the run, placed at the date the run ended (the run still going in red), with a line at
// the run length a fair draw gives on average. What it draws is also the table beside it.
class RunChart : public QWidget
{
    Q_OBJECT

public:
    struct Bar
    {
        int length = 0;
        QDate ended;       // the date of the exit that ended it, or of the last draw
        bool running = false;
    };

    // A text the chart writes, and where.
    struct Label
    {
        QRectF rect;
        QString text;
        int flags = 0; // Qt::Alignment and Qt::TextFlag
    };

    explicit RunChart(QWidget *parent = nullptr);

    void setRuns(std::vector<Bar> bars, double expectedLength);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The texts written at the chart's present size: the title, the years along the
    // bottom, a few lengths up the side and the fair draw's mean run, none over another.
    std::vector<Label> labels() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Where the bars stand, below the title and right of the lengths.
    struct Plot
    {
        int left = 0, top = 0, right = 0, bottom = 0;
        double yScale = 0;
        bool usable = false;
    };
    Plot plot() const;
    double xOf(const Plot &plot, const QDate &date) const;
    int longestRun() const;

    std::vector<Bar> m_bars;
    double m_expected = 0;
};

} // namespace quintavio
