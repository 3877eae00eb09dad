#include "app/RunChart.h"

#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quintavio {

RunChart::RunChart(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// Sizes follow the font: about fifteen lines of text by sixty characters.
QSize RunChart::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    return {metrics.averageCharWidth() * 60, metrics.height() * 15};
}

QSize RunChart::minimumSizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    return {metrics.averageCharWidth() * 20, metrics.height() * 8};
}

void RunChart::setRuns(std::vector<Bar> bars, double expectedLength)
{
    m_bars = std::move(bars);
    m_expected = expectedLength;
    update();
}

void RunChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const QFontMetrics metrics = fontMetrics();
    const int left = metrics.horizontalAdvance(QStringLiteral("00000")) + 8;
    const int bottom = height() - metrics.height() - 6;
    const int top = metrics.height() + 4;
    const int right = width() - 8;
    if (m_bars.empty() || right <= left || bottom <= top) {
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Scegliere un numero o un ambo e una ruota"));
        return;
    }
    const QDate first = m_bars.front().ended, last = m_bars.back().ended;
    const double span = std::max<qint64>(1, first.daysTo(last));
    int longest = 1;
    for (const Bar &bar : m_bars)
        longest = std::max(longest, bar.length);
    const double yScale = double(bottom - top) / std::max(double(longest), m_expected);
    const auto xOf = [&](const QDate &date) { return left + (right - left) * double(first.daysTo(date)) / span; };

    // Axes, with the years along the bottom and a few run lengths up the side.
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(left, bottom, right, bottom);
    painter.drawLine(left, top, left, bottom);
    const int yearStep = std::max(1, int(std::ceil((last.year() - first.year() + 1) / 10.0)));
    for (int year = first.year(); year <= last.year(); year += yearStep) {
        const double x = xOf(std::max(first, QDate(year, 1, 1)));
        painter.drawLine(QPointF(x, bottom), QPointF(x, bottom + 3));
        painter.drawText(QPointF(x + 2, height() - 4), QString::number(year));
    }
    for (int tick : {longest / 2, longest}) {
        const double y = bottom - tick * yScale;
        painter.drawText(QRectF(0, y - metrics.height() / 2.0, left - 4, metrics.height()), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(tick));
    }

    // One bar per run, at least a pixel wide.
    const double barWidth = std::max(1.0, double(right - left) / (1.5 * double(m_bars.size())));
    for (const Bar &bar : m_bars) {
        const double x = xOf(bar.ended);
        const QRectF shape(x - barWidth, bottom - bar.length * yScale, barWidth, bar.length * yScale);
        painter.fillRect(shape, bar.running ? QColor(200, 40, 40) : QColor(60, 110, 180));
    }

    // What a fair draw gives: the mean run of the geometric distribution.
    if (m_expected > 0) {
        const double y = bottom - m_expected * yScale;
        QPen dashed(QColor(30, 140, 60));
        dashed.setStyle(Qt::DashLine);
        dashed.setWidth(2);
        painter.setPen(dashed);
        painter.drawLine(QPointF(left, y), QPointF(right, y));
        painter.drawText(QPointF(left + 6, y - 4),
                         QStringLiteral("media attesa %1").arg(QLocale(QLocale::Italian).toString(m_expected, 'f', 1)));
    }
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(QRectF(left, 0, right - left, top), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Assenze (estrazioni tra un'uscita e la successiva); in rosso quella in corso"));
}

} // namespace quintavio
