#pragma once

#include "stats/LottoSystem.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace quintavio::stats {

// The fewest blocks a system of N numbers in blocks of K can have when every P of the
// numbers out must find T of them in one block, as far as it is known here, and how it
// was worked out.
struct SystemLowerBound
{
    long long blocks = 0;
    QString method; // "Schönheim" or "counting"
};

// P = T: Schönheim's bound, L(N, K, T) = ceil(N / K x ceil((N - 1) / (K - 1) x ... x
// ceil((N - T + 1) / (K - T + 1)))).
// P > T: the counting bound. A block meets M = sum over j >= T of C(K, j) C(N - K, P - j)
// of the C(N, P) P-sets in T or more, and every P-set needs one: ceil(C(N, P) / M).
SystemLowerBound systemLowerBound(int numberCount, int blockSize, int guarantee, int ifOut);

// How the reduced system was found.
enum class ReductionMethod { Steiner, Integral, Search };

// What the search reports while it runs, a few times a second.
struct CoveringProgress
{
    double seconds = 0;      // since the start
    long long bestBlocks = 0; // the smallest system found so far (0 before the first)
    long long tryingBlocks = 0;
    long long uncovered = 0;  // P-sets left unmet by the blocks being tried
};

struct CoveringSearchOptions
{
    std::chrono::milliseconds limit{10000};
    std::uint64_t seed = 1;
    std::function<void(const CoveringProgress &)> progress{};
};

struct ReducedSystem
{
    LottoSystem system;
    ReductionMethod method = ReductionMethod::Search;
    bool optimal = false; // the size equals the lower bound, or the construction is known best
};

// The most P-sets (C(N, P)) the search follows.
constexpr long long largestCoveringSearch = 5000000;

// A reduced system of the numbers in blocks of K: whenever P of them come out, some block
// holds T of them. A Steiner system where one exists for T = P = 2; the integral
// development for T = P = K (every T-set then needs a block of its own); otherwise a greedy
// system (each block built on a P-set still unmet, filled with the numbers that meet the
// most unmet P-sets), then a local search within the time limit: with one block fewer
// than the best system found, a block's number is swapped for one of an unmet P-set,
// kept when it leaves no more P-sets unmet, or by chance at a falling temperature
// (simulated annealing), until no P-set is unmet; then again with one block fewer.
// The result is always a complete system (the greedy one at worst). Throws InputError for
// a bad guarantee or more than largestCoveringSearch P-sets.
ReducedSystem findReducedSystem(std::vector<int> numbers, int blockSize, int guarantee, int ifOut,
                                const CoveringSearchOptions &options);

} // namespace quintavio::stats
