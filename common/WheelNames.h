#pragma once

#include "common/Wheels.h"

#include <QString>

#include <string_view>

namespace quintavio {

// The wheels' names, captions, codes and table names are plain ASCII.
inline QString latin1Text(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// "Bari" .. "Venezia", "Nazionale" for the wheels of a draw (0 .. nationalWheelIndex).
inline QString wheelName(int wheel)
{
    return latin1Text(wheelOfDraw(wheel).name);
}

} // namespace quintavio
