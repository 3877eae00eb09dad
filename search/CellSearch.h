#pragma once

#include "common/Wheels.h"
#include "search/ConversionError.h"
#include "search/WheelsNotDrawn.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace quintavio {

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
// text that cannot be read. The cells of the wheels in `notDrawn` are passed by unread.
// The window paints the matches, then calls throwIfFailed() and only then advances its
// counter.
CellSearchResult searchFigure(const QStringList &cellTexts, int figure, WheelsNotDrawn notDrawn = {});

// The same pass for the "Cadenza" key with cadenceOf().
CellSearchResult searchCadence(const QStringList &cellTexts, int cadence, WheelsNotDrawn notDrawn = {});

} // namespace quintavio
