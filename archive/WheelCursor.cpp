#include "archive/WheelCursor.h"

#include "archive/Alias.h"
#include "archive/DatabaseReason.h"
#include "archive/HeldRows.h"
#include "archive/RowWriter.h"
#include "archive/SqliteRowReader.h"
#include "archive/TableNames.h"
#include "common/FiveRule.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>

#include <algorithm>
#include <array>
#include <limits>

namespace quintavio {

namespace {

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

// True when the embedded archive's `table` is a view. Throws ArchiveError, naming
// `where`, when the database refuses to tell.
bool isSqliteView(const QSqlDatabase &db, const QString &table, const QString &where)
{
    QSqlQuery query(db);
    if (!query.prepare(QStringLiteral("select 1 from sqlite_master where type = 'view' and name = ? collate nocase")))
        throw ArchiveError(QStringLiteral("%1: %2").arg(where, databaseReason(query.lastError())));
    query.addBindValue(table);
    if (!query.exec())
        throw ArchiveError(QStringLiteral("%1: %2").arg(where, databaseReason(query.lastError())));
    return query.next();
}

} // namespace

WheelCursor::WheelCursor(const QString &name, const QString &wheelName, const QString &tableName, QObject *parent)
    : QObject(parent)
    , m_name(name)
    , m_wheelName(wheelName)
    , m_table(tableName)
    , m_sql(QStringLiteral("select * from %1").arg(tableName))
{
    setObjectName(name);
}

WheelCursor::~WheelCursor() = default;

QString WheelCursor::where() const
{
    return QStringLiteral("%1 (%2)").arg(m_name, m_table);
}

void WheelCursor::open(const QSqlDatabase &db)
{
    close();
    const QString opening = QStringLiteral("%1 (%2)").arg(m_name, m_sql);
    const bool embedded = db.driverName() == QLatin1String("QSQLITE");
    std::unique_ptr<RowStore> rows;
    if (embedded && SqliteRowReader::canRead(db, m_table)) {
        // The columns and their types, from the query itself.
        QSqlQuery columns(db);
        if (!columns.exec(m_sql + QStringLiteral(" limit 0")))
            throw ArchiveError(QStringLiteral("%1: %2").arg(opening, databaseReason(columns.lastError())));
        m_columns = columns.record();
    } else {
        // A view of the embedded archive gives its rows no rowid, and a correction could
        // not find its row again: refused here rather than at the first correction.
        if (embedded && isSqliteView(db, m_table, opening)) {
            throw ArchiveError(QStringLiteral("%1: %2 is a view, not a table; the draws of each wheel must be "
                                              "kept in a table of their own")
                                   .arg(opening, m_table));
        }
        // A database server keeps no order of its own (an updated row moves to the end of
        // the table), so there the rows are put in draw order explicitly, or a corrected
        // draw would come last. An embedded table without rowids is kept in key order.
        const QSqlIndex key = db.primaryIndex(m_table);
        QString sql = m_sql;
        if (!embedded) {
            QStringList order{QLatin1String(yearColumn), QLatin1String(drawColumn)};
            for (int i = 0; i < key.count(); ++i)
                order << key.fieldName(i);
            sql += QStringLiteral(" order by ") + order.join(QStringLiteral(", "));
        }
        auto held = std::make_unique<HeldRows>(db, sql, m_table, key, opening);
        m_columns = held->columns();
        rows = std::move(held);
    }
    for (const auto &column : {yearColumn, drawColumn, numberColumns[0], numberColumns[1], numberColumns[2],
                               numberColumns[3], numberColumns[4]}) {
        if (m_columns.indexOf(QLatin1String(column)) < 0)
            throw ArchiveError(QStringLiteral("%1: field '%2' not found").arg(opening, QLatin1String(column)));
    }
    if (!rows)
        rows = std::make_unique<SqliteRowReader>(db, m_table, m_columns.count(), where());
    m_rows = std::move(rows);
    m_writer = std::make_unique<RowWriter>(db, m_table, m_columns, where());
    m_state = State::Browse;
    Q_EMIT rowChanged();
}

void WheelCursor::close()
{
    m_typed.clear();
    m_writer.reset();
    m_rows.reset();
    m_state = State::Inactive;
}

bool WheelCursor::isEmpty() const
{
    return !m_rows || m_rows->isEmpty();
}

QString WheelCursor::displayText(const QString &field) const
{
    const int column = m_columns.indexOf(field);
    if (column < 0 || isEmpty())
        return {};
    if (m_state == State::Edit) {
        const auto typed = m_typed.find(column);
        if (typed != m_typed.end())
            return typed->second;
    }
    const QVariant &value = m_rows->current()[static_cast<size_t>(column)];
    return value.isNull() ? QString() : value.toString();
}

bool WheelCursor::isWheelNotDrawn() const
{
    if (isEmpty())
        return true;
    for (const auto &name : numberColumns) {
        const int column = m_columns.indexOf(QLatin1String(name));
        if (m_state == State::Edit && m_typed.count(column) > 0)
            return false;
        const QVariant &value = m_rows->current()[static_cast<size_t>(column)];
        if (!value.isNull() && !value.toString().isEmpty())
            return false;
    }
    return true;
}

bool WheelCursor::isIntegerField(const QString &field) const
{
    const int column = m_columns.indexOf(field);
    return column >= 0 && isIntegerType(m_columns.field(column).metaType());
}

void WheelCursor::edit()
{
    if (m_state != State::Browse || isEmpty())
        return; // already editing, or no row to edit (an empty table stays in browse state)
    m_typed.clear();
    m_state = State::Edit;
}

void WheelCursor::setFieldText(const QString &field, const QString &text)
{
    const int column = m_columns.indexOf(field);
    if (m_state == State::Edit && column >= 0)
        m_typed[column] = text;
}

void WheelCursor::revertField(const QString &field)
{
    m_typed.erase(m_columns.indexOf(field));
}

QVariant WheelCursor::valueFromText(int column, const QString &text) const
{
    if (text.isEmpty())
        return QVariant(m_columns.field(column).metaType());
    if (isIntegerType(m_columns.field(column).metaType())) {
        bool ok = false;
        const qlonglong value = text.toLongLong(&ok);
        if (!ok)
            throw ArchiveError(QStringLiteral("'%1' is not a valid integer value").arg(text));
        return value;
    }
    return text;
}

void WheelCursor::checkDrawNumbers(const Row &corrected) const
{
    // A draw holds five different numbers from 1 to 90 on a wheel, or none at all when the
    // wheel was not drawn: a correction leaves all five given or all five empty. Only the
    // numbers typed are checked for their range and repeats: what the archive already
    // holds is not the correction's to judge.
    constexpr long long notGiven = std::numeric_limits<long long>::min();
    constexpr long long notWhole = notGiven + 1; // out of range, and equal to no number
    std::array<long long, numbersPerWheel> five{};
    std::array<QString, numbersPerWheel> texts;
    std::array<bool, numbersPerWheel> typed{};
    for (std::size_t i = 0; i < numberColumns.size(); ++i) {
        const int column = m_columns.indexOf(QLatin1String(numberColumns[i]));
        const QVariant &value = corrected[static_cast<size_t>(column)];
        typed[i] = m_typed.count(column) > 0;
        texts[i] = value.isNull() ? QString() : value.toString();
        bool whole = false;
        five[i] = texts[i].isEmpty() ? notGiven : texts[i].toLongLong(&whole);
        if (!texts[i].isEmpty() && !whole)
            five[i] = notWhole;
    }
    const FiveCheck check = checkFive(five, notGiven);
    if (check.partlyEmpty()) {
        throw ArchiveError(QStringLiteral("%1: only %2 of the wheel's five numbers are given; a wheel holds all five, "
                                          "or none when it was not drawn, so the correction was not written")
                               .arg(m_wheelName)
                               .arg(numbersPerWheel - check.empty));
    }
    for (int p = 0; p < numbersPerWheel; ++p) {
        if (!typed[std::size_t(p)] || five[std::size_t(p)] == notGiven)
            continue;
        for (int f = 0; f < check.faultCount; ++f) {
            const FiveFault &fault = check.faults[std::size_t(f)];
            if (fault.rule == FiveFault::Rule::Range && fault.position == p)
                throw ArchiveError(QStringLiteral("%1: %2 is not a number a draw can hold (1 to %3), so the "
                                                  "correction was not written")
                                       .arg(m_wheelName, texts[std::size_t(p)])
                                       .arg(highestNumber));
        }
        for (int f = 0; f < check.faultCount; ++f) {
            const FiveFault &fault = check.faults[std::size_t(f)];
            if (fault.rule == FiveFault::Rule::Repeat && (fault.position == p || fault.earlier == p))
                throw ArchiveError(QStringLiteral("%1: %2 appears twice among the wheel's five numbers, so the "
                                                  "correction was not written")
                                       .arg(m_wheelName)
                                       .arg(fault.number));
        }
    }
}

void WheelCursor::finishEditing()
{
    if (m_state != State::Edit)
        return;
    if (!m_typed.empty())
        write();
    m_typed.clear();
    m_state = State::Browse;
}

void WheelCursor::write()
{
    const Row &original = m_rows->current();
    Row corrected = original;
    std::vector<RowWriter::Change> changes;
    for (const auto &[column, text] : m_typed) {
        QVariant value = valueFromText(column, text);
        corrected[static_cast<size_t>(column)] = value;
        changes.emplace_back(column, std::move(value));
    }
    checkDrawNumbers(corrected);
    if (m_writer->write(original, m_rows->currentRowid(), changes) == RowWriter::Outcome::Written) {
        m_rows->rowWritten(corrected);
        Q_EMIT rowWritten();
        return;
    }
    // Another program changed or deleted the row since it was read. The draw is shown as
    // the archive now holds it, the typed texts over it, and the next move writes them.
    const bool found = m_rows->reread();
    Q_EMIT rowChanged();
    throw ArchiveError(
        found ? QStringLiteral("%1: this draw was changed by another program after it was shown, so the correction "
                               "was not written; the draw now shows the archive's numbers beside the ones typed, "
                               "which the next move writes")
                    .arg(where())
              : QStringLiteral("%1: this draw was changed or deleted by another program after it was shown, so the "
                               "correction was not written; Esc in a cell puts back its number")
                    .arg(where()));
}

void WheelCursor::move(RowStep step)
{
    finishEditing();
    if (m_rows)
        m_rows->move(step);
    Q_EMIT rowChanged();
}

void WheelCursor::moveToDraw(qint64 year, qint64 number)
{
    finishEditing();
    if (m_rows)
        m_rows->moveToDraw(year, number);
    Q_EMIT rowChanged();
}

void WheelCursor::first()
{
    move(RowStep::First);
}

void WheelCursor::last()
{
    move(RowStep::Last);
}

void WheelCursor::prior()
{
    move(RowStep::Prior);
}

void WheelCursor::next()
{
    move(RowStep::Next);
}

} // namespace quintavio
