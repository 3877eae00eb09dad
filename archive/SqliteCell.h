#pragma once

#include <climits>

struct sqlite3_stmt;

namespace quintavio {

// A cell of a wheel table read as a number: the integer, or one of these two marks.
inline constexpr int kEmptyCell = INT_MIN;
inline constexpr int kNotWholeNumber = INT_MIN + 1;

// A column of the statement's current row as a cell: the integer, kEmptyCell, or
// kNotWholeNumber for text or a value that is not a whole number within range.
int sqliteCell(sqlite3_stmt *statement, int column);

} // namespace quintavio
