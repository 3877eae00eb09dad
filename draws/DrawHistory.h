#pragma once

#include "common/Draw.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quintavio {

// A wheel the reader joined to the draw of a neighbouring date, told as a warning by the
// import that writes that draw.
struct JoinedWheel
{
    QDate drawDate; // the date of the draw it was joined to
    QString text;   // "storico.txt:4691: Napoli dated 1948/05/01 joined to the draw of 1948/04/30, ..."
};

// The draws read from one file, oldest first, with what the reader dropped or mended.
struct DrawHistory
{
    QString fileName;  // as the user gave it, for messages
    QString format;    // a short description of the file's format
    bool numbered = false; // true when the file gives CONCORSO, false when the reader set it
    QList<Draw> draws;
    int nationalRead = 0;      // national wheel draws read (the draws' wheel nationalWheelIndex)
    int nationalDropped = 0;   // national wheel lines on a date without any of the ten
    int duplicatesDropped = 0; // exact repeats of a line already read
    QList<JoinedWheel> joinedWheels; // wheels joined to their draw, with line numbers
    bool fromDatabase = false; // locations are draws of a database, not line numbers
    QList<qint64> drawIds;     // of a database: the id of the draw read at location N + 1

    // Where a wheel of a draw was read: "file:line" or "file (draw id N)".
    QString where(int location) const
    {
        if (fromDatabase)
            return QStringLiteral("%1 (draw id %2)").arg(fileName).arg(drawIds.value(location - 1));
        return QStringLiteral("%1:%2").arg(fileName).arg(location);
    }
};

} // namespace quintavio
