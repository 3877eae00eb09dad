#pragma once

#include "draws/DrawHistory.h"
#include "common/Error.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QSet>
#include <QSqlDatabase>

#include <functional>

namespace quintavio {

// What to do with a draw that the archive and the file both hold, with other numbers (or a
// wheel one of them lacks, or a wheel dated otherwise).
enum class ConflictPolicy {
    Refuse,        // list the conflicts and write nothing
    PreferFile,    // the archive ends with exactly the file's draw
    PreferArchive, // the archive's draw stays as it is; everything else is added
};

// One wheel of one draw on which the archive and the file differ.
struct WheelDifference
{
    QDate date;       // the draw's date
    int wheel = 0;    // 0..9, or wheelCount for the national wheel
    QString wheelName; // "Bari" .. "Venezia", "Nazionale"
    QString archive;  // "1 2 3 4 5", "- - - - -" when empty; a date follows when it differs
    QString file;
    QString where;    // where the file gives it: "file:line" or "file (draw id N)"
};

// "1946/09/07 Milano: the archive holds 16 31 29 38 10, the file - - - - - (storico.txt:3824)"
QString differenceText(const WheelDifference &d, const QString &archiveWord, const QString &fileWord);

// What an import did, or would have done when it was refused.
struct ImportResult
{
    bool refused = false; // conflicts under ConflictPolicy::Refuse: nothing was written
    bool written = false; // the archive changed

    int added = 0;       // draws the archive lacked, now in every table
    int addedBefore = 0; // of them, before the archive's first draw
    int addedBetween = 0; // between two draws it held
    Draw firstAdded;
    Draw lastAdded;
    int alreadyHeld = 0;  // draws of the file the archive held, identical
    int completed = 0;    // held draws the file completed: wheels, national wheel, dates
    QList<WheelDifference> conflicts; // every wheel on which a held draw differs
    int conflictingDraws = 0;
    QList<WheelDifference> replaced;  // rows rewritten with the file's numbers (PreferFile)
    int keptFromArchive = 0;          // conflicting draws left as they were (PreferArchive)
    QSet<QDate> writtenDraws;         // dates of the file's draws added or changed in the archive

    QMap<int, int> incompleteByYear; // added draws lacking a wheel that existed, per year
    QMap<int, int> addedBeforeWheel; // per wheel: added draws before its first draw (Bari 1874,
                                     // Cagliari and Genova 1939), whose rows are empty
    int nationalAdded = 0;           // rows written to the national wheel's table
    QList<int> renumberedYears;      // years whose stored CONCORSO changed
    QList<int> fileNumbersDiffer;    // years where the file's own numbers differ from the rule
    int tablesCreated = 0;
    int dateColumnsAdded = 0;
    int undatedLeft = 0;             // archive rows still without a date
    qint64 drawsHeld = 0;            // draws in the archive after the import
};

// Conflicts under ConflictPolicy::Refuse: the message lists them (date, wheel, the
// archive's numbers, the file's), and `result` holds them all; nothing was written.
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
// archive, in one transaction. Draws are matched by date, never by number. Every draw the
// archive lacks is added where its date puts it; every table stays in date order (the
// stored order in SQLite; by ANNO and CONCORSO on a server) with one row per draw in each
// of the ten; CONCORSO is renumbered by the one rule of LottoCalendar::drawNumber. Tables
// and the DATA column are created when missing. Conflicts follow `policy`; under Refuse
// with conflicts ImportConflicts is thrown and the archive is left as it was. A locked
// archive, an archive not sound enough to merge into, or a failed write throws Error
// with everything rolled back.
class ArchiveImporter
{
public:
    using Progress = std::function<void(qint64 done, qint64 total)>;

    static ImportResult run(const QSqlDatabase &db, const DrawHistory &history,
                            const Progress &progress = {},
                            ConflictPolicy policy = ConflictPolicy::Refuse);
};

} // namespace quintavio
