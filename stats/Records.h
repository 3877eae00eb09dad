#pragma once

#include "stats/IndexedHistory.h"

#include <vector>

namespace quintavio::stats {

// A run of one combination, for the records.
struct CombinationRun
{
    Combination combination;
    Run run;
};

// Each combination's longest run on the wheel in the range, longest first. Of equal runs
// of one combination the earliest is its record (the later ones only equalled it); equal
// records of different combinations keep the order they were asked in.
std::vector<CombinationRun> longestRuns(const IndexedHistory &history, int wheel,
                                        const std::vector<Combination> &combinations, DrawRange range,
                                        RunCounting counting = RunCounting::AllRuns);

// Every run of the combinations on the wheel in the range, longest first; equal runs in
// the order asked, the older first.
std::vector<CombinationRun> runsByLength(const IndexedHistory &history, int wheel,
                                         const std::vector<Combination> &combinations, DrawRange range,
                                         RunCounting counting = RunCounting::AllRuns);

} // namespace quintavio::stats
