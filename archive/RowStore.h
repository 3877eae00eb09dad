#pragma once

#include <QVariant>

#include <optional>
#include <vector>

namespace quintavio {

// One row of a wheel table, its values in the table's column order.
using Row = std::vector<QVariant>;

// The moves of a wheel cursor. At an end of the table a move leaves the cursor where it is.
enum class RowStep { First, Last, Prior, Next };

// Where a wheel cursor's rows come from: the rows of one wheel table in the table's own
// order (the order of the draws), one of them current.
class RowStore
{
public:
    virtual ~RowStore() = default;

    // True when the table has no rows, so there is no current row.
    virtual bool isEmpty() const = 0;
    virtual void move(RowStep step) = 0;
    // Stands on the row of the draw `year`/`number` (ANNO, CONCORSO) or, when the table
    // holds no such row, on the last row in table order of a draw before it; on the first
    // row when every draw of the table comes after it.
    virtual void moveToDraw(qint64 year, qint64 number) = 0;
    // The current row as it was read (only when not empty).
    virtual const Row &current() const = 0;
    // The rowid of the current row, where the rows are known by it.
    virtual std::optional<qint64> currentRowid() const { return std::nullopt; }
    // Reads the current row again from the archive, finding it by its rowid or its key:
    // false, with nothing changed, when it can no longer be found or has nothing to find
    // it by. Throws ArchiveError when the database refuses to read it.
    virtual bool reread() = 0;
    // A correction of the current row was written: the store takes the row as written.
    virtual void rowWritten(const Row &row) = 0;
};

} // namespace quintavio
