#pragma once

#include "stats/LottoSystem.h"
#include "stats/PrizeTable.h"

#include <vector>

namespace quintavio::stats {

// The proof of a system's guarantee: every P-set of its numbers (every way P of them can
// come out on a wheel) is checked for a block that holds T or more of it.
struct SystemProof
{
    int guarantee = 0;          // T
    int ifOut = 0;              // P
    long long sets = 0;         // C(N, P)
    long long met = 0;          // the P-sets met in T or more by some block
    std::vector<int> firstUnmet; // the first P-set left unmet, ascending; empty when proved

    bool proved() const { return met == sets; }
};

// Checks every P-set. A block meets a P-set in T or more exactly when one of the P-set's
// T-subsets lies in the block, so the T-subsets of every block are marked once in a table
// of C(N, T) bits and each P-set looks up its C(P, T) T-subsets there. The first P-set left
// unmet is the lowest in lexicographic order.
SystemProof proveSystem(const LottoSystem &system, int guarantee, int ifOut);

// The chance that at least one block wins a sorte in one draw of one wheel, as an exact
// fraction of the C(90, 5) draws.
struct SystemSorteChance
{
    int sorte = 0;
    long long draws = 0; // the draws of five of the 90 in which some block holds `sorte` numbers
    double chance() const;
};

// For each sorte from estratto to the smaller of K and 5. Only which of the system's
// numbers are drawn matters: for every j from the sorte to 5, the j-sets of the numbers met
// in `sorte` or more by some block, each drawn with the other 5 - j numbers from the 90 - N
// outside the system: draws = sum over j of met(j) x C(90 - N, 5 - j).
std::vector<SystemSorteChance> systemSorteChances(const LottoSystem &system);

// The expected gross return per euro staked on one block for a sorte, at the given prizes:
// a block of K numbers with m of them drawn wins multiplier x C(m, s) / C(K, s), and the
// mean of C(m, s) over a fair draw is C(K, s) C(5, s) / C(90, s), so the return is
// multiplier x C(5, s) / C(90, s), the same for every block, every K and every system.
double expectedReturnPerEuro(const PrizeRates &rates, int sorte);

} // namespace quintavio::stats
