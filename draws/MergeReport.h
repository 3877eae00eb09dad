#pragma once

#include "common/Draw.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

namespace quintavio {

// One wheel of one draw on which the archive and the file differ, or that the merge
// replaced or kept.
struct WheelDifference
{
    QDate date;        // the draw's date
    int wheel = 0;     // 0..9, or nationalWheelIndex
    QString wheelName; // "Bari" .. "Venezia", "Nazionale"
    QString archive;   // "1 2 3 4 5", "- - - - -" when empty; a date follows when it differs
    QString file;
    QString where;     // where the file gives the draw: "file:line" or "file (draw id N)"

    bool operator==(const WheelDifference &other) const = default;
};

// "1946/09/07 Milano: the archive holds 16 31 29 38 10, the file - - - - - (storico.txt:3824)"
QString differenceText(const WheelDifference &d, const QString &archiveWord, const QString &fileWord);

// What merging a file's draws into the archive's does, or would have done when refused.
struct MergeReport
{
    int added = 0;        // draws the archive lacked, now in every table
    int addedBefore = 0;  // of them, before the archive's first draw
    int addedBetween = 0; // between two draws it held
    Draw firstAdded;
    Draw lastAdded;
    int alreadyHeld = 0; // draws of the file the archive held, identical where the file has them
    int completed = 0;   // held draws the file completed: wheels, national wheel, dates
    QList<WheelDifference> conflicts; // every wheel on which a held draw differs from the file's
    int conflictingDraws = 0;
    QList<WheelDifference> replaced; // rows rewritten with the file's numbers (PreferFile)
    int keptFromArchive = 0;         // conflicting draws left as they were (PreferArchive)
    // Wheels with numbers in the archive that the file lacks on a draw it holds: a file
    // without a wheel is no evidence that the wheel was not drawn, so they stay. Listed
    // for the draws the file's numbers replaced (PreferFile); counted for every draw.
    QList<WheelDifference> keptWheels;
    int wheelsNotInFile = 0;
    QSet<QDate> writtenDraws; // dates of the file's draws added or changed in the archive

    QMap<int, int> incompleteByYear; // added draws lacking a wheel that existed, per year
    QMap<int, int> addedBeforeWheel; // per wheel: added draws before its first draw (Bari
                                     // 1874, Cagliari and Genova 1939), whose rows are empty
    int nationalAdded = 0;           // draws that gained the national wheel
    QList<int> renumberedYears;      // years whose stored CONCORSO changed
    QList<int> fileNumbersDiffer;    // years where the file's own numbers differ from the rule
    qint64 drawsHeld = 0;            // draws in the archive after the merge
};

} // namespace quintavio
