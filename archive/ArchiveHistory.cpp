#include "archive/ArchiveHistory.h"

#include "archive/Alias.h"
#include "archive/ArchiveTransaction.h"
#include "archive/RepeatedWheels.h"
#include "archive/TableRows.h"
#include "common/DrawRules.h"
#include "common/FiveRule.h"

#include <QHash>

#include <algorithm>

namespace quintavio {

namespace {

// ANNO or CONCORSO as a message shows it: an empty cell or text is said as such.
QString keyCell(int value)
{
    if (value == kEmptyCell)
        return QStringLiteral("(empty)");
    if (value == kNotWholeNumber)
        return QStringLiteral("(not a whole number)");
    return QString::number(value);
}

QString notSound(const QString &table, const TableRow &row, const QString &what)
{
    return QStringLiteral("The archive is not sound: table %1, draw %2/%3: %4 (\"quintavio-archive check\" "
                          "lists what is wrong)")
        .arg(table, keyCell(row.cells[1]), keyCell(row.cells[0]), what);
}

// A wheel holding the same five numbers as another wheel of its draw took that wheel's
// numbers, and which of the two is right cannot be told: neither counts as drawn until a
// source gives it ("quintavio-archive check" names the draw).
void setAsideRepeatedWheels(Draw &draw)
{
    const std::array<bool, wheelCount> repeated = repeatedWheels(draw);
    for (int w = 0; w < wheelCount; ++w) {
        if (repeated[std::size_t(w)])
            draw.wheels[std::size_t(w)] = WheelDraw{};
    }
}

} // namespace

ArchiveHistory readArchiveHistory(const QSqlDatabase &db, const std::function<void(int tablesRead, int tables)> &tableRead)
{
    // Every table, and the list of them, from one snapshot of the archive.
    const ArchiveTransaction snapshot(db, ArchiveTransaction::Purpose::Reading);
    ArchiveHistory result;
    std::vector<Draw> &draws = result.draws;
    QHash<qint64, int> byKey; // drawKey(ANNO, CONCORSO) -> index in draws
    // Per draw and table, the date of the row (a not-drawn row carries its draw's date).
    std::vector<std::array<QDate, wheelsWithNational>> rowDates;
    const QStringList tables = db.tables(QSql::Tables);

    for (int w = 0; w < wheelsWithNational; ++w) {
        const TableRows table = readTableRows(db, tables, w);
        const QString &wanted = table.name;
        if (!table.exists) {
            if (w == nationalWheelIndex)
                break; // an archive without the national wheel serves the ten
            throw ArchiveError(QStringLiteral("The archive lacks the table %1 (\"quintavio-archive check\" lists "
                                              "what is wrong)")
                                   .arg(wanted));
        }
        if (!table.missingColumns.isEmpty())
            throw ArchiveError(QStringLiteral("The table %1 lacks the column(s) %2 (\"quintavio-archive check\" "
                                              "lists what is wrong)")
                                   .arg(wanted, table.missingColumns.join(QStringLiteral(", "))));
        if (!table.hasDates)
            throw ArchiveError(QStringLiteral("The archive has no draw dates: the table %1 has no column DATA. "
                                              "Importing the history again (\"quintavio-archive import FILE\") "
                                              "adds the dates.")
                                   .arg(wanted));
        if (w == nationalWheelIndex)
            result.hasNationalWheel = true;

        for (const TableRow &row : table.rows) {
            if (row.cells[0] < 1 || row.cells[1] < 1)
                throw ArchiveError(notSound(wanted, row, QStringLiteral("ANNO or CONCORSO is not a positive number")));
            const qint64 key = drawKey(row.cells[0], row.cells[1]);
            auto it = byKey.find(key);
            if (it == byKey.end()) {
                it = byKey.insert(key, int(draws.size()));
                Draw draw;
                draw.year = row.cells[0];
                draw.number = row.cells[1];
                draws.push_back(draw);
                rowDates.emplace_back();
            }
            const std::size_t index = std::size_t(it.value());
            WheelDraw &own = draws[index].wheels[std::size_t(w)];
            if (rowDates[index][std::size_t(w)].isValid() || own.drawn)
                throw ArchiveError(notSound(wanted, row, QStringLiteral("the draw is held twice")));
            rowDates[index][std::size_t(w)] = row.date;
            const Five five = fiveOfRow(row.cells);
            const FiveCheck check = checkFive(five, kEmptyCell);
            if (check.allEmpty())
                continue;
            if (check.partlyEmpty())
                throw ArchiveError(notSound(wanted, row, QStringLiteral("some of the five numbers are empty")));
            if (const std::optional<FiveFault> fault = check.first())
                throw ArchiveError(notSound(wanted, row, fault->rule == FiveFault::Rule::Range
                                                             ? QStringLiteral("E%1 is not a number from 1 to 90").arg(fault->position + 1)
                                                             : QStringLiteral("the number %1 is repeated").arg(fault->number)));
            own.setDrawn(five);
        }
        if (tableRead)
            tableRead(w + 1, wheelsWithNational);
    }

    // A draw's date from its rows' dates, the national wheel's among them.
    for (std::size_t i = 0; i < draws.size(); ++i) {
        Draw &draw = draws[i];
        setAsideRepeatedWheels(draw);
        draw.date = drawDateOfRows(rowDates[i]);
        if (!draw.date.isValid())
            throw ArchiveError(QStringLiteral("The archive has no date for the draw %1/%2. Importing the history "
                                           "again (\"quintavio-archive import FILE\") adds the dates.")
                                .arg(draw.number)
                                .arg(draw.year));
        for (int w = 0; w < wheelsWithNational; ++w) {
            const QDate &rowDate = rowDates[i][std::size_t(w)];
            WheelDraw &own = draw.wheels[std::size_t(w)];
            if (own.drawn && rowDate.isValid() && rowDate != draw.date)
                own.dateApart = rowDate;
        }
    }
    std::sort(draws.begin(), draws.end(), [](const Draw &a, const Draw &b) {
        if (a.date != b.date)
            return a.date < b.date;
        return a.year != b.year ? a.year < b.year : a.number < b.number;
    });
    // The draws were gathered one by one: the room kept for more (up to as much again)
    // goes back, as the history stays in memory while the statistics are open.
    draws.shrink_to_fit();
    return result;
}

} // namespace quintavio
