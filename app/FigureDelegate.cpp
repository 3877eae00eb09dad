#include "app/FigureDelegate.h"

#include "app/FigureTableModel.h"

#include <QPainter>

namespace quintavio {

QColor FigureDelegate::drawnColour()
{
    return QColor(255, 236, 120);
}

QColor FigureDelegate::nextColour()
{
    return QColor(140, 220, 140);
}

QColor FigureDelegate::sincronoColour()
{
    return QColor(20, 60, 170);
}

QColor FigureDelegate::heatColour(double heat)
{
    // Pale blue for what chance gives every day, through white, to deep red for what it
    // gives rarely.
    heat = std::clamp(heat, 0.0, 1.0);
    const QColor cold(190, 210, 240), mid(250, 250, 250), hot(205, 40, 40);
    const auto mix = [](const QColor &a, const QColor &b, double t) {
        return QColor(int(a.red() + (b.red() - a.red()) * t), int(a.green() + (b.green() - a.green()) * t),
                      int(a.blue() + (b.blue() - a.blue()) * t));
    };
    return heat < 0.5 ? mix(cold, mid, heat * 2) : mix(mid, hot, (heat - 0.5) * 2);
}

void FigureDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const int marks = index.data(FigureTableModel::MarkRole).toInt();
    const double heat = index.data(FigureTableModel::HeatRole).toDouble();
    if (heat >= 0 && index.data(FigureTableModel::HeatRole).isValid()) {
        const QColor colour = heatColour(heat);
        option->backgroundBrush = colour;
        option->palette.setColor(QPalette::Text, colour.lightness() < 110 ? Qt::white : Qt::black);
    } else if (marks & MarkDrawn) {
        option->backgroundBrush = drawnColour();
    } else if (marks & MarkNext) {
        option->backgroundBrush = nextColour();
    }
    if (marks & MarkSincrono) {
        option->font.setBold(true);
        option->palette.setColor(QPalette::Text, sincronoColour());
    }
    if (marks & (MarkDrawn | MarkNext))
        option->font.setBold(true);
}

void FigureDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    const int marks = index.data(FigureTableModel::MarkRole).toInt();
    const QVariant heat = index.data(FigureTableModel::HeatRole);
    if (heat.isValid() && heat.toDouble() >= 0 && (marks & (MarkDrawn | MarkNext))) {
        // On a heat map the marks are outlines, so the heat stays readable.
        painter->save();
        QPen pen(marks & MarkDrawn ? QColor(20, 20, 20) : QColor(20, 140, 20));
        pen.setWidth(2);
        painter->setPen(pen);
        painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
        painter->restore();
    }
}

} // namespace quintavio
