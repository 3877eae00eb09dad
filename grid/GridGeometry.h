#pragma once

#include <array>

namespace quintavio {

// The calculation grid: ten rows by ten columns of cells numbered 1..100 row by row
// (cell (r, c) is number 10(r - 1) + c), with twenty headers: header 1..10 heads row
// r = 1..10, header 11..20 heads column c = 1..10.
inline constexpr int gridSize = 10;
inline constexpr int gridCellCount = gridSize * gridSize;
inline constexpr int headerCount = 2 * gridSize;

// The number 1..100 of the cell of row 1..10 and column 1..10.
constexpr int gridCellNumber(int row, int column)
{
    return gridSize * (row - 1) + column;
}

// The ten cells of a header, in line order (left to right for a row header, top to
// bottom for a column header), with the header at the other end of each cell.
struct HeaderLine
{
    std::array<int, gridSize> cells;     // cell numbers 1..100
    std::array<int, gridSize> partners;  // header numbers 1..20
};

// The line of header 1..20.
constexpr HeaderLine headerLine(int header)
{
    HeaderLine line{};
    const bool isRow = header <= gridSize;
    const int own = isRow ? header : header - gridSize;
    for (int k = 1; k <= gridSize; ++k) {
        line.cells[k - 1] = isRow ? gridCellNumber(own, k) : gridCellNumber(k, own);
        line.partners[k - 1] = isRow ? gridSize + k : k;
    }
    return line;
}

// The header that takes the focus after a confirmation of header 1..20: the next row
// or column, row header 10 going on to column header 1 and column header 10 back to
// row header 1.
constexpr int nextHeader(int header)
{
    return header == headerCount ? 1 : header + 1;
}

} // namespace quintavio
