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

namespace {

const char kWins[] = "vincite al colpo";
const char kExpected[] = "attese con un'estrazione equa";

} // namespace

// The legend: a square and "vincite al colpo", a line and "attese ..."; the second
// entry on a line of its own when the chart is too narrow for both on one.
bool ColpoChart::legendOnTwoLines() const
{
    const QFontMetrics metrics = fontMetrics();
    const int square = metrics.ascent() * 2 / 3;
    const int left = metrics.horizontalAdvance(QStringLiteral("00000")) + metrics.averageCharWidth();
    const int both = square + metrics.averageCharWidth() + metrics.horizontalAdvance(QString::fromUtf8(kWins))
        + metrics.averageCharWidth() * 3 + square * 3 + metrics.horizontalAdvance(QString::fromUtf8(kExpected));
    return left + both > width();
}

int ColpoChart::titleHeight() const
{
    return fontMetrics().height() * (legendOnTwoLines() ? 2 : 1) + fontMetrics().height() / 2;
}

ColpoChart::Axis ColpoChart::axis() const
{
    Axis a;
    double highest = 1;
    for (const stats::ColpoFigures &row : m_colpi)
        highest = std::max({highest, double(row.wins), row.expected});
    // Counts up the side at a round step (1, 2 or 5 times a power of ten), four or so.
    const double rough = highest / 4;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    a.step = power;
    for (const double m : {2.0, 5.0, 10.0}) {
        if (a.step < rough)
            a.step = m * power;
    }
    a.step = std::max(1.0, a.step);
    a.highest = highest * 1.08;
    return a;
}

std::vector<MethodBarChart::Label> ColpoChart::labels() const
{
    const QRect plot = plotArea();
    if (m_colpi.empty() || plot.width() < 4 || plot.height() < 4)
        return {};
    const QFontMetrics metrics = fontMetrics();
    const Axis a = axis();
    const double yScale = plot.height() / a.highest;
    const QLocale italian(QLocale::Italian);
    std::vector<std::pair<double, QString>> values;
    for (double tick = 0; tick <= a.highest; tick += a.step)
        values.emplace_back(plot.bottom() - tick * yScale, italian.toString(qint64(tick)));
    std::vector<Label> labels = axisValues(values);

    std::vector<QString> names;
    for (const stats::ColpoFigures &row : m_colpi)
        names.push_back(QString::number(row.colpo));
    const double slot = double(plot.width()) / double(m_colpi.size());
    const int every = std::max(1, int(std::ceil(metrics.horizontalAdvance(QStringLiteral("000")) / slot)));
    for (Label &name : barNames(names, every))
        labels.push_back(std::move(name));

    // The legend's two texts, right of their square and line.
    const int square = metrics.ascent() * 2 / 3;
    const bool twoLines = legendOnTwoLines();
    int x = plot.left() + square + metrics.averageCharWidth();
    int y = metrics.height() / 4;
    const QString wins = QString::fromUtf8(kWins), expected = QString::fromUtf8(kExpected);
    labels.push_back({QRectF(x, y, metrics.horizontalAdvance(wins), metrics.height()), wins, Qt::AlignLeft | Qt::AlignVCenter});
    if (twoLines) {
        x = plot.left() + square * 2 + metrics.averageCharWidth();
        y += metrics.height();
    } else {
        x += metrics.horizontalAdvance(wins) + metrics.averageCharWidth() * 3 + square * 2 + metrics.averageCharWidth();
    }
    labels.push_back({QRectF(x, y, metrics.horizontalAdvance(expected), metrics.height()), expected,
                      Qt::AlignLeft | Qt::AlignVCenter});
    return labels;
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
    const Axis a = axis();
    const double yScale = plot.height() / a.highest;
    const auto yOf = [&](double value) { return plot.bottom() - value * yScale; };

    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());

    // One slot per colpo: the wins as a bar, the expected wins as a mark across the slot.
    const double slot = double(plot.width()) / double(m_colpi.size());
    const double barWidth = std::max(1.0, slot * 0.6);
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
    }

    // The legend's square and line beside their texts, then every text.
    const std::vector<Label> texts = labels();
    const int square = metrics.ascent() * 2 / 3;
    const auto beside = [&](const QString &text) {
        return *std::find_if(texts.begin(), texts.end(), [&](const Label &l) { return l.text == text; });
    };
    const Label wins = beside(QString::fromUtf8(kWins));
    painter.fillRect(QRectF(plot.left(), wins.rect.center().y() - square / 2.0, square, square), winColour);
    const Label expected = beside(QString::fromUtf8(kExpected));
    const double lineEnd = expected.rect.left() - metrics.averageCharWidth();
    painter.setPen(expectedPen);
    painter.drawLine(QPointF(lineEnd - square * 2, expected.rect.center().y()), QPointF(lineEnd, expected.rect.center().y()));
    drawLabels(painter, texts);
}

} // namespace quintavio
