#include "app/ColpoChart.h"

#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quintavio {

ColpoChart::ColpoChart(QWidget *parent)
    : MethodBarChart(QStringLiteral("Copia le vincite per colpo"), QStringLiteral("00000"), parent)
{
}

QString ColpoChart::tableText() const
{
    const QLocale italian(QLocale::Italian);
    QString text = QStringLiteral("Colpo\tVincite\tAttese\n");
    for (const stats::ColpoFigures &row : m_colpi)
        text += QStringLiteral("%1\t%2\t%3\n").arg(row.colpo).arg(row.wins).arg(italian.toString(row.expected, 'f', 1));
    return text;
}

void ColpoChart::setColpi(std::vector<stats::ColpoFigures> colpi)
{
    m_colpi = std::move(colpi);
    update();
}

QString ColpoChart::barToolTip(int bar) const
{
    const stats::ColpoFigures &row = m_colpi[size_t(bar)];
    return QStringLiteral("Colpo %1: %2 vincite, attese %3")
        .arg(row.colpo)
        .arg(row.wins)
        .arg(QLocale(QLocale::Italian).toString(row.expected, 'f', 1));
}

void ColpoChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const QFontMetrics metrics = fontMetrics();
    const QRect plot = plotArea();
    painter.setPen(palette().color(QPalette::Text));
    if (m_colpi.empty() || plot.width() < 4 || plot.height() < 4) {
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap,
                         QStringLiteral("Le vincite per colpo appaiono dopo la verifica"));
        return;
    }
    double highest = 1;
    for (const stats::ColpoFigures &row : m_colpi)
        highest = std::max({highest, double(row.wins), row.expected});
    // Counts up the side at a round step (1, 2 or 5 times a power of ten), four or so.
    const double rough = highest / 4;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (const double m : {2.0, 5.0, 10.0}) {
        if (step < rough)
            step = m * power;
    }
    step = std::max(1.0, step);
    highest *= 1.08;
    const double yScale = plot.height() / highest;
    const auto yOf = [&](double value) { return plot.bottom() - value * yScale; };

    // Axes and a few counts up the side.
    const QColor axis = palette().color(QPalette::Mid);
    painter.setPen(axis);
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    const QLocale italian(QLocale::Italian);
    painter.setPen(palette().color(QPalette::Text));
    for (double tick = 0; tick <= highest; tick += step) {
        const double y = yOf(tick);
        painter.drawText(QRectF(0, y - metrics.height() / 2.0, plot.left() - metrics.averageCharWidth() / 2.0, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, italian.toString(qint64(tick)));
    }

    // One slot per colpo: the wins as a bar, the expected wins as a mark across the slot.
    const double slot = double(plot.width()) / double(m_colpi.size());
    const double barWidth = std::max(1.0, slot * 0.6);
    const int labelEvery = std::max(1, int(std::ceil((metrics.horizontalAdvance(QStringLiteral("000"))) / slot)));
    const QColor winColour(60, 110, 180);
    QPen expectedPen(QColor(30, 140, 60));
    expectedPen.setWidthF(std::max(2.0, metrics.height() / 7.0));
    for (size_t i = 0; i < m_colpi.size(); ++i) {
        const stats::ColpoFigures &row = m_colpi[i];
        const double middle = plot.left() + slot * (double(i) + 0.5);
        painter.fillRect(QRectF(middle - barWidth / 2, yOf(row.wins), barWidth, row.wins * yScale), winColour);
        painter.setPen(expectedPen);
        const double y = yOf(row.expected);
        painter.drawLine(QPointF(middle - slot * 0.45, y), QPointF(middle + slot * 0.45, y));
        if ((row.colpo - 1) % labelEvery == 0 || i + 1 == m_colpi.size()) {
            painter.setPen(palette().color(QPalette::Text));
            painter.drawText(QRectF(middle - slot * labelEvery / 2.0, plot.bottom() + 2, slot * labelEvery, metrics.height()),
                             Qt::AlignHCenter | Qt::AlignTop, QString::number(row.colpo));
        }
    }

    // The legend along the top.
    painter.setPen(palette().color(QPalette::Text));
    const int square = metrics.ascent() * 2 / 3;
    int x = plot.left();
    const int y = (plot.top() - metrics.height()) / 2;
    painter.fillRect(QRect(x, y + (metrics.height() - square) / 2, square, square), winColour);
    x += square + metrics.averageCharWidth();
    const QString wins = QStringLiteral("vincite al colpo");
    painter.drawText(QPoint(x, y + metrics.ascent()), wins);
    x += metrics.horizontalAdvance(wins) + metrics.averageCharWidth() * 3;
    painter.setPen(expectedPen);
    painter.drawLine(QPointF(x, y + metrics.height() / 2.0), QPointF(x + square * 2, y + metrics.height() / 2.0));
    x += square * 2 + metrics.averageCharWidth();
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(QPoint(x, y + metrics.ascent()), QStringLiteral("attese con un'estrazione equa"));
}

} // namespace quintavio
