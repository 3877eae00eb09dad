#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace quintavio {

// Which of the two radio buttons is selected: "in Somma" or "in Differenza".
enum class GridMode { Sum, Difference };

// The values of the ten cells of a header line after Enter in that header.
//
// `ownText` is the text of the header in which Enter was pressed; `partnerTexts` the
// texts of the partner header of each cell of its line, in line order (see headerLine()).
// For each cell in order: an empty partner gives 0; otherwise the partner's text and
// then the own text are read by readCellNumber() and the value is partner + own
// (less 90 once when above 90) in sum mode, partner - own (plus 90 once when below 1)
// in difference mode. After all ten, an own text of exactly "0" makes every value 0;
// "00" is the number 0 like any other number.
//
// Returns nothing when `ownText` is empty: Enter in an empty header does nothing, the
// caller writes no cell and keeps the focus. Throws the ConversionError of the first
// text that cannot be read, in the order above, before anything could be written.
std::optional<std::array<int, 10>> confirmHeader(QStringView ownText,
                                                 const std::array<QString, 10> &partnerTexts,
                                                 GridMode mode);

} // namespace quintavio
