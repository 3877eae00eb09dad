#pragma once

#include "archive/TableRows.h"
#include "common/Wheels.h"

#include <QDate>
#include <QSqlDatabase>
#include <QStringList>

#include <array>
#include <vector>

namespace quintavio {

// The eleven tables as the check reads them, in one snapshot: wheel 0..9, then the
// national wheel's (nationalWheelIndex).
using CheckedTables = std::array<TableRows, wheelsWithNational>;

// What a check of the archive found.
struct CheckResult
{
    QStringList findings; // empty when the archive is sound
    // Draws where a wheel is empty though it was drawn in that draw's time ("2021/03/06:
    // Bari"): no fault of the archive's form, but a gap in the history, listed beside the
    // verdict so that "sound" never hides it.
    QStringList gaps;
    // The gaps of the war years (1943 to 1946), when the official history itself lacks
    // wheels: known and expected, listed apart from the rest.
    QStringList knownGaps;
    qint64 draws = 0;     // rows of the first wheel table
    int firstYear = 0;
    int lastYear = 0;
    QDate firstDate;      // of the first and last draws, when dated
    QDate lastDate;
    qint64 nationalDraws = 0;
    QDate firstNational;
    qint64 undatedRows = 0; // rows of the ten tables without a date
};

// The check of the archive, one function per invariant; each returns its findings.
namespace ArchiveCheck {

// Reads the eleven tables in one transaction and runs every invariant below. Throws
// ArchiveError when the database refuses a read (the locked-archive message when another
// program holds the archive).
CheckResult run(const QSqlDatabase &db);

// The ten tables present with ANNO, CONCORSO, E1..E5 and DATA; the national wheel's too
// (the next import creates it or its column).
QStringList tablesPresent(const CheckedTables &tables);
// Every row: ANNO and CONCORSO positive, numbers from 1 to 90 or empty, none repeated
// within a wheel's draw, the five all given or all empty (empty on the national wheel is
// no row at all).
QStringList rowNumbers(const CheckedTables &tables);
// The first readable table's draws in order: ANNO never falls, CONCORSO rises within a year.
QStringList drawOrder(const CheckedTables &tables, int reference);
// The ten tables on the same draws, row by row, as the reference table.
QStringList tablesInStep(const CheckedTables &tables, int reference);
// Every row dated; each draw's date (the one most of its wheels carry), a wheel at most a
// few days away from it, in the year it is filed under, the draws in date order. Fills
// `drawDates` (invalid where a draw has no date) and counts `undatedRows`.
QStringList drawDates(const CheckedTables &tables, std::vector<QDate> &drawDates, qint64 &undatedRows);
// CONCORSO by the archive's rule: the rank within the year plus the official numbering's
// breaks.
QStringList drawNumbering(const TableRows &reference, const std::vector<QDate> &drawDates);
// The national wheel: each row under a draw of the ten, in their order, with its date.
QStringList nationalWheel(const TableRows &national, const TableRows &reference, const std::vector<QDate> &drawDates);
// Two draws at most a few days apart with no wheel drawn in both: one draw whose wheels
// were dated apart, stored as two (a wheel's own file imported as draws of its own).
QStringList splitDraws(const CheckedTables &tables, const std::vector<QDate> &drawDates);
// The draws where a wheel is empty on a date when it was drawn ("2021/03/06: Bari, Roma"):
// those of the war years in `knownGaps`, the rest returned.
QStringList wheelGaps(const CheckedTables &tables, const std::vector<QDate> &drawDates, QStringList &knownGaps);
// Two of the ten wheels of one draw holding the same five numbers: one wheel's numbers
// filed under two names (see RepeatedWheels.h).
QStringList repeatedFives(const CheckedTables &tables, const std::vector<QDate> &drawDates);
// Whether a draw's date falls in the war years, when the official history lacks wheels.
bool inKnownGapYears(const QDate &date);

} // namespace ArchiveCheck

} // namespace quintavio
