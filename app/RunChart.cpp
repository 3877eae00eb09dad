#include "app/RunChart.h"

#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quintavio {

namespace {

const char kTitle[] = "Assenze (estrazioni tra un'uscita e la successiva); in rosso quella in corso";

} // namespace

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

int RunChart::longestRun() const
{
    int longest = 1;
    for (const Bar &bar : m_bars)
        longest = std::max(longest, bar.length);
    return longest;
}

RunChart::Plot RunChart::plot() const
{
    const QFontMetrics metrics = fontMetrics();
    Plot p;
    p.left = metrics.horizontalAdvance(QStringLiteral("00000")) + 8;
    p.right = width() - 8;
    // The title wraps to as many lines as the width asks.
    const int titleHeight = metrics
                                .boundingRect(QRect(0, 0, std::max(1, p.right - p.left), 10000), Qt::TextWordWrap,
                                              QString::fromUtf8(kTitle))
                                .height();
    p.top = titleHeight + metrics.height() / 2 + 4;
    p.bottom = height() - metrics.height() - 6;
    p.usable = !m_bars.empty() && p.right > p.left && p.bottom > p.top;
    p.yScale = double(p.bottom - p.top) / std::max(double(longestRun()), m_expected);
    return p;
}

double RunChart::xOf(const Plot &p, const QDate &date) const
{
    const QDate first = m_bars.front().ended, last = m_bars.back().ended;
    const double span = std::max<qint64>(1, first.daysTo(last));
    return p.left + (p.right - p.left) * double(first.daysTo(date)) / span;
}

std::vector<RunChart::Label> RunChart::labels() const
{
    const Plot p = plot();
    if (!p.usable)
        return {};
    const QFontMetrics metrics = fontMetrics();
    std::vector<Label> labels;
    const QString title = QString::fromUtf8(kTitle);
    const QRect titleRoom(p.left, 0, p.right - p.left, p.top - metrics.height() / 2);
    labels.push_back({QRectF(metrics.boundingRect(titleRoom, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, title)),
                      title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap});

    // The years along the bottom, each right of its tick; one that would touch the one
    // before it, or pass the right edge, is left out.
    const QDate first = m_bars.front().ended, last = m_bars.back().ended;
    const int yearStep = std::max(1, int(std::ceil((last.year() - first.year() + 1) / 10.0)));
    const double gap = metrics.averageCharWidth();
    double free = 0;
    for (int year = first.year(); year <= last.year(); year += yearStep) {
        const double x = xOf(p, std::max(first, QDate(year, 1, 1))) + 2;
        const QString text = QString::number(year);
        const QRectF rect(x, p.bottom + 4, metrics.horizontalAdvance(text), metrics.height());
        if (rect.left() < free || rect.right() > width())
            continue;
        labels.push_back({rect, text, Qt::AlignLeft | Qt::AlignTop});
        free = rect.right() + gap;
    }

    // A few run lengths up the side.
    const int longest = longestRun();
    for (int tick : {longest / 2, longest}) {
        if (tick <= 0)
            continue;
        const double y = p.bottom - tick * p.yScale;
        labels.push_back({QRectF(0, y - metrics.height() / 2.0, p.left - 4, metrics.height()),
                          QString::number(tick), Qt::AlignRight | Qt::AlignVCenter});
    }

    // The fair draw's mean run, just above its line, or below it when the line runs
    // along the top of the plot; never over a length up the side.
    if (m_expected > 0) {
        const double y = p.bottom - m_expected * p.yScale;
        const QString text = QStringLiteral("media attesa %1").arg(QLocale(QLocale::Italian).toString(m_expected, 'f', 1));
        const QSizeF size(metrics.horizontalAdvance(text), metrics.height());
        QRectF rect(QPointF(p.left + 6, y - 3 - size.height()), size);
        if (rect.top() < p.top)
            rect.moveTop(y + 3);
        if (rect.bottom() > p.bottom)
            rect.moveBottom(p.bottom - 1);
        labels.push_back({rect, text, Qt::AlignLeft | Qt::AlignVCenter});
    }
    return labels;
}

void RunChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const Plot p = plot();
    if (!p.usable) {
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("Scegliere un numero o un ambo e una ruota"));
        return;
    }
    const QDate first = m_bars.front().ended, last = m_bars.back().ended;

    // Axes, with a tick at each year written along the bottom.
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(p.left, p.bottom, p.right, p.bottom);
    painter.drawLine(p.left, p.top, p.left, p.bottom);
    const int yearStep = std::max(1, int(std::ceil((last.year() - first.year() + 1) / 10.0)));
    for (int year = first.year(); year <= last.year(); year += yearStep) {
        const double x = xOf(p, std::max(first, QDate(year, 1, 1)));
        painter.drawLine(QPointF(x, p.bottom), QPointF(x, p.bottom + 3));
    }

    // One bar per run, at least a pixel wide.
    const double barWidth = std::max(1.0, double(p.right - p.left) / (1.5 * double(m_bars.size())));
    for (const Bar &bar : m_bars) {
        const double x = xOf(p, bar.ended);
        const QRectF shape(x - barWidth, p.bottom - bar.length * p.yScale, barWidth, bar.length * p.yScale);
        painter.fillRect(shape, bar.running ? QColor(200, 40, 40) : QColor(60, 110, 180));
    }

    // What a fair draw gives: the mean run of the geometric distribution.
    QPen dashed(QColor(30, 140, 60));
    if (m_expected > 0) {
        const double y = p.bottom - m_expected * p.yScale;
        dashed.setStyle(Qt::DashLine);
        dashed.setWidth(2);
        painter.setPen(dashed);
        painter.drawLine(QPointF(p.left, y), QPointF(p.right, y));
    }

    // The texts, the mean run's on a ground of its own so that the bars do not cross it.
    const std::vector<Label> texts = labels();
    for (const Label &label : texts) {
        const bool mean = label.text.startsWith(QLatin1String("media attesa"));
        if (mean)
            painter.fillRect(label.rect.adjusted(-2, 0, 2, 0), palette().base());
        painter.setPen(mean ? dashed.color() : palette().color(QPalette::Text));
        painter.drawText(label.rect, label.flags, label.text);
    }
}

} // namespace quintavio
