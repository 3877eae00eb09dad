#pragma once

namespace quintavio::stats {

// What a z of a method is worth: the normal tail of one z, and the Šidák correction for
// the best of many variants tried. (The chance of one wheel's draw winning a sorte is
// sorteWinChance() of stats/WinChance.h.)
class MethodChance
{
public:
    // The chance that a standard normal variable is at least z: erfc(z / sqrt 2) / 2.
    static double upperTail(double z);

    // The chance that the best of `variants` independent tries reaches a one-try
    // probability p by luck alone: 1 - (1 - p)^variants.
    static double sidak(double p, int variants);
};

} // namespace quintavio::stats
