#pragma once

#include <QStringView>

namespace quintavio {

// The cell number reading: the strict reading of a text as a whole number, shared by
// the searches of the draw table and by the calculation grid.
//  - A single character must be a decimal digit 0..9 (a blank, a letter or a sign fails).
//  - The empty text fails.
//  - Two or more characters must be a whole decimal number with an optional leading
//    + or - and nothing else: no blanks anywhere, no other notation ("0x1F", "$1F",
//    "1e3" fail). Leading zeros are fine ("05" is 5, "00" is 0). The value must fit a
//    signed 32-bit integer.
// Throws ConversionError naming the whole text on any failure.
int readCellNumber(QStringView text);

// The figure of a cell text. A text of exactly two characters gives the reading of its
// first character plus the reading of its second (read in that order, so when both are
// bad the error names the first), less 9 once when that sum is above 9: "19" is 1,
// "90" is 9, "99" and "09" are 9, "00" is 0. Any other text is read whole: "7" is 7,
// the empty text fails. For the Lotto numbers 1..90 this is 1 + ((v - 1) mod 9).
// Throws ConversionError naming the text read (the failing character or the whole text).
int figureOf(QStringView cellText);

// The cadence (ending digit) of a cell text. A text of exactly two characters gives the
// reading of its second character alone; the first is never looked at ("-5" is 5). Any
// other text is read whole. For the Lotto numbers 1..90 this is v mod 10.
// Throws ConversionError naming the text read (the second character or the whole text).
int cadenceOf(QStringView cellText);

} // namespace quintavio
