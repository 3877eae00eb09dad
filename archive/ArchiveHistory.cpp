#include "archive/ArchiveHistory.h"

#include "archive/Alias.h"
#include "archive/DatabaseReason.h"
#include "archive/LockedArchive.h"
#include "archive/ReadTransaction.h"
#include "archive/SqliteCell.h"
#include "archive/SqliteHandle.h"
#include "archive/TableNames.h"

#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

#include <algorithm>
#include <climits>

namespace quintavio {

namespace {

constexpr int kNull = kEmptyCell;
constexpr int kNotInteger = kNotWholeNumber;

// One row as read: ANNO, CONCORSO, E1..E5 and DATA.
struct Row
{
    std::array<int, 7> cells{};
    QDate date;
};

QString tableName(int wheel)
{
    if (wheel == stats::kNationalWheel)
        return QStringLiteral("nazionale");
    const std::string_view t = wheelTables[std::size_t(wheel)];
    return QString::fromLatin1(t.data(), qsizetype(t.size()));
}

// The table's name as the database keeps it (servers may fold the case), empty if missing.
QString storedName(const QStringList &tables, const QString &wanted)
{
    QString found;
    for (const QString &table : tables) {
        if (table == wanted)
            return table;
        if (table.compare(wanted, Qt::CaseInsensitive) == 0)
            found = table;
    }
    return found;
}

// "YYYY-MM-DD" (anything after the day, such as a time, is ignored).
QDate parseIsoDate(const char *text, int length)
{
    if (!text || length < 10 || text[4] != '-' || text[7] != '-')
        return {};
    int v[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8};
    const int lengths[3] = {4, 2, 2};
    for (int part = 0; part < 3; ++part) {
        for (int i = 0; i < lengths[part]; ++i) {
            const char c = text[starts[part] + i];
            if (c < '0' || c > '9')
                return {};
            v[part] = v[part] * 10 + (c - '0');
        }
    }
    return QDate(v[0], v[1], v[2]);
}

[[noreturn]] void readRefused(const QString &table, const QString &reason)
{
    if (isLockReason(reason))
        throw ArchiveError(lockedArchiveMessage(reason));
    throw ArchiveError(QStringLiteral("Cannot read the table %1: %2").arg(table, reason));
}

std::vector<Row> readSqlite(sqlite3 *handle, const QString &sql, const QString &table)
{
    std::vector<Row> rows;
    sqlite3_stmt *statement = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    int status = sqlite3_prepare_v2(handle, utf8.constData(), int(utf8.size()), &statement, nullptr);
    if (status == SQLITE_OK)
        status = sqlite3_step(statement);
    for (; status == SQLITE_ROW; status = sqlite3_step(statement)) {
        Row row;
        for (int i = 0; i < 7; ++i)
            row.cells[std::size_t(i)] = sqliteCell(statement, i);
        if (sqlite3_column_type(statement, 7) != SQLITE_NULL)
            row.date = parseIsoDate(reinterpret_cast<const char *>(sqlite3_column_text(statement, 7)),
                                    sqlite3_column_bytes(statement, 7));
        rows.push_back(row);
    }
    sqlite3_finalize(statement);
    if (status != SQLITE_DONE)
        readRefused(table, QString::fromUtf8(sqlite3_errmsg(handle)));
    return rows;
}

std::vector<Row> readQuery(const QSqlDatabase &db, const QString &sql, const QString &table)
{
    std::vector<Row> rows;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(sql))
        readRefused(table, databaseReason(query.lastError()));
    while (query.next()) {
        Row row;
        for (int i = 0; i < 7; ++i) {
            const QVariant value = query.value(i);
            bool ok = false;
            const int n = value.toInt(&ok);
            row.cells[std::size_t(i)] = value.isNull() ? kNull : ok ? n : kNotInteger;
        }
        const QVariant date = query.value(7);
        if (!date.isNull()) {
            if (date.metaType().id() == QMetaType::QDate || date.metaType().id() == QMetaType::QDateTime)
                row.date = date.toDate();
            else {
                const QByteArray text = date.toString().toLatin1();
                row.date = parseIsoDate(text.constData(), int(text.size()));
            }
        }
        rows.push_back(row);
    }
    if (query.lastError().isValid())
        readRefused(table, databaseReason(query.lastError()));
    return rows;
}

QString notSound(const QString &table, const Row &row, const QString &what)
{
    return QStringLiteral("The archive is not sound: table %1, draw %2/%3: %4 (\"quintavio-archive check\" "
                          "lists what is wrong)")
        .arg(table)
        .arg(row.cells[1])
        .arg(row.cells[0])
        .arg(what);
}

} // namespace

ArchiveHistory readArchiveHistory(const QSqlDatabase &db)
{
    // Every table, and the list of them, from one snapshot of the archive.
    const ReadTransaction snapshot(db);
    ArchiveHistory result;
    stats::History &draws = result.draws;
    QHash<qint64, int> byKey; // ANNO * 100000 + CONCORSO -> index in draws
    // Per draw and table, the date of the row (a not-drawn row carries its draw's date).
    std::vector<std::array<QDate, stats::kHistoryWheels>> rowDates;
    const QStringList tables = db.tables(QSql::Tables);
    sqlite3 *handle = SqliteHandle::of(db);

    for (int w = 0; w < stats::kHistoryWheels; ++w) {
        const QString wanted = tableName(w);
        const QString stored = storedName(tables, wanted);
        if (stored.isEmpty()) {
            if (w == stats::kNationalWheel)
                break; // an archive without the national wheel serves the ten
            throw ArchiveError(QStringLiteral("The archive lacks the table %1 (\"quintavio-archive check\" lists "
                                           "what is wrong)")
                                .arg(wanted));
        }
        const QSqlRecord record = db.record(stored);
        QStringList missing;
        for (const char *column : {"ANNO", "CONCORSO", "E1", "E2", "E3", "E4", "E5"}) {
            if (record.indexOf(QLatin1String(column)) < 0)
                missing << QLatin1String(column);
        }
        if (!missing.isEmpty())
            throw ArchiveError(QStringLiteral("The table %1 lacks the column(s) %2 (\"quintavio-archive check\" "
                                           "lists what is wrong)")
                                .arg(wanted, missing.join(QStringLiteral(", "))));
        if (record.indexOf(QLatin1String("DATA")) < 0)
            throw ArchiveError(QStringLiteral("The archive has no draw dates: the table %1 has no column DATA. "
                                           "Importing the history again (\"quintavio-archive import FILE\") "
                                           "adds the dates.")
                                .arg(wanted));
        if (w == stats::kNationalWheel)
            result.hasNationalWheel = true;

        const QString quoted = db.driver()->escapeIdentifier(stored, QSqlDriver::TableName);
        const QString sql = QStringLiteral("SELECT ANNO, CONCORSO, E1, E2, E3, E4, E5, DATA FROM %1").arg(quoted);
        const std::vector<Row> rows = handle ? readSqlite(handle, sql, wanted) : readQuery(db, sql, wanted);

        for (const Row &row : rows) {
            if (row.cells[0] < 1 || row.cells[1] < 1)
                throw ArchiveError(notSound(wanted, row, QStringLiteral("ANNO or CONCORSO is not a positive number")));
            const qint64 key = qint64(row.cells[0]) * 100000 + row.cells[1];
            auto it = byKey.find(key);
            if (it == byKey.end()) {
                it = byKey.insert(key, int(draws.size()));
                stats::Draw draw;
                draw.year = row.cells[0];
                draw.number = row.cells[1];
                draws.push_back(draw);
                rowDates.emplace_back();
            }
            const std::size_t index = std::size_t(it.value());
            stats::WheelDraw &own = draws[index].wheels[std::size_t(w)];
            if (rowDates[index][std::size_t(w)].isValid() || own.drawn)
                throw ArchiveError(notSound(wanted, row, QStringLiteral("the draw is held twice")));
            rowDates[index][std::size_t(w)] = row.date;
            int empty = 0;
            for (int c = 2; c < 7; ++c)
                empty += row.cells[std::size_t(c)] == kNull;
            if (empty == numbersPerWheel)
                continue;
            if (empty != 0)
                throw ArchiveError(notSound(wanted, row, QStringLiteral("some of the five numbers are empty")));
            for (int c = 2; c < 7; ++c) {
                const int n = row.cells[std::size_t(c)];
                if (n < 1 || n > highestNumber)
                    throw ArchiveError(notSound(wanted, row, QStringLiteral("E%1 is not a number from 1 to 90").arg(c - 1)));
                for (int d = 2; d < c; ++d) {
                    if (row.cells[std::size_t(d)] == n)
                        throw ArchiveError(notSound(wanted, row, QStringLiteral("the number %1 is repeated").arg(n)));
                }
                own.numbers[std::size_t(c - 2)] = std::uint8_t(n);
            }
            own.drawn = true;
            own.date = row.date;
        }
    }

    // A draw's date is the one most of its rows carry, the earliest on a tie.
    for (std::size_t i = 0; i < draws.size(); ++i) {
        stats::Draw &draw = draws[i];
        const auto &dates = rowDates[i];
        int bestCount = 0;
        for (const QDate &candidate : dates) {
            if (!candidate.isValid())
                continue;
            const int count = int(std::count(dates.begin(), dates.end(), candidate));
            if (count > bestCount || (count == bestCount && candidate < draw.date)) {
                bestCount = count;
                draw.date = candidate;
            }
        }
        if (!draw.date.isValid())
            throw ArchiveError(QStringLiteral("The archive has no date for the draw %1/%2. Importing the history "
                                           "again (\"quintavio-archive import FILE\") adds the dates.")
                                .arg(draw.number)
                                .arg(draw.year));
        for (stats::WheelDraw &own : draw.wheels) {
            if (own.drawn && !own.date.isValid())
                own.date = draw.date;
        }
    }
    std::sort(draws.begin(), draws.end(), [](const stats::Draw &a, const stats::Draw &b) {
        if (a.date != b.date)
            return a.date < b.date;
        return a.year != b.year ? a.year < b.year : a.number < b.number;
    });
    return result;
}

} // namespace quintavio
