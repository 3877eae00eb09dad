#include "app/MethodBarChart.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHelpEvent>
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
    const int top = metrics.height() * 3 / 2;
    const int bottom = height() - metrics.height() - metrics.height() / 2;
    const int right = width() - metrics.averageCharWidth() * 2;
    return QRect(QPoint(left, top), QPoint(right, bottom));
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
