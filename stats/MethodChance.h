#pragma once

namespace quintavio::stats {

// What a fair draw gives a method: the chance of one wheel's draw winning a sorte, the
// normal tail of a z and the Šidák correction for many variants tried.
class MethodChance
{
public:
    // The chance that one wheel's draw (5 of 90) holds at least `sorte` of `numbers`
    // distinct numbers played: the hypergeometric tail
    //   P = sum over j >= sorte of C(numbers, j) C(90 - numbers, 5 - j) / C(90, 5).
    // 0 when fewer numbers than the sorte are played.
    static double oneWheel(int numbers, int sorte);

    // The chance that a standard normal variable is at least z: erfc(z / sqrt 2) / 2.
    static double upperTail(double z);

    // The chance that the best of `variants` independent tries reaches a one-try
    // probability p by luck alone: 1 - (1 - p)^variants.
    static double sidak(double p, int variants);
};

} // namespace quintavio::stats
