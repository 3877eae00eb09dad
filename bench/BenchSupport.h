#pragma once

// What the benchmarks share: the archive they time, behind the alias of a temporary home
// (test::TempHome), made from the shared history or copied from one given; the median of
// timings.

#include "archive/ArchiveHistory.h"

#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace quintavio::bench {

// Imports the three shared files (the 1871-1900 draw database, the export and the official
// history text) in turn into the archive behind HOME, each with --prefer-file and, should
// that fail, without. False at the first that fails, after saying so on standard error.
bool importSharedHistory();

// Makes the archive at `path`, the one behind HOME: a copy of the archive `given`, or, when
// that is empty, the shared history imported. False, said on standard error, when it
// cannot be made.
bool prepareArchive(const QString &path, const QString &given);

// The draws of the SQLite archive at `path`; nothing, said on standard error, when it
// cannot be opened or holds no draw.
std::optional<ArchiveHistory> readArchiveAt(const QString &path);

// The median of `runs` timings of `work`, in milliseconds; `prepare` runs before each
// timing, outside it.
double medianMs(int runs, const std::function<void()> &prepare, const std::function<void()> &work);
double medianMs(int runs, const std::function<void()> &work);

// The median, the worst and the mean of timings in milliseconds (none empty).
struct Spread
{
    double median = 0;
    double worst = 0;
    double mean = 0;
};
Spread spread(std::vector<double> ms);

// The wall time a timer has measured, in milliseconds.
double elapsedMs(const QElapsedTimer &timer);

// The processor time of this thread, in milliseconds: unlike the wall time it leaves out
// the time other processes held the processor, so busy machines give comparable figures.
double threadMs();

} // namespace quintavio::bench
