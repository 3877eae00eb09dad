#pragma once

#include "stats/Combination.h"
#include "stats/Delays.h"
#include "stats/History.h"

#include <QDate>

#include <array>
#include <cstdint>
#include <utility>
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
    // An exit of a combination worked out for a query (a combination larger than the
    // keys): the draw, and the longest closed run of the wheel's draws without it from
    // the history's first draw up to this exit.
    struct Exit
    {
        int draw = 0;
        int longestClosedRun = 0;
    };

    // The exits of one combination on one wheel, oldest first: those of a key, read from
    // the packed index, or a list worked out for a larger combination.
    class Exits
    {
    public:
        Exits(const IndexedHistory &owner, int slot);
        Exits(const IndexedHistory &owner, std::vector<Exit> worked);
        int size() const { return m_slot >= 0 ? m_end - m_begin : int(m_worked.size()); }
        int draw(int i) const;
        int longestClosedRun(int i) const;
        // The exits within draws `first` to `last`, as [lo, hi).
        std::pair<int, int> within(int first, int last) const;
        // The times out on the ten of Tutte's stored exits lo..hi-1.
        int timesOnTheTen(int lo, int hi) const;

    private:
        // The first exit at or after draw `draw`.
        int lowerBound(int draw) const;

        const IndexedHistory *m_owner;
        int m_slot = -1; // the key's slot, -1 for a worked-out list
        int m_begin = 0; // the key's exits in m_exitLow
        int m_end = 0;
        std::vector<Exit> m_worked;
    };

    Exits storedExits(int wheel, int key) const { return Exits(*this, wheel * keysPerWheel() + key); }
    static int keysPerWheel();
    // The first stored exit of `slot` whose draw lies in `epoch` or later.
    int epochStart(int epoch, int slot) const;
    // Tutte's times out on the ten, summed over its stored exits from the first up to
    // `exit` (an index into m_exitLow) included; 0 before the first.
    qint64 timesOnTheTenThrough(int exit) const;
    Exits exitsOf(int wheel, const Combination &combination, int position) const;
    // The figures from the exits; *lastExit is the last exit in the range, -1 when none.
    DelayFigures figuresOf(int wheel, const Exits &exits, DrawRange range, RunCounting counting,
                           int *lastExit = nullptr) const;
    bool holdsAt(int wheel, int draw, const Combination &combination, int position) const;

    History m_history;
    bool m_ambiIndexed = true;
    std::array<std::vector<int>, kTutte + 1> m_drawsOfWheel;
    // For each wheel, drawCount() + 1 counts: the wheel's draws before draw i.
    std::array<std::vector<int>, kTutte + 1> m_wheelDrawsBefore;

    // The index, packed: an archive of 300,000 draws has some 120 million exits, and the
    // history itself needs a tenth of the memory they would take as whole numbers.
    //
    // The exits of every key of every wheel, one after the other, each as the low 16 bits
    // of its draw; key k of wheel w spans m_exitLow[m_offsets[w * keys + k] ..
    // m_offsets[w * keys + k + 1]). The high bits are the exit's epoch (draws 0-65535 are
    // epoch 0, and so on): m_epochStarts[e * slots + slot] is the first exit of the slot
    // in epoch e or later.
    std::vector<std::uint16_t> m_exitLow;
    std::vector<int> m_offsets;
    int m_epochs = 1;
    std::vector<int> m_epochStarts;
    // The longest closed run up to each exit only grows, by records: each record is the
    // exit that set it and the run's length, slot by slot (m_recordOffsets as m_offsets).
    struct Record
    {
        int exit = 0;
        int longest = 0;
    };
    std::vector<Record> m_records;
    std::vector<int> m_recordOffsets;
    // For each exit of Tutte (from m_offsets[kTutte * keys] on), how many of the ten held
    // the key in that draw, and every 64 of them the sum of those before.
    std::vector<std::uint8_t> m_timesAtExit;
    std::vector<qint64> m_timesCheckpoints;
};

} // namespace quintavio::stats
