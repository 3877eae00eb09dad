#pragma once

#include "stats/IndexedHistory.h"

#include <QByteArray>

#include <vector>

namespace quintavio {

// The tables of ambi beside `delays` and `tabellone`, as CSV.

// `delays --ambi --across K`: combination,across,delay,wheels, every ambo by its K-th
// longest delay among the ten wheels, longest first; wheels as "NA:1903;MI:1775". `top`
// rows at most (-1: all).
QByteArray ambiAcrossCsv(const stats::IndexedHistory &history, int across, stats::DrawRange range, int top);

// `tabellone --ambi`: wheel,delay,ambo,sincroni, each wheel's ambi by delay, highest first;
// sincroni is how many ambi share the ambo's row (came out in the same draw and not since;
// 0 for an ambo never out). `top` rows of each wheel at most (-1: all).
QByteArray ambiSincroniCsv(const stats::IndexedHistory &history, const std::vector<int> &wheels,
                           stats::DrawRange range, int top);

} // namespace quintavio
