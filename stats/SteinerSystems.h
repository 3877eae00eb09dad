#pragma once

#include "stats/LottoSystem.h"

#include <optional>
#include <vector>

namespace quintavio::stats {

// Steiner systems of pairs, where every ambo of the numbers lies in exactly one block, the
// fewest blocks any system with the ambo guaranteed can have (N (N - 1) / (K (K - 1))):
//   7 numbers in terzine   the Fano plane, PG(2, 2)           7 blocks
//   13 in quartine         the projective plane of order 3     13 blocks
//   21 in cinquine         the projective plane of order 4     21 blocks
//   25 in cinquine         the affine plane of order 5         30 blocks
//   31 in sestine          the projective plane of order 5     31 blocks
// The projective planes are built from a perfect difference set modulo q^2 + q + 1 (every
// nonzero residue the difference of two of its q + 1 elements exactly once), found by a
// search; the affine plane from the lines y = m x + b and x = c over the integers mod 5.
// The i-th point is the i-th of the numbers, ascending. nullopt for any other N and K.
std::optional<LottoSystem> steinerSystem(std::vector<int> numbers, int blockSize);

// A perfect difference set of q + 1 residues modulo q^2 + q + 1 holding 0 and 1, the
// lexicographically first; empty when there is none (the search covers q up to 9).
std::vector<int> perfectDifferenceSet(int q);

} // namespace quintavio::stats
