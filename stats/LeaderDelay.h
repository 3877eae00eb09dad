#pragma once

#include "common/Wheels.h"

#include <vector>

namespace quintavio::stats {

// The capolista under a fair draw: the distribution of the longest current delay among the
// numbers of one wheel, or of Tutte, over a history long enough that every number came out.
//
// The leader's delay is at least d exactly when some number is missing from the last d
// draws. Read backwards from the last draw, the count of numbers seen is a Markov chain: a
// wheel draw with m numbers seen adds j new ones with the hypergeometric chance
// C(N - m, j) C(m, k - j) / C(N, k). P(leader >= d) is the chance that the chain has not
// reached N after d draws (10 d wheel draws on Tutte), a sum of positive terms, free of
// the cancellation of the inclusion-exclusion sum. Beyond the table kept (down to 1e-30)
// the tail falls by ((N - k) / N) ^ wheels per draw, the chain's slowest step.
class LeaderDelay
{
public:
    // One wheel: wheelsPerDraw 1; Tutte: 10. A game of `numbers` numbers of which each
    // wheel draws `drawn` (90 and 5 for Lotto; smaller games for checking).
    explicit LeaderDelay(int wheelsPerDraw = 1, int numbers = highestNumber, int drawn = numbersPerWheel);

    // P(leader >= delay); 1 for a delay of 0 or less.
    double atLeast(int delay) const;
    // P(leader <= delay).
    double atMost(int delay) const;
    // The expected leader's delay: the sum over d >= 1 of P(leader >= d).
    double mean() const { return m_mean; }
    // The smallest delay d with P(leader <= d) >= fraction (0 < fraction < 1).
    int quantile(double fraction) const;
    int median() const { return quantile(0.5); }

private:
    std::vector<double> m_atLeast; // P(leader >= d) for d = 0 .. the table's end
    double m_tailRatio = 0;
    double m_mean = 0;
};

} // namespace quintavio::stats
