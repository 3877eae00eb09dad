#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

class QRandomGenerator;

namespace quintavio {

// What the demo archive holds.
struct DemoSummary
{
    QString path;
    int draws = 0;
    QDate first;
    QDate last;
};

// Creates the embedded archive ~/zentovar/zentovar.db filled with random draws: three
// draws a week (Tuesday, Thursday, Saturday) from the first of January three years before
// `today` up to the last draw day not after it, CONCORSO counting within each year, five
// different numbers from 1 to 90 on every wheel, and marked as the demo (DemoArchiveMark.h)
// with the day it was made. Refuses to touch an existing archive.
class DemoArchive
{
public:
    static DemoSummary create(const QDate &today, QRandomGenerator &random);
    // What every command says first about the demo archive; empty for any other archive.
    static QString notice(const QSqlDatabase &db);
};

} // namespace quintavio
