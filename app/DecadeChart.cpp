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

namespace {

const char kTitle[] = "Scarto per decennio in errori standard (z); oltre ±2 il caso arriva circa 1 volta su 20";

} // namespace

// The title wraps to as many lines as the chart's width asks.
int DecadeChart::titleHeight() const
{
    const QFontMetrics metrics = fontMetrics();
    const int left = metrics.horizontalAdvance(QStringLiteral("+0000")) + metrics.averageCharWidth();
    const QRect room(0, 0, std::max(1, width() - left - metrics.averageCharWidth() * 2), 10000);
    return metrics.boundingRect(room, Qt::TextWordWrap, QString::fromUtf8(kTitle)).height() + metrics.height() / 4;
}

double DecadeChart::reach() const
{
    // The scale reaches at least 3 standard errors each way, so that the lines at 2 show.
    double reach = 3;
    for (const stats::DecadeFigures &row : m_decades) {
        if (!std::isnan(row.z()))
            reach = std::max(reach, std::ceil(std::abs(row.z())));
    }
    return reach;
}

std::vector<MethodBarChart::Label> DecadeChart::labels() const
{
    const QRect plot = plotArea();
    if (m_decades.empty() || plot.width() < 4 || plot.height() < 4)
        return {};
    const QFontMetrics metrics = fontMetrics();
    const double far = reach();
    const double yScale = plot.height() / (2 * far);
    const double zero = plot.top() + plot.height() / 2.0;
    // 0 and the lines at 2 first: a value too near them is the one left out.
    std::vector<std::pair<double, QString>> values;
    for (const double z : {0.0, -2.0, 2.0, -far, far}) {
        if (std::abs(z) == far && far < 4)
            continue; // too near the line at 2 to be read
        values.emplace_back(zero - z * yScale, (z > 0 ? QStringLiteral("+") : QString()) + QString::number(z));
    }
    std::vector<Label> labels = axisValues(values);

    std::vector<QString> names;
    for (const stats::DecadeFigures &row : m_decades)
        names.push_back(QString::number(row.decade));
    const double slot = double(plot.width()) / double(m_decades.size());
    const int every = std::max(1, int(std::ceil(metrics.horizontalAdvance(QStringLiteral("0000")) * 1.2 / slot)));
    for (Label &name : barNames(names, every))
        labels.push_back(std::move(name));

    const QString title = QString::fromUtf8(kTitle);
    const QRect room(plot.left(), 0, plot.width(), titleHeight());
    labels.push_back({QRectF(metrics.boundingRect(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, title)), title,
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap});
    return labels;
}

void DecadeChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const QRect plot = plotArea();
    painter.setPen(palette().color(QPalette::Text));
    if (m_decades.empty() || plot.width() < 4 || plot.height() < 4) {
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap,
                         QStringLiteral("Lo scarto per decennio appare dopo la verifica"));
        return;
    }
    const double far = reach();
    const double yScale = plot.height() / (2 * far);
    const double zero = plot.top() + plot.height() / 2.0;
    const auto yOf = [&](double z) { return zero - z * yScale; };

    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    painter.drawLine(QPointF(plot.left(), zero), QPointF(plot.right(), zero));
    QPen dashed(QColor(200, 40, 40));
    dashed.setStyle(Qt::DashLine);
    painter.setPen(dashed);
    for (const double z : {-2.0, 2.0})
        painter.drawLine(QPointF(plot.left(), yOf(z)), QPointF(plot.right(), yOf(z)));

    // One bar per decade, from zero to its z; past 2 either way in a stronger colour.
    const double slot = double(plot.width()) / double(m_decades.size());
    const double barWidth = std::max(1.0, slot * 0.7);
    for (size_t i = 0; i < m_decades.size(); ++i) {
        const double middle = plot.left() + slot * (double(i) + 0.5);
        const double z = m_decades[i].z();
        if (std::isnan(z))
            continue;
        const QColor colour = std::abs(z) >= 2 ? QColor(200, 90, 20) : QColor(60, 110, 180);
        painter.fillRect(QRectF(QPointF(middle - barWidth / 2, yOf(std::max(z, 0.0))),
                                QPointF(middle + barWidth / 2, yOf(std::min(z, 0.0)))),
                         colour);
    }
    drawLabels(painter, labels());
}

} // namespace quintavio
