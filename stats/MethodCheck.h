#pragma once

#include "stats/History.h"
#include "stats/Method.h"

#include <QDate>

#include <cmath>
#include <vector>

namespace quintavio::stats {

enum class CaseStatus { Won, Lost, Open };

// One case: a draw the method takes numbers from, followed for its colpi.
struct MethodCase
{
    int draw = 0;             // the draw's index in the history
    QDate date;               // the draw's date
    std::vector<int> numbers; // the numbers played, distinct, ascending
    CaseStatus status = CaseStatus::Lost;
    int colpo = 0;            // Won: the colpo of the first hit
    QDate hitDate;            // Won: the earliest own date of the wheels that hit
    std::vector<int> hitWheels; // Won: every played wheel that hit at that colpo
    int colpiHeld = 0;        // the colpi the history holds after the case, up to the method's
    // Every one of the method's colpi is in the history: only closed cases enter the
    // figures. A case not closed is open unless it was already won.
    bool closed = false;
    // The chance that a fair draw wins the case within its colpi (closed cases).
    double chance = 0;
    // Drawn before the last colpo of an earlier case, so that the two share colpi.
    bool overlaps = false;
};

// Wins at one colpo beside what a fair draw gives.
struct ColpoFigures
{
    int colpo = 0;
    int wins = 0;
    double expected = 0;
};

// The closed cases of one decade (1940 for 1940-1949).
struct DecadeFigures
{
    int decade = 0;
    int cases = 0;
    int wins = 0;
    double expected = 0;
    double variance = 0;
    double z() const { return variance > 0 ? (wins - expected) / std::sqrt(variance) : std::nan(""); }
};

// A method checked over a period. The figures count the closed cases (every colpo in the
// history); open ones are counted apart. A case's chance is
//   1 - prod over its colpi i of (1 - P)^W_i,
// P = sorteWinChance(numbers, sorte) and W_i the played wheels drawn at colpo i
// (all of them, save a wheel not drawn in its time); expected wins are the sum of the
// chances, their variance the sum of chance (1 - chance), z = (wins - expected) / sd.
struct MethodCheck
{
    std::vector<MethodCase> cases; // in date order (empty when not kept)
    int closedCases = 0;
    int openCases = 0;
    int openWon = 0;     // open cases already won
    int wins = 0;        // closed cases won
    double expected = 0; // expected wins of the closed cases
    double variance = 0;
    int overlapping = 0; // cases sharing colpi with an earlier case
    std::vector<ColpoFigures> colpi;     // one per colpo, 1 to the method's colpi
    std::vector<DecadeFigures> decades;  // decades with closed cases, in order

    double rate() const { return closedCases > 0 ? double(wins) / closedCases : std::nan(""); }
    double chanceRate() const { return closedCases > 0 ? expected / closedCases : std::nan(""); }
    double z() const { return variance > 0 ? (wins - expected) / std::sqrt(variance) : std::nan(""); }

    // Checks `method` on the cases drawn in `period`, with `nameValue` for its varying
    // name. A draw is a case when every wheel in method.caseNeeds() was drawn in it, the
    // condition holds and, with mese k, it is the k-th draw of its month in the history.
    // Colpo i is the i-th later draw in which any played wheel was drawn (the colpi run
    // on past the period's end, through the history). A case is won at the first colpo
    // where one played wheel holds at least `sorte` of its numbers.
    static MethodCheck run(const History &history, const Method &method, const Period &period,
                           long long nameValue = 0, bool keepCases = true);
};

} // namespace quintavio::stats
