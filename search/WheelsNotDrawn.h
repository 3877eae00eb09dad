#pragma once

#include "common/Wheels.h"

#include <bitset>

namespace quintavio {

// The wheels that were not drawn in the draw shown (before a wheel's first draw, or in
// the war years): bit k - 1 stands for wheel k. Their five cells hold no number, so the
// searches leave them silver and go on.
using WheelsNotDrawn = std::bitset<wheelCount>;

} // namespace quintavio
