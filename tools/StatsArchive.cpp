#include "tools/StatsArchive.h"

#include "common/Error.h"
#include "tools/OpenArchive.h"

#include <algorithm>

namespace quintavio {

ArchiveHistory readStatsArchive(const std::vector<int> &wheels)
{
    ArchiveHistory history;
    {
        OpenArchive archive;
        history = HistoryReader::read(archive.database());
    }
    const bool wantsNational = std::find(wheels.begin(), wheels.end(), stats::kNationalWheel) != wheels.end();
    if (wantsNational && !history.hasNationalWheel)
        throw Error(QStringLiteral("The archive has no national wheel (no table nazionale). Importing the history "
                                   "again (\"quintavio-archive import FILE\") adds it."));
    return history;
}

} // namespace quintavio
