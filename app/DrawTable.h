#pragma once

#include "common/Colours.h"
#include "common/Wheels.h"
#include "search/WheelsNotDrawn.h"

#include <QFrame>

#include <array>

namespace quintavio {

class Archive;
class DrawCell;

// The draw table: the ten wheel captions and the fifty cells showing the current draw,
// five per wheel. Wheel k's number at position p is cell drawCellIndex(k, p) + 1. It colours nothing by
// itself: the search page paints its cells (highlighters, figure, cadence, isotopes).
class DrawTable : public QFrame
{
    Q_OBJECT

public:
    explicit DrawTable(QWidget *parent = nullptr);

    DrawCell *cell(int n) const { return m_cells.at(size_t(n - 1)); } // 1..50

    // Binds wheel k's five cells to the archive's cursor k, before the archive opens.
    void bindArchive(Archive &archive);

    QString cellText(int n) const;
    QStringList cellTexts() const; // cells 1..50
    // The wheels whose row in the draw shown holds no number and was not typed into.
    WheelsNotDrawn wheelsNotDrawn() const;
    void setCellColour(int n, ColorWord colour);
    void paintCellsSilver();
    void setCellsReadOnly(bool readOnly);

Q_SIGNALS:
    // A cell's text changed (a move of its wheel, or typing during a correction).
    void cellTextChanged(int n);

private:
    std::array<DrawCell *, drawCellCount> m_cells{};
};

} // namespace quintavio
