#pragma once

#include "stats/Combination.h"
#include "stats/History.h"

#include <QDate>

#include <vector>

namespace quintavio::stats {

// How the maximum delay counts runs. AllRuns: every run of the period, the one already
// under way when the period starts and the one still running included. ClosedRuns: only
// the runs that began and ended with an exit inside the period.
enum class RunCounting { AllRuns, ClosedRuns };

// The figures of one combination on one wheel over a period. The draws counted are that
// wheel's draws in the period: draws in which the wheel was not drawn do not count, and
// for Tutte a draw counts once when any of the ten was drawn.
struct DelayFigures
{
    Combination combination;
    // Draws of the wheel since the combination last came out: 0 when it came out in the
    // last one; the number of the wheel's draws when it never came out.
    int delay = 0;
    // The longest run of draws without it, the current one and the one from the period's
    // start included.
    int maxDelay = 0;
    // Draws in which it came out (for Tutte, a draw counts once).
    int frequency = 0;
    // Times out: on Tutte each of the ten it came out on counts (a draw with it on three
    // wheels counts three); on one wheel the same as the frequency.
    int timesOut = 0;
    // The wheel's own date in the last draw it came out in (for Tutte, the latest date of
    // the wheels it came out on); invalid when it never came out.
    QDate lastDate;
};

struct WheelDelays
{
    int wheel = 0;    // 0..9, nationalWheelIndex or kTutte
    int draws = 0;    // the wheel's draws in the period
    QDate firstDate;  // the first and last of those draws (invalid when there are none)
    QDate lastDate;
    // One row per combination asked, the longest delay first; equal delays keep the
    // order in which the combinations were asked.
    std::vector<DelayFigures> rows;
};

// The orders of a table of delays: the longest delay, the longest maximum delay or the
// highest frequency first, or the combinations in ascending order. Equal rows keep the
// order they had.
enum class DelayOrder { Delay, MaxDelay, Frequency, Combination };

// "delay", "max", "frequency", "number" (case-insensitive). Another word throws
// InputError quoting it; the caller puts the option in front.
DelayOrder parseDelayOrder(QStringView word);

void sortDelays(std::vector<DelayFigures> &rows, DelayOrder order);

// What counts as an exit and which runs the maximum delay takes.
struct DelayCounting
{
    // 1-5: a number is out only when it came out in that position (the estratto
    // determinato; on Tutte, in that position on any of the ten); combinations of two
    // numbers or more are then never out. 0: every position counts.
    int position = 0;
    RunCounting runs = RunCounting::AllRuns;
};

// Delay, maximum delay, frequency and last date of each combination on `wheel` (0..9,
// nationalWheelIndex or kTutte) over the period, in one pass over the history. With
// ClosedRuns the maximum delay is 0 for a combination with fewer than two exits.
WheelDelays computeDelays(const History &history, int wheel, const Period &period,
                          const std::vector<Combination> &combinations, const DelayCounting &counting = {});

} // namespace quintavio::stats
