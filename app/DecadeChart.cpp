#include "app/DecadeChart.h"

#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quintavio {

namespace {

// z as the window writes it: "+1,23", "-0,40", "—" when there is none.
QString zText(double z)
{
    if (std::isnan(z))
        return QStringLiteral("—");
    return (z >= 0 ? QStringLiteral("+") : QString()) + QLocale(QLocale::Italian).toString(z, 'f', 2);
}

} // namespace

DecadeChart::DecadeChart(QWidget *parent)
    : MethodBarChart(QStringLiteral("Copia le cifre per decennio"), QStringLiteral("+0000"), parent)
{
}

QString DecadeChart::tableText() const
{
    const QLocale italian(QLocale::Italian);
    QString text = QStringLiteral("Decennio\tCasi\tVincite\tAttese\tz\n");
    for (const stats::DecadeFigures &row : m_decades)
        text += QStringLiteral("%1\t%2\t%3\t%4\t%5\n")
                    .arg(row.decade)
                    .arg(row.cases)
                    .arg(row.wins)
                    .arg(italian.toString(row.expected, 'f', 1), zText(row.z()));
    return text;
}

void DecadeChart::setDecades(std::vector<stats::DecadeFigures> decades)
{
    m_decades = std::move(decades);
    update();
}

QString DecadeChart::barToolTip(int bar) const
{
    const stats::DecadeFigures &row = m_decades[size_t(bar)];
    return QStringLiteral("Anni %1-%2: %3 casi, %4 vincite, attese %5; z %6")
        .arg(row.decade)
        .arg(row.decade + 9)
        .arg(row.cases)
        .arg(row.wins)
        .arg(QLocale(QLocale::Italian).toString(row.expected, 'f', 1), zText(row.z()));
}

void DecadeChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const QFontMetrics metrics = fontMetrics();
    const QRect plot = plotArea();
    painter.setPen(palette().color(QPalette::Text));
    if (m_decades.empty() || plot.width() < 4 || plot.height() < 4) {
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap,
                         QStringLiteral("Lo scarto per decennio appare dopo la verifica"));
        return;
    }
    // The scale reaches at least 3 standard errors each way, so that the lines at 2 show.
    double reach = 3;
    for (const stats::DecadeFigures &row : m_decades) {
        if (!std::isnan(row.z()))
            reach = std::max(reach, std::ceil(std::abs(row.z())));
    }
    const double yScale = plot.height() / (2 * reach);
    const double zero = plot.top() + plot.height() / 2.0;
    const auto yOf = [&](double z) { return zero - z * yScale; };

    const QColor axis = palette().color(QPalette::Mid);
    painter.setPen(axis);
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    painter.drawLine(QPointF(plot.left(), zero), QPointF(plot.right(), zero));
    QPen dashed(QColor(200, 40, 40));
    dashed.setStyle(Qt::DashLine);
    painter.setPen(dashed);
    for (const double z : {-2.0, 2.0})
        painter.drawLine(QPointF(plot.left(), yOf(z)), QPointF(plot.right(), yOf(z)));
    painter.setPen(palette().color(QPalette::Text));
    for (const double z : {-reach, -2.0, 0.0, 2.0, reach}) {
        if (std::abs(z) == reach && reach < 4)
            continue; // too near the line at 2 to be read
        const double y = yOf(z);
        painter.drawText(QRectF(0, y - metrics.height() / 2.0, plot.left() - metrics.averageCharWidth() / 2.0, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, (z > 0 ? QStringLiteral("+") : QString()) + QString::number(z));
    }

    // One bar per decade, from zero to its z; past 2 either way in a stronger colour.
    const double slot = double(plot.width()) / double(m_decades.size());
    const double barWidth = std::max(1.0, slot * 0.7);
    const int labelEvery = std::max(1, int(std::ceil(metrics.horizontalAdvance(QStringLiteral("0000")) * 1.2 / slot)));
    for (size_t i = 0; i < m_decades.size(); ++i) {
        const stats::DecadeFigures &row = m_decades[i];
        const double middle = plot.left() + slot * (double(i) + 0.5);
        const double z = row.z();
        if (!std::isnan(z)) {
            const QColor colour = std::abs(z) >= 2 ? QColor(200, 90, 20) : QColor(60, 110, 180);
            painter.fillRect(QRectF(QPointF(middle - barWidth / 2, yOf(std::max(z, 0.0))),
                                    QPointF(middle + barWidth / 2, yOf(std::min(z, 0.0)))),
                             colour);
        }
        if (int(i) % labelEvery == 0) {
            painter.setPen(palette().color(QPalette::Text));
            painter.drawText(QRectF(middle - slot * labelEvery / 2.0, plot.bottom() + 2, slot * labelEvery, metrics.height()),
                             Qt::AlignHCenter | Qt::AlignTop, QString::number(row.decade));
        }
    }
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(QRect(plot.left(), 0, plot.width(), plot.top()), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Scarto per decennio in errori standard (z); oltre ±2 il caso arriva circa 1 volta su 20"));
}

} // namespace quintavio
