#include "app/MethodBarChart.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace quintavio {

MethodBarChart::MethodBarChart(const QString &copyCaption, const QString &widestAxisLabel, QWidget *parent)
    : QWidget(parent)
    , m_widestAxisLabel(widestAxisLabel)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *copy = new QAction(copyCaption, this);
    connect(copy, &QAction::triggered, this, [this] { QGuiApplication::clipboard()->setText(tableText()); });
    addAction(copy);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

// Sizes follow the font: a chart of about twelve lines of text by fifty characters.
QSize MethodBarChart::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    return {metrics.averageCharWidth() * 50, metrics.height() * 12};
}

QSize MethodBarChart::minimumSizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    return {metrics.averageCharWidth() * 20, metrics.height() * 6};
}

QRect MethodBarChart::plotArea() const
{
    const QFontMetrics metrics = fontMetrics();
    const int left = metrics.horizontalAdvance(m_widestAxisLabel) + metrics.averageCharWidth();
    const int top = titleHeight() + metrics.height() / 2;
    const int bottom = height() - metrics.height() - metrics.height() / 2;
    const int right = width() - metrics.averageCharWidth() * 2;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

std::vector<MethodBarChart::Label> MethodBarChart::barNames(const std::vector<QString> &names, int step) const
{
    const QFontMetrics metrics = fontMetrics();
    const QRect plot = plotArea();
    std::vector<Label> labels;
    if (names.empty())
        return labels;
    const double slot = double(plot.width()) / double(names.size());
    double free = -1e9;
    for (size_t i = 0; i < names.size(); ++i) {
        if (int(i) % step != 0 && i + 1 != names.size())
            continue;
        const double middle = plot.left() + slot * (double(i) + 0.5);
        const double wide = metrics.horizontalAdvance(names[i]);
        QRectF rect(middle - wide / 2, plot.bottom() + 2, wide, metrics.height());
        if (rect.right() > width())
            rect.moveRight(width());
        if (rect.left() < free)
            continue;
        labels.push_back({rect, names[i], Qt::AlignHCenter | Qt::AlignTop});
        free = rect.right() + metrics.averageCharWidth();
    }
    return labels;
}

std::vector<MethodBarChart::Label> MethodBarChart::axisValues(const std::vector<std::pair<double, QString>> &values) const
{
    const QFontMetrics metrics = fontMetrics();
    const QRect plot = plotArea();
    std::vector<Label> labels;
    for (const auto &[y, text] : values) {
        const QRectF rect(0, y - metrics.height() / 2.0, plot.left() - metrics.averageCharWidth() / 2.0, metrics.height());
        const bool apart = std::none_of(labels.begin(), labels.end(), [&](const Label &l) { return l.rect.intersects(rect); });
        if (apart && rect.top() >= 0 && rect.bottom() <= height())
            labels.push_back({rect, text, Qt::AlignRight | Qt::AlignVCenter});
    }
    return labels;
}

void MethodBarChart::drawLabels(QPainter &painter, const std::vector<Label> &labels) const
{
    painter.setPen(palette().color(QPalette::Text));
    for (const Label &label : labels)
        painter.drawText(label.rect, label.flags, label.text);
}

int MethodBarChart::barAt(const QPoint &point) const
{
    const QRect plot = plotArea();
    const int bars = barCount();
    if (bars == 0 || !plot.contains(point))
        return -1;
    const double slot = double(plot.width()) / double(bars);
    return std::clamp(int((point.x() - plot.left()) / slot), 0, bars - 1);
}

bool MethodBarChart::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const int bar = barAt(help->pos());
        if (bar >= 0)
            QToolTip::showText(help->globalPos(), barToolTip(bar), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

} // namespace quintavio
