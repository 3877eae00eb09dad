#pragma once

#include "app/StatsHistory.h"
#include "stats/Combination.h"
#include "stats/History.h"
#include "stats/IndexedHistory.h"

#include <array>
#include <bitset>

namespace quintavio {

// The state of the game the statistics window shows: after the draw shown (what a player
// uses for the next draw) or before it, with the numbers to mark.
class StatsState
{
public:
    const StatsHistory *history = nullptr;
    int shown = -1;      // the draw shown, an index of the history
    bool before = false; // the state before the draw shown rather than after it
    int nextCount = 0;   // the draws after the state whose numbers are marked (0: none)

    // The last draw the state counts (-1: none).
    int lastCounted() const { return before ? shown - 1 : shown; }
    bool isValid() const { return history && shown >= 0 && shown < int(history->draws.size()); }
    const Draw &shownDraw() const { return history->draws[size_t(shown)]; }
    // The period of the state: every draw up to the draw shown, or every draw dated
    // before it, as the command line's --until and --before read it.
    stats::Period period() const
    {
        const QDate date = shownDraw().date;
        return stats::Period{QDate(), before ? date.addDays(-1) : date};
    }

    // For each wheel (0..9, nationalWheelIndex, kTutte) the numbers of the draw shown (marked
    // in the state before it) and of the draws after the state (with nextCount).
    std::array<std::bitset<highestNumber + 1>, stats::kTutte + 1> drawnNumbers{};
    std::array<std::bitset<highestNumber + 1>, stats::kTutte + 1> nextNumbers{};

    // The marks of a number on a wheel (CellMark bits).
    int marksOf(int wheel, int number) const;
    // The marks of a combination: it came out whole on one wheel of the choice in the draw
    // shown (state before it), or in one of the draws after the state.
    int marksOf(int wheel, const stats::Combination &combination) const;
    // The history indexed for the state (the same draws, the same indexes).
    const stats::IndexedHistory &indexed() const { return *history->indexed; }
    // Every number of every wheel and Tutte in the state, with the tabellone's positions.
    const stats::GameState &game() const { return m_game; }

    // Reads the state and the numbers to mark from the history.
    void prepare();

private:
    stats::GameState m_game;
};

} // namespace quintavio
