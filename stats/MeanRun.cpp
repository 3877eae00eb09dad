#include "stats/MeanRun.h"

#include "stats/FairDraw.h"

namespace quintavio::stats {

double fairMeanRun(int sorte, int wheels)
{
    const double absent = absenceChance(sorte, wheels);
    return absent / (1 - absent);
}

} // namespace quintavio::stats
