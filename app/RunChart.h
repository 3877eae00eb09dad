#pragma once

#include <QDate>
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

    explicit RunChart(QWidget *parent = nullptr);

    void setRuns(std::vector<Bar> bars, double expectedLength);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<Bar> m_bars;
    double m_expected = 0;
};

} // namespace quintavio
