#pragma once

#include "stats/Combination.h"
#include "stats/Delays.h"
#include "stats/History.h"

#include <QDate>

#include <array>
#include <span>
#include <vector>

namespace quintavio::stats {

// Draws by their index in the history, `first` to `last`, both included; empty when
// last < first. The state after draw k is the range 0..k, the state before it 0..k-1.
struct DrawRange
{
    int first = 0;
    int last = -1;
};

// One number on one wheel in a state of the game.
struct NumberState
{
    int delay = 0;
    int maxDelay = 0;
    int frequency = 0;
    // On Tutte each of the ten it came out on counts; elsewhere the frequency.
    int timesOut = 0;
    // The wheel's own date of its last exit (for Tutte the latest of the ten); invalid
    // when never out.
    QDate lastDate;
    // The position (1-5) it held in its last exit; 0 when never out, and on Tutte.
    int lastPosition = 0;
    // How many numbers came out with it in its last exit and have not come out since,
    // itself included (1 when alone in its row of the tabellone); 0 when never out, and
    // on Tutte.
    int sincroni = 0;
    // The index of the draw of its last exit, -1 when never out.
    int lastDraw = -1;
};

// Every number of one wheel (number n at n - 1).
struct WheelState
{
    int wheel = 0;
    int draws = 0; // the wheel's draws counted
    std::array<NumberState, highestNumber> numbers{};
};

// The state of the game after a draw: the ten wheels, the national wheel and Tutte
// (wheels[kTutte]), counted from the first draw of the history.
struct GameState
{
    int afterDraw = -1; // the last draw counted; -1 before the first
    std::array<WheelState, kTutte + 1> wheels{};
};

// A run of a combination on a wheel: its draws in a row without it.
struct Run
{
    int length = 0;
    int lastBefore = -1; // the draw of the exit before the run; -1 when the run starts with the period
    int ended = -1;      // the draw of the exit that ended it; -1 while it is still running
};

// What the history indexes beside the numbers: the ambi too (the statistics window and the
// ambi's figures), or not (an index of numbers builds in a fraction of the time; a larger
// combination is then found from the exits of its first number).
enum class IndexedCombinations { Numbers, NumbersAndAmbi };

// The history with, for every wheel (the ten, the national one, Tutte), the draws each
// number, each number in each position and each ambo came out in, so that the state
// after any draw is read by a binary search per combination instead of a pass over the
// history. Built once, in one pass; read-only afterwards (safe to read from several
// threads).
class IndexedHistory
{
public:
    explicit IndexedHistory(History history,
                            IndexedCombinations indexed = IndexedCombinations::NumbersAndAmbi);

    const History &history() const { return m_history; }
    int drawCount() const { return int(m_history.size()); }

    // The last draw dated on or before `date`, -1 when none (the state "until" a day).
    int lastDrawUntil(const QDate &date) const;
    // The last draw dated before `date`, -1 when none (the state "before" a day).
    int lastDrawBefore(const QDate &date) const;
    // The draws of a period (an invalid date leaves that side open).
    DrawRange range(const Period &period) const;

    // The wheel's draws in the range: the draws in which it was drawn (for Tutte, in
    // which any of the ten was drawn).
    int wheelDraws(int wheel, DrawRange range) const;
    // The indexes of the wheel's draws, oldest first.
    const std::vector<int> &drawsOfWheel(int wheel) const { return m_drawsOfWheel[std::size_t(wheel)]; }
    // How many of the wheel's draws come before draw `draw` (its place among them when the
    // wheel was drawn in it).
    int wheelDrawsBefore(int wheel, int draw) const
    {
        return m_wheelDrawsBefore[std::size_t(wheel)][std::size_t(draw)];
    }

    // Every number on every wheel and Tutte after draw `draw` (-1: before the first).
    GameState stateAfter(int draw) const;
    // Every number of one wheel (or Tutte) over a range of draws.
    WheelState wheelState(int wheel, DrawRange range) const;
    // Every ambo of the wheel after draw `draw`, in ascending order (4005 rows). Needs the
    // ambi indexed.
    std::vector<DelayFigures> ambiAfter(int wheel, int draw) const;

    // The figures of a combination on a wheel over a range. `position` 1-5 counts a number
    // out only when it came out in that position (estratto determinato; on Tutte, in that
    // position on any of the ten); 0 counts every position.
    DelayFigures figures(int wheel, const Combination &combination, DrawRange range,
                         RunCounting counting = RunCounting::AllRuns, int position = 0) const;
    // The draws of the range in which the combination came out on the wheel, oldest first.
    std::vector<int> exits(int wheel, const Combination &combination, DrawRange range, int position = 0) const;
    // Every run of the combination in the range, oldest first: the run ended by each exit
    // (the first one cut by the period's start), and the one still running; with
    // ClosedRuns only those with an exit at both ends.
    std::vector<Run> runs(int wheel, const Combination &combination, DrawRange range,
                          RunCounting counting = RunCounting::AllRuns, int position = 0) const;
    // The date of an exit: the wheel's own date in that draw; on Tutte the latest own date
    // of the ten that hold the combination (in `position` when given).
    QDate exitDate(int wheel, const Combination &combination, int draw, int position = 0) const;

private:
    // An exit of a combination: the draw, and the longest closed run of the wheel's draws
    // without it from the history's first draw up to this exit.
    struct Exit
    {
        int draw = 0;
        int longestClosedRun = 0;
    };

    std::span<const Exit> storedExits(int wheel, int key) const;
    // The times out on the ten up to the stored exit of Tutte `exit` (a pointer into m_exits).
    int timesOnTheTenUpTo(const Exit *exit) const;
    std::vector<Exit> exitsOf(int wheel, const Combination &combination, int position) const;
    // The figures from the exits; *lastExit is the last exit in the range (null when none).
    DelayFigures figuresOf(int wheel, std::span<const Exit> exits, DrawRange range, RunCounting counting,
                           const Exit **lastExit = nullptr) const;
    // Tutte's times out over the range from its stored exits (the ten's exits counted).
    int timesOnTheTen(std::span<const Exit> exits, DrawRange range) const;
    bool holdsAt(int wheel, int draw, const Combination &combination, int position) const;

    History m_history;
    bool m_ambiIndexed = true;
    std::array<std::vector<int>, kTutte + 1> m_drawsOfWheel;
    // For each wheel, drawCount() + 1 counts: the wheel's draws before draw i.
    std::array<std::vector<int>, kTutte + 1> m_wheelDrawsBefore;
    // The exits of every key of every wheel, one after the other; key k of wheel w spans
    // m_exits[m_offsets[w * keys + k] .. m_offsets[w * keys + k + 1]).
    std::vector<Exit> m_exits;
    std::vector<int> m_offsets;
    // For each exit of Tutte (from m_offsets[kTutte * keys] on), the times out on the ten
    // from the history's first draw up to that exit, that exit's wheels included.
    std::vector<int> m_timesOnTheTen;
};

} // namespace quintavio::stats
