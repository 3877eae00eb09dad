/*
 * Keeps one row of a table current and moves it by running one of six statements prepared once in
 * the constructor. Moves, draw lookups and rereads go through fetch(), which binds what the chosen
 * statement needs, steps it once and overwrites the current row and its rowid only when a row is
 * found. That rowid is the whole position: the neighbour and reread statements start from it, so
 * no cursor stays open between calls.
 */
#include "archive/SqliteRowReader.h"

#include "archive/Alias.h"
#include "archive/SqliteHandle.h"

#include <sqlite3.h>

#include <algorithm>

namespace quintavio {

namespace {

// Doubling the inner quotes keeps the name a single identifier: a"b becomes "a""b".
QByteArray quotedName(const QString &table)
{
    QByteArray name = table.toUtf8();
    name.replace('"', "\"\"");
    return '"' + name + '"';
}

} // namespace

bool SqliteRowReader::canRead(const QSqlDatabase &db, const QString &table)
{
    sqlite3 *handle = SqliteHandle::of(db);
    if (!handle)
        return false;
    // SQLite describes the rowid of a table that has one; a view or a table made WITHOUT
    // ROWID has none (a view would give every row a null rowid).
    return sqlite3_table_column_metadata(handle, nullptr, table.toUtf8().constData(), "rowid", nullptr, nullptr,
                                         nullptr, nullptr, nullptr)
        == SQLITE_OK;
}

SqliteRowReader::SqliteRowReader(const QSqlDatabase &db, const QString &table, int columnCount,
                                 const QString &where)
    : m_where(where)
    , m_current(static_cast<size_t>(columnCount))
{
    sqlite3 *handle = SqliteHandle::of(db);
    const QByteArray select = "select rowid, * from " + quotedName(table) + ' ';
    // The order must match the Statement enum, whose values index both this array and
    // m_statements.
    const std::array<QByteArray, StatementCount> sql{
        select + "where rowid = ?",
        select + "order by rowid limit 1",
        select + "order by rowid desc limit 1",
        select + "where rowid < ? order by rowid desc limit 1",
        select + "where rowid > ? order by rowid limit 1",
        select + "where ANNO < ?1 or (ANNO = ?1 and CONCORSO <= ?2) order by rowid desc limit 1",
    };
    for (size_t i = 0; i < sql.size(); ++i) {
        if (!handle || sqlite3_prepare_v2(handle, sql[i].constData(), -1, &m_statements[i], nullptr) != SQLITE_OK) {
            const QString reason = handle ? QString::fromUtf8(sqlite3_errmsg(handle))
                                          : QStringLiteral("not an open SQLite archive");
            // The destructor does not run when a constructor throws, so the statements already
            // prepared are released here. Finalizing a null entry does nothing.
            for (sqlite3_stmt *&statement : m_statements) {
                sqlite3_finalize(statement);
                statement = nullptr;
            }
            throw ArchiveError(QStringLiteral("%1: %2").arg(where, reason));
        }
    }
    m_empty = !fetch(First);
}

SqliteRowReader::~SqliteRowReader()
{
    for (sqlite3_stmt *statement : m_statements)
        sqlite3_finalize(statement);
}

void SqliteRowReader::move(RowStep step)
{
    if (m_empty) {
        // Rows added since by another program are found by the next move.
        m_empty = !fetch(First);
        // The fetch above already stands on the first row, so only Last has further to go.
        if (m_empty || step == RowStep::First || step == RowStep::Prior || step == RowStep::Next)
            return;
    }
    switch (step) {
    case RowStep::First:
        fetch(First);
        break;
    case RowStep::Last:
        fetch(Last);
        break;
    // Before and After compare rowids rather than count, so gaps in the numbering, or a current
    // row deleted meanwhile, do not stop the move.
    case RowStep::Prior:
        fetch(Before);
        break;
    case RowStep::Next:
        fetch(After);
        break;
    }
}

// Stands on the row with the highest rowid among those at or before the draw: for 2001 and 5, any
// row of an earlier year or one of 2001 numbered up to 5. When no row is that early, the first row
// is taken instead.
void SqliteRowReader::moveToDraw(qint64 year, qint64 number)
{
    if (!fetch(AtOrBeforeDraw, year, number))
        m_empty = !fetch(First);
}

// False when there is no current row or its rowid is gone from the table; the values held are then
// left as they were.
bool SqliteRowReader::reread()
{
    return !m_empty && fetch(ByRowid);
}

void SqliteRowReader::rowWritten(const Row &)
{
    // The row is read back in the form SQLite stored it.
    reread();
}

bool SqliteRowReader::fetch(Statement which, qint64 year, qint64 number)
{
    sqlite3_stmt *statement = m_statements[which];
    // SQLite refuses new bindings on a statement that has been stepped and not reset.
    sqlite3_reset(statement);
    if (which == ByRowid || which == Before || which == After)
        sqlite3_bind_int64(statement, 1, m_rowid);
    if (which == AtOrBeforeDraw) {
        sqlite3_bind_int64(statement, 1, year);
        sqlite3_bind_int64(statement, 2, number);
    }
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW) {
        // The message is copied before the reset, while it still belongs to this step.
        const QString reason = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(statement)));
        sqlite3_reset(statement);
        if (rc != SQLITE_DONE)
            throw ArchiveError(QStringLiteral("%1: %2").arg(m_where, reason));
        return false; // at an end: the current row stays
    }
    m_rowid = sqlite3_column_int64(statement, 0);
    // Column 0 is the rowid, so table column c is read at c + 1. The smaller count keeps both the
    // statement and m_current within bounds.
    const int columns = std::min(sqlite3_column_count(statement) - 1, int(m_current.size()));
    for (int c = 0; c < columns; ++c) {
        QVariant &value = m_current[static_cast<size_t>(c)];
        switch (sqlite3_column_type(statement, c + 1)) {
        case SQLITE_INTEGER:
            value = static_cast<qlonglong>(sqlite3_column_int64(statement, c + 1));
            break;
        case SQLITE_FLOAT:
            value = sqlite3_column_double(statement, c + 1);
            break;
        case SQLITE_TEXT:
            value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, c + 1)),
                                      sqlite3_column_bytes(statement, c + 1));
            break;
        case SQLITE_BLOB:
            value = QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, c + 1)),
                               sqlite3_column_bytes(statement, c + 1));
            break;
        default:
            value = QVariant(); // NULL
            break;
        }
    }
    // Ends the read at once, so that an idle reader does not hold a read lock on the archive.
    sqlite3_reset(statement);
    return true;
}

} // namespace quintavio
