#pragma once

#include "archive/WheelTable.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstddef>
#include <functional>
#include <vector>

namespace quintavio {

// A row as written: ANNO, CONCORSO, E1..E5 (WheelTable::kNull when empty) and DATA.
struct TableTailRow
{
    WheelTable::Row cells;
    QString date;     // ISO, empty for none
    int heldRow = -1; // the table's row it rewrites, whose other columns it keeps; -1 for a new row

    bool operator==(const TableTailRow &other) const = default;
};

// The rows of one table as the archive holds them.
struct HeldTable
{
    std::vector<WheelTable::Row> rows;
    std::vector<QString> dates;
    std::vector<qint64> rowids;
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
