#pragma once

#include "search/ConversionError.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace quintavio {

// The draw table has ten wheels (1 = Bari ... 10 = Venezia) of five positions (E1..E5).
inline constexpr int wheelCount = 10;
inline constexpr int positionCount = 5;
inline constexpr int drawCellCount = wheelCount * positionCount;

// The 0-based index, in wheel order, of the cell of wheel 1..10 at position 1..5:
// index i is draw-table cell i + 1, so cellIndex(1, 1) == 0 (Bari E1) and
// cellIndex(10, 5) == 49 (Venezia E5).
constexpr int cellIndex(int wheel, int position)
{
    return positionCount * (wheel - 1) + position - 1;
}

// What a "Figura" or "Cadenza" pass over the cells found.
struct CellSearchResult
{
    struct Failure
    {
        int index;              // 0-based index of the cell that could not be read
        ConversionError error;  // what the error box shows
    };

    // 0-based indices, ascending, of the matching cells before the failing one (of
    // every matching cell when nothing failed).
    QList<int> matches;
    std::optional<Failure> failure;

    // Throws the failure's ConversionError, if any.
    void throwIfFailed() const;
};

// The pass of the "Figura" key: reads the texts in order (the fifty cell texts in wheel
// order) and collects the cells whose figureOf() equals `figure`, stopping at the first
// text that cannot be read. The window paints the matches, then calls throwIfFailed()
// and only then advances its counter.
CellSearchResult searchFigure(const QStringList &cellTexts, int figure);

// The same pass for the "Cadenza" key with cadenceOf().
CellSearchResult searchCadence(const QStringList &cellTexts, int cadence);

} // namespace quintavio
