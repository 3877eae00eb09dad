#pragma once

#include "common/Draw.h"

#include <QSqlDatabase>

#include <functional>
#include <vector>

namespace quintavio {

// The archive read once into memory for the statistics: the ten wheel tables and the
// national wheel's table `nazionale`, each with ANNO, CONCORSO, E1..E5 and DATA. Rows of
// the tables are joined into draws by ANNO and CONCORSO; a draw's date is the date most
// of its rows carry (a wheel dated apart keeps its own date). Draws come out in date order.
// Two wheels of one draw holding the same five numbers are one wheel's numbers under two
// names: both are read as not drawn.
struct ArchiveHistory
{
    std::vector<Draw> draws; // the statistics' History
    bool hasNationalWheel = false; // the table nazionale exists
};

// Reads the eleven tables of an open archive in one transaction, so that the history is
// one state of the archive even while an update writes to it. Throws ArchiveError naming
// the table and the draw when the archive cannot serve: a table or column missing, no
// dates (an archive from before dates were kept: importing again adds them), a number
// outside 1-90, a draw held twice, a statement the database refuses, a lock held by
// another program.
// `tableRead`, when given, hears after each table how many of them were read (of the
// eleven); an exception it throws stops the reading, the transaction rolled back.
ArchiveHistory readArchiveHistory(const QSqlDatabase &db,
                                  const std::function<void(int tablesRead, int tables)> &tableRead = {});

} // namespace quintavio
