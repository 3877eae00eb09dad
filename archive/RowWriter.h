#pragma once

#include "archive/RowStore.h"
#include "archive/ServerReconnection.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace quintavio {

// Writes the correction of one row of a wheel table with one UPDATE. The row is found as
// it was read: by its rowid where it has one, and by every one of its original values, so
// that a row another program changed since it was read is never overwritten unseen.
class RowWriter
{
public:
    // `where` names the cursor in errors: "Query2 (Cagliari)".
    RowWriter(const QSqlDatabase &db, const QString &table, const QSqlRecord &columns, const QString &where);

    enum class Outcome { Written, ChangedElsewhere };
    using Change = std::pair<int, QVariant>; // column, new value

    // Writes the changes into the row read as `original`. ChangedElsewhere, with nothing
    // written, when no row of the table is any longer as it was read. Throws ArchiveError
    // when the database refuses the write, the server cannot be reached, or the row is
    // not the only one with its values; nothing is written then either.
    Outcome write(const Row &original, std::optional<qint64> rowid, const std::vector<Change> &changes);

private:
    // Runs the UPDATE in a transaction and commits it when it hit exactly one row (`hit`
    // tells how many it did); false with `error` when a statement failed.
    bool runUpdate(const QString &sql, const QVariantList &values, int &hit, QSqlError &error);

    QSqlDatabase m_db;
    QString m_table;
    QSqlRecord m_columns;
    QString m_where;
    ServerReconnection m_reconnection;
};

} // namespace quintavio
