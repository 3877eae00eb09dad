#pragma once

#include <QStyledItemDelegate>

namespace quintavio {

// Paints the marks of a statistics cell (FigureTableModel's MarkRole and HeatRole): the
// draw's own numbers on yellow, the numbers of the draws that follow on green, the
// sincroni in bold blue; a heat from blue (expected) to red (rare) fills the cell, and
// the draw's numbers are outlined on it.
class FigureDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The colour of a heat from 0 to 1.
    static QColor heatColour(double heat);
    static QColor drawnColour();
    static QColor nextColour();
    // The text of a sincrono (bold as well).
    static QColor sincronoColour();

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

} // namespace quintavio
