#include "tools/StatsArchive.h"

#include "archive/AliasConnection.h"
#include "common/Error.h"
#include "tools/Console.h"
#include "tools/DemoArchive.h"

#include <algorithm>

namespace quintavio {

ArchiveHistory readStatsArchive(const std::vector<int> &wheels)
{
    ArchiveHistory history;
    {
        AliasConnection archive(QStringLiteral("quintavio-archive"));
        if (const QString demo = DemoArchive::notice(archive.database()); !demo.isEmpty())
            console::printError(demo);
        history = readArchiveHistory(archive.database());
    }
    const bool wantsNational = std::find(wheels.begin(), wheels.end(), nationalWheelIndex) != wheels.end();
    if (wantsNational && !history.hasNationalWheel)
        throw Error(QStringLiteral("The archive has no national wheel (no table nazionale). Importing the history "
                                   "again (\"quintavio-archive import FILE\") adds it."));
    return history;
}

} // namespace quintavio
