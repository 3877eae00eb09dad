#pragma once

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
};

// Checks the ten wheel tables: present with ANNO, CONCORSO and E1..E5; the same number of
// rows with the same ANNO and CONCORSO in the same order; numbers from 1 to 90 or empty;
// no number repeated within a wheel's draw; the draws in order, CONCORSO rising within a
// year.
class ArchiveChecker
{
public:
    static CheckResult run(const QSqlDatabase &db);
};

} // namespace quintavio
