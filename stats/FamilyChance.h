#pragma once

#include "stats/FormationClasses.h"

#include <vector>

namespace quintavio::stats {

// What a fair draw gives for groups of numbers. One wheel's draw puts out `drawn` of
// `numbers` numbers (5 of 90 for Lotto; smaller games for checking), every choice equally
// likely.

// The chance that one wheel's draw puts a group out for `sorte`: for a group of n numbers,
// the hypergeometric tail sum over j >= sorte of C(n, j) C(N - n, r - j) / C(N, r); for a
// family of m pairs sharing no number, one less the chance that no pair comes out whole,
// sum over j of C(m, j) 2^j C(N - 2m, r - j) / C(N, r) (j pairs with one number drawn).
double groupSorteChance(const FormationGroup &group, int sorte, int numbers = highestNumber,
                        int drawn = numbersPerWheel);
double groupSizeSorteChance(int size, int sorte, int numbers = highestNumber, int drawn = numbersPerWheel);
double pairFamilySorteChance(int pairs, int numbers = highestNumber, int drawn = numbersPerWheel);

// p_delay of a group: the chance that a fair draw leaves it out for its sorte `delay`
// draws running, (1 - p) ^ (delay x wheelsPerDraw) (10 wheels a draw on Tutte).
double groupDelayChance(double sorteChance, int delay, int wheelsPerDraw = 1);

// p_family: the chance that the longest current delay among the groups of a class (groups
// sharing no number) reaches a delay, over a history long enough that each came out.
//
// It is the capolista law for groups. The longest delay is at least d exactly when some
// group of the class is missing from the last d draws. Read backwards from the last draw,
// the groups seen so far form a Markov chain; groups of one size are alike, so the state is
// how many of each size have been seen. From a state, one wheel's draw puts out new groups
// with a chance counted exactly: the draws of r numbers are split among the unseen groups
// (C(s, t) ways to take t of a group of s, out when t >= sorte) and the other numbers (the
// seen groups, the groups too small for the sorte and the numbers in no group). P(longest
// >= d) is the chance the chain has not seen every group after d draws (10 d wheel draws on
// Tutte), a sum of positive terms, computed by squaring the transition matrix.
class FamilyChance
{
public:
    // The sizes of the class's groups.
    FamilyChance(const std::vector<int> &groupSizes, int sorte, int wheelsPerDraw = 1,
                 int numbers = highestNumber, int drawn = numbersPerWheel);
    // The class of the catalogue; a class of one group (a pair family, the gemelli) gives
    // that group's p_delay.
    static FamilyChance ofClass(const FormationClass &formationClass, int sorte, int wheelsPerDraw = 1);

    // P(longest delay among the groups >= delay); 1 for a delay of 0 or less.
    double atLeast(int delay) const;

private:
    FamilyChance() = default;
    std::vector<double> vectorAfter(long long wheelDraws) const;

    int m_wheelsPerDraw = 1;
    int m_states = 0;
    int m_absorbed = 0;
    // The transition matrix squared again and again: m_powers[j] is T^(2^j), row-major.
    mutable std::vector<std::vector<double>> m_powers;
    // A class of one group: that group's chance per wheel draw (m_states is then 0).
    double m_singleChance = -1;
};

// For the most delayed group of K numbers: the expected number of groups of K numbers (of
// all C(90, K)) absent for `sorte` at least `delay` draws, C(90, K) (1 - p) ^ (delay x
// wheelsPerDraw) with p the chance of the sorte for a group of K.
double expectedGroupsAtLeast(int size, int sorte, int delay, int wheelsPerDraw = 1);

} // namespace quintavio::stats
