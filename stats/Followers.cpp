#include "stats/Followers.h"

#include <algorithm>
#include <array>

namespace quintavio::stats {

Followers followersOf(const IndexedHistory &history, int wheel, int spia, int within, DrawRange range)
{
    Followers result;
    result.wheel = wheel;
    result.spia = spia;
    result.within = within;
    std::array<int, highestNumber + 1> counts{};
    std::array<int, highestNumber + 1> seenInWindow{};
    seenInWindow.fill(-1);
    if (range.last >= range.first && within >= 1) {
        const std::vector<int> &wheelDraws = history.drawsOfWheel(wheel);
        // The wheel's draws of the range end before this place among them.
        const int end = history.wheelDrawsBefore(wheel, range.last + 1);
        const int first = wheel == kTutte ? 0 : wheel;
        const int last = wheel == kTutte ? wheelCount - 1 : wheel;
        const std::vector<int> exits = history.exits(wheel, Combination::of({spia}), range);
        result.spiaExits = int(exits.size());
        for (int exit : exits) {
            const int next = history.wheelDrawsBefore(wheel, exit + 1);
            if (next + within > end)
                continue; // the window is not over inside the range
            const int window = result.windows++;
            for (int i = next; i < next + within; ++i) {
                const Draw &draw = history.history()[std::size_t(wheelDraws[std::size_t(i)])];
                for (int w = first; w <= last; ++w) {
                    const WheelDraw &own = draw.wheels[std::size_t(w)];
                    if (!own.drawn)
                        continue;
                    for (std::uint8_t n : own.numbers) {
                        if (n >= 1 && n <= highestNumber && seenInWindow[n] != window) {
                            seenInWindow[n] = window;
                            ++counts[n];
                        }
                    }
                }
            }
        }
    }
    for (int n = 1; n <= highestNumber; ++n)
        result.rows.push_back(FollowerCount{n, counts[std::size_t(n)]});
    std::stable_sort(result.rows.begin(), result.rows.end(),
                     [](const FollowerCount &a, const FollowerCount &b) { return a.count > b.count; });
    return result;
}

} // namespace quintavio::stats
