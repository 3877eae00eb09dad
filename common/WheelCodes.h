#pragma once

#include "common/Wheels.h"

#include <array>
#include <string_view>

namespace quintavio {

// Codes of the ten and the national wheel other than their own, read wherever a code is:
// Roma's older RO, and NZ, which some history texts write for the national wheel.
struct WheelCodeAlias
{
    std::string_view code;
    int wheel;
};
inline constexpr std::array<WheelCodeAlias, 2> wheelCodeAliases{{{"RO", 7}, {"NZ", nationalWheelIndex}}};

// The wheel of a draw (0 to 9, nationalWheelIndex) that a code names, in any case: its
// own code ("BA", "rn") or an alias ("RO"); -1 for any other text.
constexpr int wheelOfCode(std::string_view code)
{
    if (code.size() != 2)
        return -1;
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    const char wanted[2] = {upper(code[0]), upper(code[1])};
    const std::string_view typed(wanted, 2);
    for (int w = 0; w < wheelsWithNational; ++w) {
        if (wheelOfDraw(w).code == typed)
            return w;
    }
    for (const WheelCodeAlias &alias : wheelCodeAliases) {
        if (alias.code == typed)
            return alias.wheel;
    }
    return -1;
}

} // namespace quintavio
