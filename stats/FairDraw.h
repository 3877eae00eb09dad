#pragma once

#include "stats/History.h"

#include <array>
#include <cstdint>
#include <vector>

namespace quintavio::stats {

// What a fair draw predicts. One wheel's draw puts 5 of the 90 numbers out, every five
// equally likely, independently of every other wheel and draw. A sorte of s numbers
// (1 estratto, 2 ambo ... 5 cinquina) then comes out on one wheel in one draw with
// probability p_s = C(5,s) / C(90,s) and stays out with q_s = 1 - p_s. On Tutte a draw
// counts once: a combination is absent from it when absent from each wheel drawn.

// p_s: 1/18, 2/801, 1/11748, 1/511038, 1/43949268 for s = 1..5 (0 outside 1..5).
double sorteChance(int sorte);
// q_s = 1 - p_s, computed without the rounding of 1 - p.
double sorteAbsence(int sorte);

// How many of the ten wheels a choice of wheels draws at once: 10 for Tutte, 1 otherwise.
int wheelsTogether(int wheel);

// The chance that a given combination of `sorte` numbers misses `wheelDraws` independent
// wheel draws: q_s ^ wheelDraws, through logarithms so that it keeps its precision far
// below 1e-300 ... until it underflows to 0.
double absenceChance(int sorte, double wheelDraws);

// p_delay: the chance that a given combination is absent at least `delay` draws running:
// q_s ^ delay on one wheel, q_s ^ (10 delay) on Tutte (wheelsPerDraw = 10).
double delayChance(int sorte, int delay, int wheelsPerDraw = 1);

// What one wheel's draw puts out, as a fair draw sees it: a combination of a sorte
// (chance p_s), or a number in a given position (the estratto determinato: chance 1/90,
// the 90 numbers being equally likely in each of the five places).
struct ExitChance
{
    double chance = 0;     // p
    double logAbsence = 0; // log(1 - p), kept precise for small p

    static ExitChance ofSorte(int sorte);
    static ExitChance inPosition();
};

// The same as delayChance(sorte, ...) for any exit: (1 - p) ^ (delay x wheelsPerDraw).
double delayChance(const ExitChance &exit, int delay, int wheelsPerDraw = 1);

// What a fair draw gives for a count, with the binomial standard deviation.
struct Expectation
{
    double expected = 0;
    double sd = 0;

    // (observed - expected) / sd; 0 when there is nothing to deviate from (sd 0).
    double z(double observed) const;
};

// The draws of a period as the chance sees them: how many draws had k of the wheels asked
// drawn, k = 0..10. One wheel's draws all stand at k = 1; Tutte's at k = 10 since July
// 1939 and at k = 8 before, when Cagliari and Genova were not drawn.
struct WheelsPerDraw
{
    std::array<long long, wheelsWithNational> draws{};

    static WheelsPerDraw uniform(long long drawCount, int wheels);
    long long drawCount() const;  // the draws with at least one wheel
    long long wheelDraws() const; // the wheel draws, summed
};

// A combination's frequency (draws in which it comes out; on Tutte a draw counts once)
// under a fair draw: a sum over the draws of independent trials with chance
// 1 - q_s ^ (wheels drawn). With n draws of one wheel: n p_s; on Tutte: n (1 - q_s^10).
Expectation expectedFrequency(int sorte, const WheelsPerDraw &draws);
// The same for any exit: with a number in a given position, n/90 on one wheel and
// n (1 - (89/90)^10) on Tutte.
Expectation expectedFrequency(const ExitChance &exit, const WheelsPerDraw &draws);

// Times out on Tutte (each wheel it comes out on counted): over W wheel draws, W p_s
// (10 n p_s when each of n draws drew all ten).
Expectation expectedTimesOut(int sorte, long long wheelDraws);
// The same for any exit: W p (W/90 for a number in a given position).
Expectation expectedTimesOut(const ExitChance &exit, long long wheelDraws);

// The expected number of runs of at least `length` draws without a given combination in a
// period of `draws` draws, each drawing `wheelsPerDraw` wheels. A run is a longest block
// of draws without it: the one from the period's start and the one still running are
// counted unless `closedOnly`, which keeps only runs between two exits inside the period.
// With P = 1 - Q the chance it comes out in a draw and Q = q_s ^ wheelsPerDraw:
//   all runs:    Q^length (1 + (draws - length) P)                  (length <= draws)
//   closed only: P Q^length (m - Q (1 - Q^m) / P), m = draws - length - 1   (m >= 1)
// The first is the count of exits times Q^length, with the exits' expectation in place of
// their observed count, plus the run from the period's start.
double expectedRuns(int sorte, int length, long long draws, int wheelsPerDraw = 1, bool closedOnly = false);

// The tabellone: how many of the 90 numbers of one wheel stand in row `delay` after
// `draws` draws. Rows below `draws` hold 90 p q^delay (out `delay + 1` draws ago, absent
// since); the row `draws` holds the numbers never out, 90 q^draws; higher rows none.
double expectedInTabelloneRow(int delay, long long draws);

// A number M following a spia in the next `within` draws of one wheel: if M were
// independent of the spia, each of `windows` windows holds it with chance
// 1 - q_1 ^ (within x wheelsPerDraw), and the count is binomial. (Windows of spie drawn
// close together overlap; the sd is the binomial one all the same.)
Expectation expectedFollowers(long long windows, int within, int wheelsPerDraw = 1);

// The exact chance that a binomial count of `trials` with chance `chance` falls at least
// `zAtLeast` standard deviations from its expectation, either side: how often |z| >= 3
// happens by chance alone (about 0.0027 for a normal count; more for small counts).
double chanceOfDeviation(long long trials, double chance, double zAtLeast);

} // namespace quintavio::stats
