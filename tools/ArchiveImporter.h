#pragma once

#include "tools/DrawHistory.h"

#include <QMap>
#include <QSqlDatabase>

#include <functional>

namespace quintavio {

// What an import did.
struct ImportResult
{
    int added = 0;        // draws written to each of the ten tables
    int alreadyHeld = 0;  // draws of the file the archive already held, identical
    int notHeld = 0;      // draws of the file before the archive's last one that it lacks
    Draw firstAdded;
    Draw lastAdded;
    QMap<int, int> incompleteByYear; // added draws with wheels not drawn, per year
    int tablesCreated = 0;
};

// Writes a draw history into the ten wheel tables of an open archive, in one transaction:
// tables are created when missing, only draws after the archive's last one are added (one
// row per draw in every table, NULL numbers for a wheel not drawn), and a draw the
// archive holds with other numbers stops the import with everything rolled back.
class ArchiveImporter
{
public:
    using Progress = std::function<void(qint64 done, qint64 total)>;

    static ImportResult run(const QSqlDatabase &db, const DrawHistory &history,
                            const Progress &progress = {});
};

} // namespace quintavio
