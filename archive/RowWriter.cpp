#include "archive/RowWriter.h"

#include "archive/Alias.h"
#include "archive/DatabaseReason.h"
#include "archive/SqliteFileLimits.h"
#include "archive/SqliteHandle.h"

#include <QDir>
#include <QSqlDriver>
#include <QSqlQuery>

#include <sqlite3.h>

namespace quintavio {

RowWriter::RowWriter(const QSqlDatabase &db, const QString &table, const QSqlRecord &columns, const QString &where)
    : m_db(db)
    , m_table(table)
    , m_columns(columns)
    , m_where(where)
    , m_reconnection(db, QStringLiteral("select * from %1 where 1 = 0").arg(table))
{
}

RowWriter::Outcome RowWriter::write(const Row &original, std::optional<qint64> rowid, const std::vector<Change> &changes)
{
    QSqlDriver *driver = m_db.driver();
    const auto name = [&](int column) {
        return driver->escapeIdentifier(m_columns.fieldName(column), QSqlDriver::FieldName);
    };
    QStringList assignments;
    QVariantList values;
    for (const auto &[column, value] : changes) {
        assignments << name(column) + QStringLiteral(" = ?");
        values << value;
    }
    QStringList conditions;
    if (rowid) {
        conditions << QStringLiteral("rowid = ?");
        values << QVariant(static_cast<qlonglong>(*rowid));
    }
    for (size_t c = 0; c < original.size(); ++c) {
        if (original[c].isNull()) {
            conditions << name(int(c)) + QStringLiteral(" IS NULL");
        } else {
            conditions << name(int(c)) + QStringLiteral(" = ?");
            values << original[c];
        }
    }
    // The table is named as the queries name it, so that a server that folds unquoted
    // names finds the same table.
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                            .arg(m_table, assignments.join(QStringLiteral(", ")), conditions.join(QStringLiteral(" AND ")));

    if (!m_db.isOpen()) {
        if (const std::optional<QString> unreachable = m_reconnection.reconnect())
            throw ArchiveError(QStringLiteral("%1: the archive cannot be reached, so the correction was not written: %2")
                                   .arg(m_where, *unreachable));
    }
    QSqlError error;
    int hit = 0;
    bool done = runUpdate(sql, values, hit, error);
    if (!done && m_reconnection.connectionLost()) {
        if (const std::optional<QString> unreachable = m_reconnection.reconnect())
            throw ArchiveError(
                QStringLiteral("%1: the connection to the archive was lost, so the correction was not written: %2")
                    .arg(m_where, *unreachable));
        done = runUpdate(sql, values, hit, error);
    }
    if (!done)
        throw ArchiveError(QStringLiteral("%1: %2").arg(m_where, SqliteFileLimits::writeRefusal(m_db, databaseReason(error))));
    if (hit == 0)
        return Outcome::ChangedElsewhere;
    if (hit != 1) {
        throw ArchiveError(
            QStringLiteral("%1: the correction would change %2 rows instead of one, so it was not written")
                .arg(m_where)
                .arg(hit));
    }
    return Outcome::Written;
}

bool RowWriter::runUpdate(const QString &sql, const QVariantList &values, int &hit, QSqlError &error)
{
    // The write must hit exactly the one row shown: anything else is undone. It runs in a
    // transaction of its own, which it commits: a write that could not begin one would
    // join whatever transaction is open on the connection and never be committed, so it
    // is refused like a refused write.
    const bool transaction = m_db.driver()->hasFeature(QSqlDriver::Transactions);
    if (transaction && !m_db.transaction()) {
        const QSqlError refusal = m_db.lastError();
        error = QSqlError(refusal.driverText(),
                          QStringLiteral("the correction was not written: it could not begin a transaction of its "
                                         "own (%1)")
                              .arg(databaseReason(refusal)),
                          refusal.type(), refusal.nativeErrorCode());
        return false;
    }
    QSqlQuery query(m_db);
    const auto fail = [&](const QSqlError &reason) {
        error = reason;
        // SQLite refuses every write to a file that was deleted or replaced since it was
        // opened, and calls it a read-only database: say what really happened.
        sqlite3 *handle = SqliteHandle::of(m_db);
        if (handle && sqlite3_extended_errcode(handle) == SQLITE_READONLY_DBMOVED) {
            const QString file = QString::fromUtf8(sqlite3_db_filename(handle, "main"));
            error = QSqlError(reason.driverText(),
                              QStringLiteral("the archive file \"%1\" was deleted or replaced while the program "
                                             "was running, so the correction cannot be written to it")
                                  .arg(QDir::toNativeSeparators(file)),
                              reason.type(), reason.nativeErrorCode());
        }
        if (transaction)
            m_db.rollback();
        return false;
    };
    if (!query.prepare(sql))
        return fail(query.lastError());
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        return fail(query.lastError());
    hit = query.numRowsAffected();
    if (hit != 1) {
        if (transaction)
            m_db.rollback();
        return true;
    }
    if (transaction && !m_db.commit())
        return fail(m_db.lastError());
    return true;
}

} // namespace quintavio
