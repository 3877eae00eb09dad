#include "stats/Records.h"

#include <algorithm>

namespace quintavio::stats {

namespace {

void longestFirst(std::vector<CombinationRun> &runs)
{
    std::stable_sort(runs.begin(), runs.end(),
                     [](const CombinationRun &a, const CombinationRun &b) { return a.run.length > b.run.length; });
}

} // namespace

std::vector<CombinationRun> longestRuns(const IndexedHistory &history, int wheel,
                                        const std::vector<Combination> &combinations, DrawRange range,
                                        RunCounting counting)
{
    std::vector<CombinationRun> result;
    result.reserve(combinations.size());
    for (const Combination &c : combinations) {
        const std::vector<Run> runs = history.runs(wheel, c, range, counting);
        if (runs.empty())
            continue;
        // max_element keeps the first of equal ones.
        const auto longest = std::max_element(runs.begin(), runs.end(),
                                              [](const Run &a, const Run &b) { return a.length < b.length; });
        result.push_back(CombinationRun{c, *longest});
    }
    longestFirst(result);
    return result;
}

std::vector<CombinationRun> runsByLength(const IndexedHistory &history, int wheel,
                                         const std::vector<Combination> &combinations, DrawRange range,
                                         RunCounting counting)
{
    std::vector<CombinationRun> result;
    for (const Combination &c : combinations) {
        for (const Run &run : history.runs(wheel, c, range, counting))
            result.push_back(CombinationRun{c, run});
    }
    longestFirst(result);
    return result;
}

} // namespace quintavio::stats
