#include "archive/TableTail.h"

#include "archive/LockedArchive.h"
#include "archive/SqliteFileLimits.h"
#include "archive/SqliteHandle.h"
#include "archive/TableNames.h"
#include "common/Error.h"
#include "common/WheelNames.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <algorithm>

namespace quintavio {

namespace {

// Rows written by one INSERT on a server: few statements, well within every server's
// parameter limit.
constexpr int kBatchRows = 100;

// The statement inserting rows of ANNO, CONCORSO, E1..E5, DATA and the `others` columns:
// one row for each of `keepsOthers`, with the values of the other columns bound when true,
// their defaults when false (a server's DEFAULT; SQLite inserts only rows that keep them).
QString insertStatement(const QString &table, const QStringList &others, const std::vector<bool> &keepsOthers)
{
    QStringList values;
    for (bool keeps : keepsOthers) {
        QString row = QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?");
        for (qsizetype i = 0; i < others.size(); ++i)
            row += keeps ? QStringLiteral(", ?") : QStringLiteral(", DEFAULT");
        values << QLatin1Char('(') + row + QLatin1Char(')');
    }
    QStringList columns{WheelTable::columnList(), latin1Text(dateColumn)};
    columns << others;
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(table, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
}

// Binds a value of a column the program does not use, keeping SQLite's storage class.
int bindSqliteValue(sqlite3_stmt *statement, int index, const QVariant &value)
{
    if (value.isNull())
        return sqlite3_bind_null(statement, index);
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(statement, index, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob64(statement, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text64(statement, index, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT,
                                   SQLITE_UTF8);
    }
    }
}

// One table's tail being written: the statements, the progress, and the refusals in the
// words of the import.
struct TailWriting
{
    const QSqlDatabase &db;
    const WheelTable &table;
    const HeldTable &held;
    const std::vector<TableTailRow> &rows;
    std::size_t from;
    qint64 &done;
    qint64 total;
    const std::function<void(qint64 done, qint64 total)> &progress;
    const std::function<void(const QString &reason)> &lockRefused;

    [[noreturn]] void refuse(const QString &reason) const
    {
        if (isLockReason(reason))
            lockRefused(reason);
        throw Error(QStringLiteral("Cannot write to the table %1: %2")
                        .arg(table.name(), SqliteFileLimits::writeRefusal(db, reason)));
    }

    // Deletes the held rows from the first one that changes on.
    void deleteHeldTail(sqlite3 *handle) const
    {
        QSqlQuery query(db);
        if (handle && from == 0) {
            // The whole table: SQLite empties it at once, without visiting each row.
            query.prepare(QStringLiteral("DELETE FROM %1").arg(table.name()));
        } else if (handle) {
            query.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid >= ?").arg(table.name()));
            query.addBindValue(held.rows[from].rowid);
        } else {
            query.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 > ? OR (%2 = ? AND %3 >= ?)")
                              .arg(table.name(), latin1Text(yearColumn), latin1Text(drawColumn)));
            query.addBindValue(held.rows[from].cells[0]);
            query.addBindValue(held.rows[from].cells[0]);
            query.addBindValue(held.rows[from].cells[1]);
        }
        if (!query.exec())
            refuse(query.lastError().text());
    }

    // The rows from `from` on, written with SQLite's own statements.
    void insertWithSqlite(sqlite3 *handle) const
    {
        // Statements prepared once, integers bound without QVariant: one for new rows, one
        // for rewritten rows that keep the values of the other columns.
        const QByteArray sql = insertStatement(table.name(), {}, {true}).toUtf8();
        const QByteArray keepingSql = insertStatement(table.name(), held.otherColumns, {true}).toUtf8();
        sqlite3_stmt *plain = nullptr;
        sqlite3_stmt *keeping = nullptr;
        int status = sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &plain, nullptr);
        if (status == SQLITE_OK && !held.otherColumns.isEmpty())
            status = sqlite3_prepare_v2(handle, keepingSql.constData(), int(keepingSql.size()), &keeping, nullptr);
        for (std::size_t r = from; status == SQLITE_OK && r < rows.size(); ++r) {
            const TableTailRow &row = rows[r];
            const bool keeps = keeping && row.heldRow >= 0;
            sqlite3_stmt *statement = keeps ? keeping : plain;
            if (keeps) {
                const std::vector<QVariant> &values = held.others[std::size_t(row.heldRow)];
                for (std::size_t i = 0; status == SQLITE_OK && i < values.size(); ++i)
                    status = bindSqliteValue(statement, 9 + int(i), values[i]);
            }
            for (int i = 0; i < 7; ++i) {
                const int value = row.cells[std::size_t(i)];
                if (value == kEmptyCell)
                    sqlite3_bind_null(statement, 1 + i);
                else
                    sqlite3_bind_int(statement, 1 + i, value);
            }
            if (!row.date.isValid() && !row.irregularDate.isEmpty()) {
                // A text the import cannot read as a date stays as the user wrote it.
                const QByteArray text = row.irregularDate.toUtf8();
                sqlite3_bind_text(statement, 8, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            } else if (!row.date.isValid()) {
                sqlite3_bind_null(statement, 8);
            } else {
                const QByteArray date = row.date.toString(Qt::ISODate).toLatin1();
                sqlite3_bind_text(statement, 8, date.constData(), int(date.size()), SQLITE_TRANSIENT);
            }
            status = sqlite3_step(statement);
            if (status == SQLITE_DONE)
                status = sqlite3_reset(statement);
            if (progress && (++done) % 1000 == 0)
                progress(done, total);
        }
        const QString reason = QString::fromUtf8(sqlite3_errmsg(handle));
        sqlite3_finalize(plain);
        sqlite3_finalize(keeping);
        if (status != SQLITE_OK)
            refuse(reason);
        if (progress)
            progress(done, total);
    }

    // The rows from `from` on, sent to a server a hundred at a time with bound parameters.
    void insertOnServer() const
    {
        const int count = int(rows.size() - from);
        const bool others = !held.otherColumns.isEmpty();
        QSqlQuery full(db);
        QSqlQuery tail(db);
        if (!others && count >= kBatchRows && !full.prepare(insertStatement(table.name(), {}, std::vector<bool>(kBatchRows, true))))
            refuse(full.lastError().text());
        if (!others && count % kBatchRows != 0
            && !tail.prepare(insertStatement(table.name(), {}, std::vector<bool>(count % kBatchRows, true))))
            refuse(tail.lastError().text());
        const QVariant nullNumber(QMetaType::fromType<int>());
        const QVariant nullDate(QMetaType::fromType<QDate>());
        for (int start = 0; start < count; start += kBatchRows) {
            const int n = std::min(kBatchRows, count - start);
            QSqlQuery batch(db);
            if (others) {
                // Rewritten rows keep the values of the other columns, new rows take their defaults.
                std::vector<bool> keepsOthers;
                for (int r = start; r < start + n; ++r)
                    keepsOthers.push_back(rows[from + std::size_t(r)].heldRow >= 0);
                if (!batch.prepare(insertStatement(table.name(), held.otherColumns, keepsOthers)))
                    refuse(batch.lastError().text());
            }
            QSqlQuery &query = others ? batch : n == kBatchRows ? full : tail;
            int p = 0;
            for (int r = start; r < start + n; ++r) {
                const TableTailRow &row = rows[from + std::size_t(r)];
                for (int i = 0; i < 7; ++i) {
                    const int value = row.cells[std::size_t(i)];
                    query.bindValue(p++, value == kEmptyCell ? nullNumber : QVariant(value));
                }
                query.bindValue(p++, row.date.isValid()               ? QVariant(row.date)
                                     : !row.irregularDate.isEmpty() ? QVariant(row.irregularDate)
                                                                    : nullDate);
                if (others && row.heldRow >= 0) {
                    for (const QVariant &value : held.others[std::size_t(row.heldRow)])
                        query.bindValue(p++, value);
                }
            }
            if (!query.exec())
                refuse(query.lastError().text());
            done += n;
            if (progress)
                progress(done, total);
        }
    }
};

} // namespace

void writeTableTail(const QSqlDatabase &db, const WheelTable &table, const HeldTable &held,
                    const std::vector<TableTailRow> &rows, std::size_t from, qint64 &done, qint64 total,
                    const std::function<void(qint64 done, qint64 total)> &progress,
                    const std::function<void(const QString &reason)> &lockRefused)
{
    sqlite3 *handle = SqliteHandle::of(db);
    const TailWriting writing{db, table, held, rows, from, done, total, progress, lockRefused};
    if (from < held.rows.size())
        writing.deleteHeldTail(handle);
    if (handle)
        writing.insertWithSqlite(handle);
    else
        writing.insertOnServer();
}

} // namespace quintavio
