#pragma once

#include "archive/ArchiveHistory.h"

#include <vector>

namespace quintavio {

// The archive behind the alias read for a statistics command that asks these wheels.
// Throws Error when it cannot serve them (the national wheel asked of an archive without
// its table, and whatever readArchiveHistory refuses).
ArchiveHistory readStatsArchive(const std::vector<int> &wheels);

} // namespace quintavio
