#include "tools/ArchiveImporter.h"

#include "archive/SqliteHandle.h"
#include "tools/ToolError.h"
#include "tools/WheelTable.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <vector>

namespace quintavio {

namespace {

// Rows written by one INSERT: few statements, well within every server's parameter limit.
constexpr int kBatchRows = 100;
constexpr int kConflictsShown = 10;

qint64 rowKey(const WheelTable::Row &row)
{
    return qint64(row[0]) * 100000 + row[1];
}

QString cellText(int value)
{
    if (value == WheelTable::kNull)
        return QStringLiteral("-");
    if (value == WheelTable::kNotInteger)
        return QStringLiteral("?");
    return QString::number(value);
}

QString rowNumbersText(const WheelTable::Row &row)
{
    QStringList parts;
    for (std::size_t i = 2; i < row.size(); ++i)
        parts << cellText(row[i]);
    return parts.join(QLatin1Char(' '));
}

QString drawNumbersText(const Draw &draw, int wheel)
{
    if (!draw.drawn(wheel))
        return QStringLiteral("- - - - -");
    QStringList parts;
    for (int n : draw.numbers[std::size_t(wheel)])
        parts << QString::number(n);
    return parts.join(QLatin1Char(' '));
}

bool sameNumbers(const WheelTable::Row &row, const Draw &draw, int wheel)
{
    for (int i = 0; i < kNumbersPerWheel; ++i) {
        const int expected = draw.drawn(wheel) ? draw.numbers[std::size_t(wheel)][std::size_t(i)]
                                               : WheelTable::kNull;
        if (row[std::size_t(i + 2)] != expected)
            return false;
    }
    return true;
}

int firstLine(const Draw &draw)
{
    int line = 0;
    for (int l : draw.line) {
        if (l != 0 && (line == 0 || l < line))
            line = l;
    }
    return line;
}

QString insertStatement(const QString &table, int rows)
{
    QStringList values;
    for (int r = 0; r < rows; ++r)
        values << QStringLiteral("(?, ?, ?, ?, ?, ?, ?)");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(table, WheelTable::columnList(), values.join(QStringLiteral(", ")));
}

[[noreturn]] void notInStep(const QString &what)
{
    throw ToolError(QStringLiteral("The archive is not sound (%1); nothing was imported. Run "
                                   "\"quintavio-archive check\" for the full list.")
                        .arg(what));
}

// The embedded archive: one statement prepared once, integers bound without QVariant.
void addRowsSqlite(sqlite3 *handle, const WheelTable &table, const std::vector<const Draw *> &draws,
                   qint64 &done, qint64 total, const ArchiveImporter::Progress &progress)
{
    const int wheel = table.wheel();
    const QByteArray sql = insertStatement(table.name(), 1).toUtf8();
    sqlite3_stmt *statement = nullptr;
    int status = sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &statement, nullptr);
    for (std::size_t r = 0; status == SQLITE_OK && r < draws.size(); ++r) {
        const Draw &draw = *draws[r];
        sqlite3_bind_int(statement, 1, draw.year);
        sqlite3_bind_int(statement, 2, draw.number);
        for (int i = 0; i < kNumbersPerWheel; ++i) {
            if (draw.drawn(wheel))
                sqlite3_bind_int(statement, 3 + i, draw.numbers[std::size_t(wheel)][std::size_t(i)]);
            else
                sqlite3_bind_null(statement, 3 + i);
        }
        status = sqlite3_step(statement);
        if (status == SQLITE_DONE)
            status = sqlite3_reset(statement);
        if (progress && (r + 1) % kBatchRows == 0)
            progress(done + qint64(r) + 1, total);
    }
    sqlite3_finalize(statement);
    if (status != SQLITE_OK)
        throw ToolError(QStringLiteral("Cannot write to the table %1: %2")
                            .arg(table.name(), QString::fromUtf8(sqlite3_errmsg(handle))));
    done += qint64(draws.size());
    if (progress)
        progress(done, total);
}

void addRows(const QSqlDatabase &db, const WheelTable &table, const std::vector<const Draw *> &draws,
             qint64 &done, qint64 total, const ArchiveImporter::Progress &progress)
{
    if (sqlite3 *handle = SqliteHandle::of(db))
        return addRowsSqlite(handle, table, draws, done, total, progress);
    // Any other server: rows sent a hundred at a time with bound parameters.
    const int count = int(draws.size());
    const int wheel = table.wheel();
    QSqlQuery full(db);
    QSqlQuery tail(db);
    if (count >= kBatchRows && !full.prepare(insertStatement(table.name(), kBatchRows)))
        throw ToolError(QStringLiteral("Cannot write to the table %1: %2").arg(table.name(), full.lastError().text()));
    if (count % kBatchRows != 0 && !tail.prepare(insertStatement(table.name(), count % kBatchRows)))
        throw ToolError(QStringLiteral("Cannot write to the table %1: %2").arg(table.name(), tail.lastError().text()));
    const QVariant null(QMetaType::fromType<int>());
    for (int start = 0; start < count; start += kBatchRows) {
        const int rows = std::min(kBatchRows, count - start);
        QSqlQuery &query = rows == kBatchRows ? full : tail;
        int p = 0;
        for (int r = start; r < start + rows; ++r) {
            const Draw &draw = *draws[std::size_t(r)];
            query.bindValue(p++, draw.year);
            query.bindValue(p++, draw.number);
            for (int i = 0; i < kNumbersPerWheel; ++i) {
                if (draw.drawn(wheel))
                    query.bindValue(p++, draw.numbers[std::size_t(wheel)][std::size_t(i)]);
                else
                    query.bindValue(p++, null);
            }
        }
        if (!query.exec())
            throw ToolError(QStringLiteral("Cannot write to the table %1: %2").arg(table.name(), query.lastError().text()));
        done += rows;
        if (progress)
            progress(done, total);
    }
}

} // namespace

ImportResult ArchiveImporter::run(const QSqlDatabase &db, const DrawHistory &history, const Progress &progress)
{
    ImportResult result;
    std::vector<WheelTable> tables;
    for (int w = 0; w < kWheelCount; ++w) {
        tables.emplace_back(db, w);
        if (tables.back().exists()) {
            const QStringList missing = tables.back().missingColumns();
            if (!missing.isEmpty())
                notInStep(QStringLiteral("the table %1 lacks %2").arg(tables.back().name(), missing.join(QStringLiteral(", "))));
        }
    }

    QSqlDatabase connection = db;
    if (!connection.transaction())
        throw ToolError(QStringLiteral("Cannot begin a transaction on the archive: %1")
                            .arg(connection.lastError().text()));
    try {
        // What the archive holds: the ten tables must stand on the same draws, in order.
        std::array<std::vector<WheelTable::Row>, kWheelCount> held;
        for (int w = 0; w < kWheelCount; ++w) {
            if (tables[std::size_t(w)].exists())
                held[std::size_t(w)] = tables[std::size_t(w)].readRows();
        }
        const std::vector<WheelTable::Row> &first = held[0];
        for (int w = 1; w < kWheelCount; ++w) {
            if (held[std::size_t(w)].size() != first.size())
                notInStep(QStringLiteral("%1 has %2 rows, %3 has %4")
                              .arg(tables[0].name())
                              .arg(first.size())
                              .arg(tables[std::size_t(w)].name())
                              .arg(held[std::size_t(w)].size()));
        }
        QHash<qint64, std::size_t> index;
        index.reserve(qsizetype(first.size()));
        for (std::size_t i = 0; i < first.size(); ++i) {
            const WheelTable::Row &row = first[i];
            if (row[0] <= 0 || row[1] <= 0 || (i > 0 && rowKey(row) <= rowKey(first[i - 1])))
                notInStep(QStringLiteral("row %1 of %2 is not a draw after the one before it").arg(i + 1).arg(tables[0].name()));
            for (int w = 1; w < kWheelCount; ++w) {
                const WheelTable::Row &other = held[std::size_t(w)][i];
                if (other[0] != row[0] || other[1] != row[1])
                    notInStep(QStringLiteral("row %1 is draw %2/%3 in %4 but %5/%6 in %7")
                                  .arg(i + 1)
                                  .arg(cellText(row[1]), cellText(row[0]), tables[0].name(),
                                       cellText(other[1]), cellText(other[0]), tables[std::size_t(w)].name()));
            }
            index.insert(rowKey(row), i);
        }
        const qint64 lastKey = first.empty() ? 0 : rowKey(first.back());

        // Which draws of the file are new; those the archive holds must agree with it.
        std::vector<const Draw *> added;
        QStringList conflicts;
        for (const Draw &draw : history.draws) {
            if (draw.key() > lastKey) {
                added.push_back(&draw);
                continue;
            }
            const auto found = index.constFind(draw.key());
            if (found == index.cend()) {
                ++result.notHeld;
                continue;
            }
            bool same = true;
            for (int w = 0; w < kWheelCount; ++w) {
                const WheelTable::Row &row = held[std::size_t(w)][*found];
                if (sameNumbers(row, draw, w))
                    continue;
                same = false;
                const int line = draw.drawn(w) ? draw.line[std::size_t(w)] : firstLine(draw);
                conflicts << QStringLiteral("%1: %2 of draw %3/%4 (%5): the archive holds %6, the file %7")
                                 .arg(history.where(line), tables[std::size_t(w)].name())
                                 .arg(draw.number)
                                 .arg(draw.year)
                                 .arg(draw.date.toString(QStringLiteral("yyyy/MM/dd")), rowNumbersText(row),
                                      drawNumbersText(draw, w));
            }
            result.alreadyHeld += same;
        }
        if (!conflicts.isEmpty()) {
            QString message = QStringLiteral("%1 disagrees with the archive on %2 wheel draw(s); "
                                             "nothing was imported:")
                                  .arg(history.fileName)
                                  .arg(conflicts.size());
            for (const QString &conflict : conflicts.mid(0, kConflictsShown))
                message += QLatin1String("\n  ") + conflict;
            if (conflicts.size() > kConflictsShown)
                message += QStringLiteral("\n  ... and %1 more").arg(conflicts.size() - kConflictsShown);
            throw ToolError(message);
        }

        for (WheelTable &table : tables) {
            if (!table.exists()) {
                table.create();
                ++result.tablesCreated;
            }
        }
        qint64 done = 0;
        const qint64 total = qint64(added.size()) * kWheelCount;
        if (!added.empty()) {
            for (const WheelTable &table : tables)
                addRows(db, table, added, done, total, progress);
            result.added = int(added.size());
            result.firstAdded = *added.front();
            result.lastAdded = *added.back();
            for (const Draw *draw : added) {
                if (draw->wheelCount() < kWheelCount)
                    ++result.incompleteByYear[draw->year];
            }
        }
        if (!connection.commit())
            throw ToolError(QStringLiteral("Cannot commit the import: %1").arg(connection.lastError().text()));
    } catch (...) {
        connection.rollback();
        throw;
    }
    return result;
}

} // namespace quintavio
