#include "archive/WheelCursor.h"

#include "archive/Alias.h"
#include "archive/SqliteHandle.h"
#include "archive/Wheels.h"

#include <QDir>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>

#include <sqlite3.h>

#include <algorithm>

namespace quintavio {

namespace {

QString sqlError(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    return text;
}

bool isIntegerType(const QMetaType &type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

} // namespace

WheelCursor::WheelCursor(const QString &name, const QString &tableName, QObject *parent)
    : QObject(parent)
    , m_name(name)
    , m_table(tableName)
    , m_sql(QStringLiteral("select * from %1").arg(tableName))
{
    setObjectName(name);
}

void WheelCursor::open(const QSqlDatabase &db)
{
    close();
    m_db = db;
    const QString where = QStringLiteral("%1 (%2)").arg(m_name, m_sql);

    // Rows are identified for writing by the primary key when the table has one, by
    // SQLite's rowid when it has none, and otherwise by all of their original values.
    m_keyColumns.clear();
    const QSqlIndex pk = db.primaryIndex(m_table);
    const bool sqlite = db.driverName() == QLatin1String("QSQLITE");
    m_useRowid = sqlite && pk.isEmpty();

    if (m_useRowid && SqliteHandle::of(db)) {
        openByRowid(where);
        return;
    }

    QSqlQuery query(db);
    query.setForwardOnly(true);
    // SQLite scans a table without a key in rowid order: asking for the rowid beside the
    // columns keeps the plan, and so the order, of the plain query. A database server
    // keeps no such order (an updated row moves to the end of the table), so there the
    // rows are put in draw order explicitly, or a corrected draw would come last.
    QString sql = m_sql;
    if (m_useRowid) {
        sql = QStringLiteral("select rowid, * from %1").arg(m_table);
    } else if (!sqlite) {
        QStringList order{QLatin1String(kYearColumn), QLatin1String(kDrawColumn)};
        for (int i = 0; i < pk.count(); ++i)
            order << pk.fieldName(i);
        sql = m_sql + QStringLiteral(" order by ") + order.join(QStringLiteral(", "));
    }
    if (!query.exec(sql))
        throw ArchiveError(QStringLiteral("%1: %2").arg(where, sqlError(query.lastError())));

    QSqlRecord record = query.record();
    const int offset = m_useRowid ? 1 : 0;
    if (m_useRowid)
        record.remove(0);
    m_record = record;
    for (const auto &column : {kYearColumn, kDrawColumn}) {
        if (m_record.indexOf(QLatin1String(column)) < 0)
            throw ArchiveError(QStringLiteral("%1: field '%2' not found").arg(where, QLatin1String(column)));
    }
    for (const auto &column : kNumberColumns) {
        if (m_record.indexOf(QLatin1String(column)) < 0)
            throw ArchiveError(QStringLiteral("%1: field '%2' not found").arg(where, QLatin1String(column)));
    }
    for (int i = 0; i < pk.count(); ++i) {
        const int column = m_record.indexOf(pk.fieldName(i));
        if (column >= 0)
            m_keyColumns.push_back(column);
    }

    const int columns = m_record.count();
    while (query.next()) {
        if (m_useRowid)
            m_rowids.push_back(query.value(0));
        std::vector<QVariant> row(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c)
            row[static_cast<size_t>(c)] = query.value(c + offset);
        m_rows.push_back(std::move(row));
    }
    if (query.lastError().isValid())
        throw ArchiveError(QStringLiteral("%1: %2").arg(where, sqlError(query.lastError())));

    m_count = static_cast<int>(m_rows.size());
    m_state = State::Browse;
    m_pos = m_rows.empty() ? -1 : 0;
    Q_EMIT rowChanged();
}

WheelCursor::~WheelCursor()
{
    close();
}

void WheelCursor::openByRowid(const QString &where)
{
    // The columns and their types, from the query itself.
    QSqlQuery columns(m_db);
    if (!columns.exec(m_sql + QStringLiteral(" limit 0")))
        throw ArchiveError(QStringLiteral("%1: %2").arg(where, sqlError(columns.lastError())));
    m_record = columns.record();
    columns.finish();
    for (const auto &column : {kYearColumn, kDrawColumn, kNumberColumns[0], kNumberColumns[1], kNumberColumns[2],
                               kNumberColumns[3], kNumberColumns[4]}) {
        if (m_record.indexOf(QLatin1String(column)) < 0)
            throw ArchiveError(QStringLiteral("%1: field '%2' not found").arg(where, QLatin1String(column)));
    }

    // A table without a key is kept in rowid order, the table's own order: each move
    // asks for the neighbouring rowid, so opening and moving cost the same whatever the
    // number of draws.
    sqlite3 *handle = SqliteHandle::of(m_db);
    const QByteArray select = "select rowid, * from \"" + m_table.toUtf8() + "\" ";
    const std::array<QByteArray, 5> sql{
        select + "where rowid = ?",
        select + "order by rowid limit 1",
        select + "order by rowid desc limit 1",
        select + "where rowid < ? order by rowid desc limit 1",
        select + "where rowid > ? order by rowid limit 1",
    };
    for (size_t i = 0; i < sql.size(); ++i) {
        if (sqlite3_prepare_v2(handle, sql[i].constData(), -1, &m_steps[i], nullptr) != SQLITE_OK)
            throw ArchiveError(QStringLiteral("%1: %2").arg(where, QString::fromUtf8(sqlite3_errmsg(handle))));
    }
    m_lazy = true;
    m_state = State::Browse;
    m_current.assign(static_cast<size_t>(m_record.count()), QVariant());
    m_pos = fetchRow(Step::First) ? 0 : -1;
    Q_EMIT rowChanged();
}

bool WheelCursor::fetchRow(Step step)
{
    sqlite3_stmt *statement = m_steps[static_cast<size_t>(step)];
    sqlite3_reset(statement);
    if (step == Step::Current || step == Step::Prior || step == Step::Next)
        sqlite3_bind_int64(statement, 1, m_rowid);
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW) {
        const QString reason = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(statement)));
        sqlite3_reset(statement);
        if (rc != SQLITE_DONE)
            throw ArchiveError(QStringLiteral("%1 (%2): %3").arg(m_name, m_table, reason));
        return false; // at an end: the cursor stays where it is
    }
    m_rowid = sqlite3_column_int64(statement, 0);
    const int columns = std::min(sqlite3_column_count(statement) - 1, m_record.count());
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
    sqlite3_reset(statement);
    return true;
}

QVariant WheelCursor::currentRowid() const
{
    return m_lazy ? QVariant(static_cast<qlonglong>(m_rowid)) : m_rowids[static_cast<size_t>(m_pos)];
}

const std::vector<QVariant> &WheelCursor::currentRow() const
{
    return m_lazy ? m_current : m_rows[static_cast<size_t>(m_pos)];
}

void WheelCursor::close()
{
    // A pending edit is discarded, as when the program ends during a correction.
    m_rows.clear();
    m_rowids.clear();
    m_current.clear();
    for (sqlite3_stmt *&statement : m_steps) {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
    m_lazy = false;
    m_count = 0;
    m_buffer.clear();
    m_modified.clear();
    m_pos = -1;
    m_state = State::Inactive;
    m_db = QSqlDatabase();
}

void WheelCursor::addEditor(FlushFn flush)
{
    m_editors.push_back(std::move(flush));
}

int WheelCursor::columnOf(const QString &field) const
{
    return m_record.indexOf(field);
}

QString WheelCursor::displayText(const QString &field) const
{
    const int column = columnOf(field);
    if (column < 0 || m_pos < 0)
        return {};
    const QVariant &value = m_state == State::Edit
        ? m_buffer[static_cast<size_t>(column)]
        : currentRow()[static_cast<size_t>(column)];
    return value.isNull() ? QString() : value.toString();
}

bool WheelCursor::isIntegerField(const QString &field) const
{
    const int column = columnOf(field);
    return column >= 0 && isIntegerType(m_record.field(column).metaType());
}

void WheelCursor::edit()
{
    if (m_state != State::Browse || m_pos < 0)
        return; // already editing, or no row to edit (an empty table stays in browse state)
    m_buffer = currentRow();
    m_modified.assign(m_buffer.size(), false);
    m_state = State::Edit;
}

QVariant WheelCursor::valueFromText(int column, const QString &text) const
{
    if (text.isEmpty())
        return QVariant(m_record.field(column).metaType());
    if (isIntegerType(m_record.field(column).metaType())) {
        bool ok = false;
        const qlonglong value = text.toLongLong(&ok);
        if (!ok)
            throw ArchiveError(QStringLiteral("'%1' is not a valid integer value").arg(text));
        return value;
    }
    return text;
}

void WheelCursor::setFieldText(const QString &field, const QString &text)
{
    const int column = columnOf(field);
    if (m_state != State::Edit || column < 0)
        return;
    m_buffer[static_cast<size_t>(column)] = valueFromText(column, text);
    m_modified[static_cast<size_t>(column)] = true;
}

void WheelCursor::checkBrowseMode()
{
    if (m_state != State::Edit)
        return;
    for (const auto &flush : m_editors)
        flush();
    if (std::find(m_modified.begin(), m_modified.end(), true) != m_modified.end())
        post();
    else
        cancel();
}

void WheelCursor::cancel()
{
    m_buffer.clear();
    m_modified.clear();
    m_state = State::Browse;
}

void WheelCursor::post()
{
    QSqlDriver *driver = m_db.driver();
    const auto ident = [driver](const QString &name) {
        return driver->escapeIdentifier(name, QSqlDriver::FieldName);
    };
    const auto &original = currentRow();

    QStringList assignments;
    QVariantList values;
    for (size_t c = 0; c < m_buffer.size(); ++c) {
        if (!m_modified[c])
            continue;
        assignments << ident(m_record.fieldName(static_cast<int>(c))) + QStringLiteral(" = ?");
        values << m_buffer[c];
    }

    QStringList conditions;
    const auto matchColumn = [&](size_t c) {
        const QString name = ident(m_record.fieldName(static_cast<int>(c)));
        if (original[c].isNull()) {
            conditions << name + QStringLiteral(" IS NULL");
        } else {
            conditions << name + QStringLiteral(" = ?");
            values << original[c];
        }
    };
    if (m_useRowid) {
        conditions << QStringLiteral("rowid = ?");
        values << currentRowid();
    } else if (!m_keyColumns.empty()) {
        for (int c : m_keyColumns)
            matchColumn(static_cast<size_t>(c));
    } else {
        for (size_t c = 0; c < original.size(); ++c)
            matchColumn(c);
    }

    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                            // The table is named as the queries name it, so that a server
                            // that folds unquoted names finds the same table.
                            .arg(m_table,
                                 assignments.join(QStringLiteral(", ")),
                                 conditions.join(QStringLiteral(" AND ")));
    const QString where = QStringLiteral("%1 (%2)").arg(m_name, m_table);

    // A database server may have dropped the connection since the last statement (it was
    // restarted, or the network went away): the write is then tried once more over a
    // fresh connection, so that a correction typed while the server was gone is written
    // by the first move after it is back.
    QString reason;
    if (!m_db.isOpen() && !reconnect(reason))
        throw ArchiveError(QStringLiteral("%1: the archive cannot be reached, so the correction was not written: %2")
                               .arg(where, reason));
    QSqlError error;
    int hit = 0;
    bool done = runUpdate(sql, values, hit, error);
    if (!done && connectionLost()) {
        if (!reconnect(reason))
            throw ArchiveError(
                QStringLiteral("%1: the connection to the archive was lost, so the correction was not written: %2")
                    .arg(where, reason));
        done = runUpdate(sql, values, hit, error);
    }
    if (!done)
        throw ArchiveError(QStringLiteral("%1: %2").arg(where, sqlError(error)));
    if (hit != 1) {
        throw ArchiveError(
            QStringLiteral("%1: the correction would change %2 rows instead of one, so it was not written")
                .arg(where)
                .arg(hit));
    }

    // Keep what was written, in the form the database stored it where it can tell.
    std::vector<QVariant> written = m_buffer;
    if (!m_lazy && (m_useRowid || !m_keyColumns.empty())) {
        QSqlQuery reread(m_db);
        QString readSql;
        QVariantList keys;
        if (m_useRowid) {
            readSql = QStringLiteral("select * from %1 where rowid = ?").arg(m_table);
            keys << currentRowid();
        } else {
            QStringList keyConditions;
            for (int c : m_keyColumns) {
                keyConditions << ident(m_record.fieldName(c)) + QStringLiteral(" = ?");
                keys << written[static_cast<size_t>(c)];
            }
            readSql = QStringLiteral("select * from %1 where %2").arg(m_table, keyConditions.join(QStringLiteral(" AND ")));
        }
        if (reread.prepare(readSql)) {
            for (const QVariant &key : keys)
                reread.addBindValue(key);
            if (reread.exec() && reread.next() && reread.record().count() == m_record.count()) {
                for (int c = 0; c < m_record.count(); ++c)
                    written[static_cast<size_t>(c)] = reread.value(c);
            }
        }
    }
    if (m_lazy)
        fetchRow(Step::Current);
    else
        m_rows[static_cast<size_t>(m_pos)] = std::move(written);
    m_buffer.clear();
    m_modified.clear();
    m_state = State::Browse;
}

bool WheelCursor::runUpdate(const QString &sql, const QVariantList &values, int &hit, QSqlError &error)
{
    // The write must hit exactly the one row shown: anything else is undone.
    const bool transaction = m_db.transaction();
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

bool WheelCursor::connectionLost()
{
    // The embedded archive has no connection to lose. A server's driver tells of a lost
    // connection in words of its own, so the connection is put to the test instead: a read
    // of the cursor's own table that returns no row fails only when the server is gone.
    if (m_db.driverName() == QLatin1String("QSQLITE"))
        return false;
    QSqlQuery probe(m_db);
    return !probe.exec(m_sql + QStringLiteral(" where 1 = 0"));
}

bool WheelCursor::reconnect(QString &reason)
{
    // The connection is shared by the ten cursors: all of them go on over the new one. Only
    // a server's connection is made again; the rows are all held, so no statement of the
    // old connection is left to prepare again.
    m_db.close();
    if (m_db.open())
        return true;
    reason = sqlError(m_db.lastError());
    return false;
}

void WheelCursor::move(Step step)
{
    checkBrowseMode();
    if (m_lazy) {
        if (m_pos >= 0)
            fetchRow(step);
    } else if (m_count > 0) {
        switch (step) {
        case Step::First:
            m_pos = 0;
            break;
        case Step::Last:
            m_pos = m_count - 1;
            break;
        case Step::Prior:
            m_pos = std::max(m_pos - 1, 0);
            break;
        case Step::Next:
            m_pos = std::min(m_pos + 1, m_count - 1);
            break;
        case Step::Current:
            break;
        }
    }
    Q_EMIT rowChanged();
}

void WheelCursor::last()
{
    move(Step::Last);
}

void WheelCursor::prior()
{
    move(Step::Prior);
}

void WheelCursor::next()
{
    move(Step::Next);
}

} // namespace quintavio
