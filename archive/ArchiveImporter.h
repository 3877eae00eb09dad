#pragma once

#include "draws/DrawHistory.h"
#include "draws/DrawMerger.h"
#include "common/Error.h"

#include <QList>
#include <QSqlDatabase>
#include <QStringList>

#include <functional>

namespace quintavio {

// What an import did, or would have done when it was refused: the merge's report, and
// what the import did to the tables.
struct ImportResult : MergeReport
{
    bool refused = false; // conflicts under ConflictPolicy::Refuse: nothing was written
    bool written = false; // the archive changed

    int demoDrawsRemoved = 0; // the archive was the demo: its random draws, all removed
    int tablesCreated = 0;
    int dateColumnsAdded = 0;
    int undatedLeft = 0; // archive rows still without a date

    // A DATA the import cannot read as a date ("1950-02-30", "30/07/1950"): the text is
    // the user's, so a row keeps it as written, unless the file gives that row its date.
    struct UnreadableDate
    {
        QString wheelName; // "Bari" .. "Venezia", "Nazionale"
        int year = 0;      // the row's ANNO and CONCORSO as the archive held them
        int number = 0;
        QString text;      // DATA as stored
        QDate replacedBy;  // the file's date that replaced it; invalid when kept
    };
    QList<UnreadableDate> unreadableDates;

    // Wheels of a draw the import would have left holding the same five numbers as another
    // wheel of that draw, and what it did instead ("1946/09/07 Milano: ...").
    QStringList repeatedWheels;
};

// Conflicts under ConflictPolicy::Refuse: the message counts them, and `result` holds them
// all (date, wheel, the archive's numbers, the file's); nothing was written.
class ImportConflicts : public Error
{
public:
    ImportConflicts(const QString &message, const ImportResult &result)
        : Error(message)
        , result(result)
    {
    }
    ImportResult result;
};

// Merges a draw history into the ten wheel tables and the national wheel's table of an open
// archive, in one transaction: reads the tables' draws, merges the file's into them
// (DrawMerger, by date, never by number) and writes each table from its first changed row
// on. Every table stays in date order (the stored order in SQLite; by ANNO and CONCORSO on
// a server) with one row per draw in each of the ten. Tables and the DATA column are
// created when missing. The demo archive's random draws are no history to merge into: an
// import into the demo removes them and its mark first. Under ConflictPolicy::Refuse with conflicts ImportConflicts is
// thrown and the archive is left as it was. A locked archive, an archive not sound enough
// to merge into, or a failed write throws Error with everything rolled back.
class ArchiveImporter
{
public:
    using Progress = std::function<void(qint64 done, qint64 total)>;

    static ImportResult run(const QSqlDatabase &db, const DrawHistory &history,
                            const Progress &progress = {},
                            ConflictPolicy policy = ConflictPolicy::Refuse);
};

} // namespace quintavio
