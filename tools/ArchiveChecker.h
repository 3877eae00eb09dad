#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QStringList>

namespace quintavio {

// What a check of the archive found.
struct CheckResult
{
    QStringList findings; // empty when the archive is sound
    qint64 draws = 0;     // rows of the first wheel table
    int firstYear = 0;
    int lastYear = 0;
    QDate firstDate;      // of the first and last draws, when dated
    QDate lastDate;
    qint64 nationalDraws = 0;
    QDate firstNational;
    qint64 undatedRows = 0; // rows of the ten tables without a date
};

// Checks the ten wheel tables: present with ANNO, CONCORSO, E1..E5 and DATA; the same
// number of rows with the same ANNO and CONCORSO in the same order; numbers from 1 to 90
// or empty; no number repeated within a wheel's draw; the draws in date order, every row
// dated (a wheel at most three days from its draw), CONCORSO by the archive's rule. Checks
// the national wheel's table likewise: each row a draw of the ten, in order, with the
// draw's date.
class ArchiveChecker
{
public:
    static CheckResult run(const QSqlDatabase &db);
};

} // namespace quintavio
