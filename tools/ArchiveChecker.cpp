#include "tools/ArchiveChecker.h"

#include "archive/TableNames.h"
#include "common/Wheels.h"
#include "draws/LottoCalendar.h"
#include "tools/WheelTable.h"

#include <QHash>

#include <optional>
#include <vector>

namespace quintavio {

namespace {

// The largest gap between a wheel's own date and its draw's: a wheel drawn a day or two
// away from the others.
constexpr int kWheelDaysApart = 3;

QString cell(int value)
{
    if (value == WheelTable::kNull)
        return QStringLiteral("empty");
    if (value == WheelTable::kNotInteger)
        return QStringLiteral("not a whole number");
    return QString::number(value);
}

QString slashDate(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy/MM/dd"));
}

struct TableRows
{
    std::vector<WheelTable::Row> rows;
    std::vector<QString> dates;
    bool hasDates = false;
};

// The numbers of one row: from 1 to 90, none repeated, all five or none.
void checkNumbers(const WheelTable::Row &row, const QString &where, bool emptyAllowed, QStringList &findings)
{
    static const QString columns[] = {QStringLiteral("ANNO"), QStringLiteral("CONCORSO"), QStringLiteral("E1"),
                                      QStringLiteral("E2"),   QStringLiteral("E3"),       QStringLiteral("E4"),
                                      QStringLiteral("E5")};
    for (int c = 0; c < 2; ++c) {
        if (row[std::size_t(c)] == WheelTable::kNull || row[std::size_t(c)] == WheelTable::kNotInteger
            || row[std::size_t(c)] < 1)
            findings << QStringLiteral("%1: %2 is %3").arg(where, columns[c], cell(row[std::size_t(c)]));
    }
    int empty = 0;
    for (int c = 2; c < 7; ++c) {
        const int n = row[std::size_t(c)];
        if (n == WheelTable::kNull) {
            ++empty;
            continue;
        }
        if (n == WheelTable::kNotInteger || n < 1 || n > highestNumber) {
            findings << QStringLiteral("%1: %2 is %3, not a number from 1 to 90").arg(where, columns[c], cell(n));
            continue;
        }
        for (int d = 2; d < c; ++d) {
            if (row[std::size_t(d)] == n)
                findings << QStringLiteral("%1: %2 repeats the number %3 of %4").arg(where, columns[c]).arg(n).arg(columns[d]);
        }
    }
    if (empty != 0 && empty != numbersPerWheel)
        findings << QStringLiteral("%1: %2 of the five numbers are empty, the others not").arg(where).arg(empty);
    else if (empty == numbersPerWheel && !emptyAllowed)
        findings << QStringLiteral("%1: the five numbers are empty").arg(where);
}

} // namespace

CheckResult ArchiveChecker::run(const QSqlDatabase &db)
{
    CheckResult result;
    QStringList &findings = result.findings;
    std::array<std::optional<TableRows>, wheelCount + 1> tables;
    std::array<QString, wheelCount + 1> names;

    for (int w = 0; w <= wheelCount; ++w) {
        const WheelTable table(db, w);
        const QString wheel = table.wheelName();
        names[std::size_t(w)] = wheel;
        if (!table.exists()) {
            findings << (w == wheelCount
                             ? QStringLiteral("%1: the table %2 is missing (the next import creates it)")
                             : QStringLiteral("%1: the table %2 is missing"))
                            .arg(wheel, table.name());
            continue;
        }
        const QStringList missing = table.missingColumns();
        if (!missing.isEmpty()) {
            findings << QStringLiteral("%1: the table %2 lacks the column(s) %3")
                            .arg(wheel, table.name(), missing.join(QStringLiteral(", ")));
            continue;
        }
        TableRows own;
        own.hasDates = table.hasDateColumn();
        if (!own.hasDates)
            findings << QStringLiteral("%1: the table %2 has no column DATA, the dates of the draws (the next import "
                                       "adds it)")
                            .arg(wheel, table.name());
        own.rows = table.readRows(&own.dates);
        for (std::size_t i = 0; i < own.rows.size(); ++i)
            checkNumbers(own.rows[i], QStringLiteral("%1, row %2").arg(wheel).arg(i + 1), w != wheelCount, findings);
        tables[std::size_t(w)] = std::move(own);
    }

    // The ten tables must stand on the same draws, compared with the first one readable.
    int reference = -1;
    for (int w = 0; w < wheelCount && reference < 0; ++w) {
        if (tables[std::size_t(w)])
            reference = w;
    }
    if (reference < 0)
        return result;
    const std::vector<WheelTable::Row> &ref = tables[std::size_t(reference)]->rows;
    const QString refName = names[std::size_t(reference)];
    result.draws = qint64(ref.size());
    if (!ref.empty()) {
        result.firstYear = ref.front()[0];
        result.lastYear = ref.back()[0];
    }
    // The draws in order, oldest first: ANNO never falls, CONCORSO rises within a year.
    for (std::size_t i = 1; i < ref.size(); ++i) {
        const WheelTable::Row &row = ref[i];
        const WheelTable::Row &before = ref[i - 1];
        const QString where = QStringLiteral("%1, row %2").arg(refName).arg(i + 1);
        if (row[0] < before[0])
            findings << QStringLiteral("%1: ANNO %2 comes after %3").arg(where, cell(row[0]), cell(before[0]));
        else if (row[0] == before[0] && row[1] <= before[1])
            findings << QStringLiteral("%1: CONCORSO %2 does not rise from %3 within %4")
                            .arg(where, cell(row[1]), cell(before[1]), cell(row[0]));
    }
    bool inStep = true;
    for (int w = reference + 1; w < wheelCount; ++w) {
        if (!tables[std::size_t(w)]) {
            inStep = false;
            continue;
        }
        const std::vector<WheelTable::Row> &own = tables[std::size_t(w)]->rows;
        const QString name = names[std::size_t(w)];
        if (own.size() != ref.size()) {
            findings << QStringLiteral("%1: %2 rows, but %3 has %4").arg(name).arg(own.size()).arg(refName).arg(ref.size());
            inStep = false;
        }
        const std::size_t common = std::min(own.size(), ref.size());
        for (std::size_t i = 0; i < common; ++i) {
            if (own[i][0] != ref[i][0] || own[i][1] != ref[i][1]) {
                findings << QStringLiteral("%1, row %2: draw %3/%4, but %5 has %6/%7 there")
                                .arg(name)
                                .arg(i + 1)
                                .arg(cell(own[i][1]), cell(own[i][0]), refName, cell(ref[i][1]), cell(ref[i][0]));
                inStep = false;
                break; // the rest of this table is out of step too
            }
        }
    }
    if (!inStep)
        return result; // dates and numbering mean nothing on tables out of step

    // The dates: every row dated; the draw's date is the one most of its wheels carry, a
    // wheel at most a few days away; the draws in date order, each in the year it is filed
    // under; CONCORSO by the archive's rule.
    std::vector<QDate> drawDates(ref.size());
    bool allDated = true;
    for (std::size_t i = 0; i < ref.size(); ++i) {
        std::array<QDate, wheelCount> dates{};
        for (int w = 0; w < wheelCount; ++w) {
            const TableRows &own = *tables[std::size_t(w)];
            if (!own.hasDates)
                continue;
            const QString &text = own.dates[i];
            const QString where = QStringLiteral("%1, row %2 (draw %3/%4)")
                                      .arg(names[std::size_t(w)])
                                      .arg(i + 1)
                                      .arg(cell(ref[i][1]), cell(ref[i][0]));
            if (text.isEmpty()) {
                findings << QStringLiteral("%1: no date").arg(where);
                ++result.undatedRows;
                continue;
            }
            dates[std::size_t(w)] = text.size() == 10 ? QDate::fromString(text, Qt::ISODate) : QDate();
            if (!dates[std::size_t(w)].isValid())
                findings << QStringLiteral("%1: DATA '%2' is not a date written YYYY-MM-DD").arg(where, text.left(40));
        }
        QDate best;
        int bestCount = 0;
        for (const QDate &d : dates) {
            const int count = d.isValid() ? int(std::count(dates.cbegin(), dates.cend(), d)) : 0;
            if (count > bestCount || (count == bestCount && count > 0 && d < best)) {
                best = d;
                bestCount = count;
            }
        }
        drawDates[i] = best;
        allDated = allDated && best.isValid();
        if (!best.isValid())
            continue;
        for (int w = 0; w < wheelCount; ++w) {
            const QDate &d = dates[std::size_t(w)];
            if (d.isValid() && std::abs(d.daysTo(best)) > kWheelDaysApart)
                findings << QStringLiteral("%1, row %2: dated %3, %4 days from its draw of %5")
                                .arg(names[std::size_t(w)])
                                .arg(i + 1)
                                .arg(slashDate(d))
                                .arg(std::abs(d.daysTo(best)))
                                .arg(slashDate(best));
        }
        if (best.year() != ref[i][0])
            findings << QStringLiteral("row %1: the draw of %2 is filed under the year %3").arg(i + 1).arg(slashDate(best), cell(ref[i][0]));
        if (i > 0 && drawDates[i - 1].isValid() && best <= drawDates[i - 1])
            findings << QStringLiteral("row %1: the draw of %2 comes after that of %3, not in date order")
                            .arg(i + 1)
                            .arg(slashDate(best), slashDate(drawDates[i - 1]));
    }
    if (!ref.empty()) {
        result.firstDate = drawDates.front();
        result.lastDate = drawDates.back();
    }
    int year = 0;
    int rank = 0;
    for (std::size_t i = 0; i < ref.size(); ++i) {
        rank = ref[i][0] == year ? rank + 1 : 1;
        year = ref[i][0];
        const int expected = LottoCalendar::drawNumber(year, rank, drawDates[i]);
        if (allDated && ref[i][1] != expected)
            findings << QStringLiteral("row %1: the draw of %2 has CONCORSO %3 where the archive's rule gives %4")
                            .arg(i + 1)
                            .arg(slashDate(drawDates[i]), cell(ref[i][1]))
                            .arg(expected);
    }

    // The national wheel: each row under a draw of the ten, in their order, with its date.
    if (const std::optional<TableRows> &national = tables[wheelCount]) {
        const QString name = names[wheelCount];
        QHash<qint64, std::size_t> draws;
        for (std::size_t i = 0; i < ref.size(); ++i)
            draws.insert(qint64(ref[i][0]) * 100000 + ref[i][1], i);
        result.nationalDraws = qint64(national->rows.size());
        std::optional<std::size_t> previous;
        for (std::size_t i = 0; i < national->rows.size(); ++i) {
            const WheelTable::Row &row = national->rows[i];
            const QString where = QStringLiteral("%1, row %2").arg(name).arg(i + 1);
            const auto found = draws.constFind(qint64(row[0]) * 100000 + row[1]);
            if (found == draws.cend()) {
                findings << QStringLiteral("%1: draw %2/%3 is no draw of the ten wheels").arg(where, cell(row[1]), cell(row[0]));
                continue;
            }
            if (previous && *found <= *previous)
                findings << QStringLiteral("%1: draw %2/%3 does not come after the row before it")
                                .arg(where, cell(row[1]), cell(row[0]));
            previous = *found;
            const QDate drawDate = drawDates[*found];
            if (i == 0)
                result.firstNational = drawDate;
            if (national->hasDates && drawDate.isValid() && national->dates[i] != drawDate.toString(Qt::ISODate))
                findings << QStringLiteral("%1: dated '%2', its draw %3").arg(where, national->dates[i].left(40), slashDate(drawDate));
        }
    }
    return result;
}

} // namespace quintavio
