#pragma once

#include "common/Draw.h"

#include <algorithm>
#include <array>

namespace quintavio {

// The same five numbers, in whatever order they were drawn.
inline bool sameFiveNumbers(DrawnFive a, DrawnFive b)
{
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

// The wheels of the ten that hold the same five numbers as another wheel of the same draw.
// Two wheels drawing the same five by chance is about one in 44 million for each pair of
// a draw: such a pair is one wheel's numbers filed under two names (a source whose wheel
// names are shifted by one), and which of the two is right cannot be told.
inline std::array<bool, wheelCount> repeatedWheels(const Draw &draw)
{
    std::array<bool, wheelCount> repeated{};
    for (int a = 0; a < wheelCount; ++a) {
        const WheelDraw &first = draw.wheels[std::size_t(a)];
        for (int b = a + 1; first.drawn && b < wheelCount; ++b) {
            const WheelDraw &second = draw.wheels[std::size_t(b)];
            if (second.drawn && sameFiveNumbers(first.numbers, second.numbers))
                repeated[std::size_t(a)] = repeated[std::size_t(b)] = true;
        }
    }
    return repeated;
}

} // namespace quintavio
