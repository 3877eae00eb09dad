#pragma once

#include "draws/DrawHistory.h"

#include <QByteArray>
#include <QString>

namespace quintavio {

// Reads a file of past draws, recognising its format by its content:
// - the official history text: "YYYY/MM/DD WHEEL n1 n2 n3 n4 n5" per wheel per draw,
//   oldest first, separated by tabs or blanks, LF or CR LF, numbers possibly zero-padded;
//   RO is Roma too, the national wheel (RN, NZ) is skipped; CONCORSO is the rank of the
//   draw within its year;
// - the comma-separated export with the header "Data estrazione,N. estr.,Ruota,1,2,3,4,5",
//   "DD/MM/YYYY", the draw number, the wheel's full name, newest first;
// - an SQLite database with the tables draws, wheels and draw_numbers (one row per
//   number drawn); CONCORSO is the rank of the draw within its year.
// Exact repeats of a line are dropped; bad input throws Error naming the file, the
// line and what is wrong. What no draw can be is bad input too: a date before 1871 or
// after `today`, numbers of a wheel before its first draw (LottoCalendar::firstDraw), a
// year of more than four draws a week.
class DrawFileReader
{
public:
    static DrawHistory read(const QString &path, const QDate &today = QDate::currentDate());
    static DrawHistory readText(const QByteArray &content, const QString &fileName,
                                const QDate &today = QDate::currentDate());
};

} // namespace quintavio
