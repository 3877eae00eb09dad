#pragma once

#include "stats/History.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <memory>

class QSqlDatabase;

namespace quintavio::stats {
class IndexedHistory;
}

namespace quintavio {

// The history the statistics window reads its figures from: the archive's draws in
// memory, or, when they cannot be read, what the user can do about it.
struct StatsHistory
{
    stats::History draws;
    // Empty when the draws were read; otherwise, in Italian, why not and what to run.
    QString problem;
    // The archive is the demo one (random draws): the heading says so.
    bool demo = false;
    // The archive holds the national wheel's table (a method may read or play it).
    bool hasNationalWheel = false;
    // The same draws indexed once, so that the state after any draw is read without a
    // pass over the history; made by indexDraws().
    std::shared_ptr<const stats::IndexedHistory> indexed;

    // The draw of a year and number, -1 when the history has none.
    int indexOf(int year, int number) const;
    // The last draw dated on or before `date`, -1 when every draw comes after it.
    int lastOnOrBefore(const QDate &date) const;
    // Builds the index of indexOf() and the indexed history; the loaders call it.
    void indexDraws();

private:
    QHash<qint64, int> m_byYearAndNumber;
};

// Reads the history of the archive open on `db`: the same reading as the command line's,
// with the demo mark.
StatsHistory readStatsHistory(const QSqlDatabase &db);

} // namespace quintavio
