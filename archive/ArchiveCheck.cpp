#include "archive/ArchiveCheck.h"

#include "archive/ArchiveTransaction.h"
#include "archive/RepeatedWheels.h"
#include "common/DrawRules.h"
#include "common/FiveRule.h"
#include "common/MessageDate.h"
#include "common/WheelNames.h"
#include "draws/LottoCalendar.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace quintavio {

namespace {

// The largest gap between a wheel's own date and its draw's: a wheel drawn a day or two
// away from the others.
constexpr int kWheelDaysApart = 3;

const QString kColumns[] = {QStringLiteral("ANNO"), QStringLiteral("CONCORSO"), QStringLiteral("E1"),
                            QStringLiteral("E2"),   QStringLiteral("E3"),       QStringLiteral("E4"),
                            QStringLiteral("E5")};

QString cell(int value)
{
    if (value == kEmptyCell)
        return QStringLiteral("empty");
    if (value == kNotWholeNumber)
        return QStringLiteral("not a whole number");
    return QString::number(value);
}

bool allEmpty(const TableRow &row)
{
    return std::all_of(row.cells.begin() + 2, row.cells.end(), [](int n) { return n == kEmptyCell; });
}

// The numbers of one row: from 1 to 90, none repeated, all five or none.
void checkNumbers(const TableRow &row, const QString &where, bool emptyAllowed, QStringList &findings)
{
    for (int c = 0; c < 2; ++c) {
        const int value = row.cells[std::size_t(c)];
        if (value == kEmptyCell || value == kNotWholeNumber || value < 1)
            findings << QStringLiteral("%1: %2 is %3").arg(where, kColumns[c], cell(value));
    }
    const FiveCheck check = checkFive(fiveOfRow(row.cells), kEmptyCell);
    for (int i = 0; i < check.faultCount; ++i) {
        const FiveFault &fault = check.faults[std::size_t(i)];
        const QString column = kColumns[fault.position + 2];
        if (fault.rule == FiveFault::Rule::Range)
            findings << QStringLiteral("%1: %2 is %3, not a number from 1 to 90").arg(where, column, cell(int(fault.number)));
        else
            findings << QStringLiteral("%1: %2 repeats the number %3 of %4").arg(where, column).arg(fault.number).arg(kColumns[fault.earlier + 2]);
    }
    const int empty = check.empty;
    if (check.partlyEmpty())
        findings << QStringLiteral("%1: %2 of the five numbers are empty, the others not").arg(where).arg(empty);
    else if (check.allEmpty() && !emptyAllowed)
        findings << QStringLiteral("%1: the five numbers are empty").arg(where);
}

// The first of the ten tables that can be read, -1 when none can.
int referenceTable(const CheckedTables &tables)
{
    for (int w = 0; w < wheelCount; ++w) {
        if (tables[std::size_t(w)].readable())
            return w;
    }
    return -1;
}

} // namespace

namespace ArchiveCheck {

QStringList tablesPresent(const CheckedTables &tables)
{
    QStringList findings;
    for (int w = 0; w < wheelsWithNational; ++w) {
        const TableRows &table = tables[std::size_t(w)];
        const QString wheel = wheelName(w);
        if (!table.exists)
            findings << (w == nationalWheelIndex ? QStringLiteral("%1: the table %2 is missing (the next import creates it)")
                                         : QStringLiteral("%1: the table %2 is missing"))
                            .arg(wheel, table.name);
        else if (!table.missingColumns.isEmpty())
            findings << QStringLiteral("%1: the table %2 lacks the column(s) %3")
                            .arg(wheel, table.name, table.missingColumns.join(QStringLiteral(", ")));
        else if (!table.hasDates)
            findings << QStringLiteral("%1: the table %2 has no column DATA, the dates of the draws (the next import "
                                       "adds it)")
                            .arg(wheel, table.name);
    }
    return findings;
}

QStringList rowNumbers(const CheckedTables &tables)
{
    QStringList findings;
    for (int w = 0; w < wheelsWithNational; ++w) {
        const TableRows &table = tables[std::size_t(w)];
        const QString wheel = wheelName(w);
        for (std::size_t i = 0; i < table.rows.size(); ++i)
            checkNumbers(table.rows[i], QStringLiteral("%1, row %2").arg(wheel).arg(i + 1), w != nationalWheelIndex, findings);
    }
    return findings;
}

QStringList drawOrder(const CheckedTables &tables, int reference)
{
    QStringList findings;
    const QString name = wheelName(reference);
    const std::vector<TableRow> &rows = tables[std::size_t(reference)].rows;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const auto &row = rows[i].cells;
        const auto &before = rows[i - 1].cells;
        const QString where = QStringLiteral("%1, row %2").arg(name).arg(i + 1);
        if (row[0] < before[0])
            findings << QStringLiteral("%1: ANNO %2 comes after %3").arg(where, cell(row[0]), cell(before[0]));
        else if (row[0] == before[0] && row[1] <= before[1])
            findings << QStringLiteral("%1: CONCORSO %2 does not rise from %3 within %4")
                            .arg(where, cell(row[1]), cell(before[1]), cell(row[0]));
    }
    return findings;
}

QStringList tablesInStep(const CheckedTables &tables, int reference)
{
    QStringList findings;
    const std::vector<TableRow> &ref = tables[std::size_t(reference)].rows;
    const QString refName = wheelName(reference);
    for (int w = 0; w < wheelCount; ++w) {
        const TableRows &table = tables[std::size_t(w)];
        if (w == reference || !table.readable())
            continue; // a table that cannot be read has its own finding
        const std::vector<TableRow> &own = table.rows;
        const QString name = wheelName(w);
        if (own.size() != ref.size())
            findings << QStringLiteral("%1: %2 rows, but %3 has %4").arg(name).arg(own.size()).arg(refName).arg(ref.size());
        const std::size_t common = std::min(own.size(), ref.size());
        for (std::size_t i = 0; i < common; ++i) {
            const auto &a = own[i].cells;
            const auto &b = ref[i].cells;
            if (a[0] != b[0] || a[1] != b[1]) {
                findings << QStringLiteral("%1, row %2: draw %3/%4, but %5 has %6/%7 there")
                                .arg(name)
                                .arg(i + 1)
                                .arg(cell(a[1]), cell(a[0]), refName, cell(b[1]), cell(b[0]));
                break; // the rest of this table is out of step too
            }
        }
    }
    return findings;
}

QStringList drawDates(const CheckedTables &tables, std::vector<QDate> &drawDates, qint64 &undatedRows)
{
    QStringList findings;
    const std::vector<TableRow> &ref = tables[0].rows;
    drawDates.assign(ref.size(), QDate());
    for (std::size_t i = 0; i < ref.size(); ++i) {
        std::array<QDate, wheelCount> dates{};
        for (int w = 0; w < wheelCount; ++w) {
            const TableRows &own = tables[std::size_t(w)];
            if (!own.hasDates)
                continue;
            const TableRow &row = own.rows[i];
            const QString where = QStringLiteral("%1, row %2 (draw %3/%4)")
                                      .arg(wheelName(w))
                                      .arg(i + 1)
                                      .arg(cell(ref[i].cells[1]), cell(ref[i].cells[0]));
            if (const QString badDate = row.badDate(); !badDate.isEmpty()) {
                findings << QStringLiteral("%1: DATA '%2' is not a date written YYYY-MM-DD").arg(where, badDate.left(40));
            } else if (!row.date.isValid()) {
                findings << QStringLiteral("%1: no date").arg(where);
                ++undatedRows;
            }
            dates[std::size_t(w)] = row.date;
        }
        const QDate best = drawDateOfRows(dates);
        drawDates[i] = best;
        if (!best.isValid())
            continue;
        for (int w = 0; w < wheelCount; ++w) {
            const QDate &d = dates[std::size_t(w)];
            if (d.isValid() && std::abs(d.daysTo(best)) > kWheelDaysApart)
                findings << QStringLiteral("%1, row %2: dated %3, %4 days from its draw of %5")
                                .arg(wheelName(w))
                                .arg(i + 1)
                                .arg(messageDate(d))
                                .arg(std::abs(d.daysTo(best)))
                                .arg(messageDate(best));
        }
        if (best.year() != ref[i].cells[0])
            findings << QStringLiteral("row %1: the draw of %2 is filed under the year %3")
                            .arg(i + 1)
                            .arg(messageDate(best), cell(ref[i].cells[0]));
        if (i > 0 && drawDates[i - 1].isValid() && best <= drawDates[i - 1])
            findings << QStringLiteral("row %1: the draw of %2 comes after that of %3, not in date order")
                            .arg(i + 1)
                            .arg(messageDate(best), messageDate(drawDates[i - 1]));
    }
    return findings;
}

QStringList drawNumbering(const TableRows &reference, const std::vector<QDate> &drawDates)
{
    QStringList findings;
    if (std::any_of(drawDates.begin(), drawDates.end(), [](const QDate &d) { return !d.isValid(); }))
        return findings; // the rule counts dated draws: the missing dates have their findings
    int year = 0;
    int rank = 0;
    for (std::size_t i = 0; i < reference.rows.size(); ++i) {
        const auto &row = reference.rows[i].cells;
        rank = row[0] == year ? rank + 1 : 1;
        year = row[0];
        const int expected = LottoCalendar::drawNumber(year, rank, drawDates[i]);
        if (row[1] != expected)
            findings << QStringLiteral("row %1: the draw of %2 has CONCORSO %3 where the archive's rule gives %4")
                            .arg(i + 1)
                            .arg(messageDate(drawDates[i]), cell(row[1]))
                            .arg(expected);
    }
    return findings;
}

QStringList nationalWheel(const TableRows &national, const TableRows &reference, const std::vector<QDate> &drawDates)
{
    QStringList findings;
    const QString name = wheelName(nationalWheelIndex);
    QHash<qint64, std::size_t> draws;
    for (std::size_t i = 0; i < reference.rows.size(); ++i)
        draws.insert(drawKey(reference.rows[i].cells[0], reference.rows[i].cells[1]), i);
    std::optional<std::size_t> previous;
    for (std::size_t i = 0; i < national.rows.size(); ++i) {
        const TableRow &row = national.rows[i];
        const QString where = QStringLiteral("%1, row %2").arg(name).arg(i + 1);
        const auto found = draws.constFind(drawKey(row.cells[0], row.cells[1]));
        if (found == draws.cend()) {
            findings << QStringLiteral("%1: draw %2/%3 is no draw of the ten wheels").arg(where, cell(row.cells[1]), cell(row.cells[0]));
            continue;
        }
        if (previous && *found <= *previous)
            findings << QStringLiteral("%1: draw %2/%3 does not come after the row before it")
                            .arg(where, cell(row.cells[1]), cell(row.cells[0]));
        previous = *found;
        const QDate drawDate = *found < drawDates.size() ? drawDates[*found] : QDate();
        if (national.hasDates && drawDate.isValid() && row.date != drawDate)
            findings << QStringLiteral("%1: dated '%2', its draw %3")
                            .arg(where, row.badDate().isEmpty() ? row.date.toString(Qt::ISODate) : row.badDate().left(40),
                                 messageDate(drawDate));
    }
    return findings;
}

bool inKnownGapYears(const QDate &date)
{
    return date.year() >= 1943 && date.year() <= 1946;
}

QStringList repeatedFives(const CheckedTables &tables, const std::vector<QDate> &drawDates)
{
    QStringList findings;
    const std::vector<TableRow> &ref = tables[0].rows;
    for (std::size_t i = 0; i < ref.size(); ++i) {
        Draw draw;
        for (int w = 0; w < wheelCount; ++w) {
            const TableRow::Cells &cells = tables[std::size_t(w)].rows[i].cells;
            Five five{};
            for (int c = 0; c < numbersPerWheel; ++c)
                five[std::size_t(c)] = cells[std::size_t(c + 2)];
            if (isValidFive(five))
                draw.wheels[std::size_t(w)].setDrawn(five);
        }
        const std::array<bool, wheelCount> repeated = repeatedWheels(draw);
        QStringList wheels;
        for (int w = 0; w < wheelCount; ++w) {
            if (repeated[std::size_t(w)])
                wheels << wheelName(w);
        }
        if (wheels.isEmpty())
            continue;
        const QDate date = i < drawDates.size() ? drawDates[i] : QDate();
        findings << QStringLiteral("row %1: the draw %2/%3%4 holds the same five numbers on %5: one wheel's numbers "
                                   "under two names, read as not drawn until a source gives them")
                        .arg(i + 1)
                        .arg(cell(ref[i].cells[1]), cell(ref[i].cells[0]),
                             date.isValid() ? QStringLiteral(" of ") + messageDate(date) : QString(),
                             wheels.join(QStringLiteral(", ")));
    }
    return findings;
}

QStringList wheelGaps(const CheckedTables &tables, const std::vector<QDate> &drawDates, QStringList &knownGaps)
{
    QStringList gaps;
    const std::vector<TableRow> &ref = tables[0].rows;
    for (std::size_t i = 0; i < drawDates.size(); ++i) {
        const QDate &date = drawDates[i];
        if (!date.isValid())
            continue;
        QStringList wheels;
        for (int w = 0; w < wheelCount; ++w) {
            if (LottoCalendar::wheelExisted(w, date) && allEmpty(tables[std::size_t(w)].rows[i]))
                wheels << wheelName(w);
        }
        if (!wheels.isEmpty())
            (inKnownGapYears(date) ? knownGaps : gaps) << QStringLiteral("%1 (draw %2/%3): %4")
                        .arg(messageDate(date), cell(ref[i].cells[1]), cell(ref[i].cells[0]), wheels.join(QStringLiteral(", ")));
    }
    return gaps;
}

QStringList splitDraws(const CheckedTables &tables, const std::vector<QDate> &drawDates)
{
    QStringList findings;
    const std::vector<TableRow> &ref = tables[0].rows;
    const auto drawnWheels = [&tables](std::size_t i) {
        QList<int> wheels;
        for (int w = 0; w < wheelCount; ++w) {
            if (!allEmpty(tables[std::size_t(w)].rows[i]))
                wheels << w;
        }
        return wheels;
    };
    for (std::size_t i = 1; i < drawDates.size(); ++i) {
        const QDate &before = drawDates[i - 1];
        const QDate &date = drawDates[i];
        if (!before.isValid() || !date.isValid() || before.daysTo(date) > kWheelDaysApart)
            continue;
        const QList<int> first = drawnWheels(i - 1);
        const QList<int> second = drawnWheels(i);
        if (first.isEmpty() || second.isEmpty()
            || std::any_of(second.begin(), second.end(), [&first](int w) { return first.contains(w); }))
            continue;
        // The smaller part is the one that strayed from its draw.
        const QList<int> &part = second.size() <= first.size() ? second : first;
        QStringList names;
        for (int w : part)
            names << wheelName(w);
        findings << QStringLiteral("rows %1 and %2: the draws %3/%4 of %5 and %6/%7 of %8, %9 day(s) apart, have no "
                                   "wheel drawn in both (%10 only in the %11): one draw stored as two")
                        .arg(i)
                        .arg(i + 1)
                        .arg(cell(ref[i - 1].cells[1]), cell(ref[i - 1].cells[0]), messageDate(before))
                        .arg(cell(ref[i].cells[1]), cell(ref[i].cells[0]), messageDate(date))
                        .arg(before.daysTo(date))
                        .arg(names.join(QStringLiteral(", ")),
                             &part == &second ? QStringLiteral("second") : QStringLiteral("first"));
    }
    return findings;
}

CheckResult run(const QSqlDatabase &db)
{
    CheckedTables tables;
    {
        // Every table from one state of the archive, even while an update writes to it.
        const ArchiveTransaction snapshot(db, ArchiveTransaction::Purpose::Reading);
        const QStringList names = db.tables(QSql::Tables);
        for (int w = 0; w < wheelsWithNational; ++w)
            tables[std::size_t(w)] = readTableRows(db, names, w);
    }

    CheckResult result;
    QStringList &findings = result.findings;
    findings << tablesPresent(tables) << rowNumbers(tables);
    const int reference = referenceTable(tables);
    if (reference < 0)
        return result;
    const TableRows &ref = tables[std::size_t(reference)];
    result.draws = qint64(ref.rows.size());
    if (!ref.rows.empty()) {
        result.firstYear = ref.rows.front().cells[0];
        result.lastYear = ref.rows.back().cells[0];
    }
    findings << drawOrder(tables, reference);
    const QStringList outOfStep = tablesInStep(tables, reference);
    findings << outOfStep;
    const bool allReadable = std::all_of(tables.begin(), tables.begin() + wheelCount,
                                         [](const TableRows &t) { return t.readable(); });
    if (!allReadable || !outOfStep.isEmpty())
        return result; // dates and numbering mean nothing on tables out of step

    std::vector<QDate> dates;
    findings << drawDates(tables, dates, result.undatedRows);
    if (!dates.empty()) {
        result.firstDate = dates.front();
        result.lastDate = dates.back();
    }
    findings << drawNumbering(ref, dates) << splitDraws(tables, dates) << repeatedFives(tables, dates);
    const TableRows &national = tables[nationalWheelIndex];
    if (national.readable()) {
        result.nationalDraws = qint64(national.rows.size());
        findings << nationalWheel(national, ref, dates);
        if (!national.rows.empty()) {
            const auto found = std::find_if(ref.rows.begin(), ref.rows.end(), [&](const TableRow &row) {
                return row.cells[0] == national.rows.front().cells[0] && row.cells[1] == national.rows.front().cells[1];
            });
            if (found != ref.rows.end())
                result.firstNational = dates[std::size_t(found - ref.rows.begin())];
        }
    }
    result.gaps = wheelGaps(tables, dates, result.knownGaps);
    return result;
}

} // namespace ArchiveCheck

} // namespace quintavio
