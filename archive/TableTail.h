#pragma once

#include "archive/TableRows.h"
#include "archive/WheelTable.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstddef>
#include <functional>
#include <vector>

namespace quintavio {

// A row as written: the stored row it becomes (ANNO, CONCORSO, E1..E5, DATA; a written
// row's DATA is a date or nothing), and the held row it rewrites. Apart from TableRow
// because only a written row comes from another row of the table: the values of the
// columns the program does not use (a user's notes) go from the held row to it.
struct TableTailRow : TableRow
{
    int heldRow = -1; // the table's row it rewrites, whose other columns it keeps; -1 for a new row
};

// The rows of one table as the archive holds them, read with their rowids.
struct HeldTable
{
    std::vector<TableRow> rows;
    // The columns the program does not use (a user's notes), quoted for a statement, and
    // their values in each row: a rewritten row keeps them.
    QStringList otherColumns;
    std::vector<std::vector<QVariant>> others;
};

// Replaces the rows of `table` from `from` on with `rows[from..]`, inside the caller's
// transaction. SQLite keeps the rows in rowid order, so the held rows from the first one
// that changes are deleted and the rest appended; a server deletes them by year and number.
// `done` counts the rows written, reported with `total` to `progress`. A refusal for a lock
// goes to `lockRefused` (which throws the caller's message); any other throws Error.
void writeTableTail(const QSqlDatabase &db, const WheelTable &table, const HeldTable &held,
                    const std::vector<TableTailRow> &rows, std::size_t from, qint64 &done, qint64 total,
                    const std::function<void(qint64 done, qint64 total)> &progress,
                    const std::function<void(const QString &reason)> &lockRefused);

} // namespace quintavio
