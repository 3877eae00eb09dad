#pragma once

#include "archive/ArchiveHistory.h"

#include <QStringList>

#include <functional>

namespace quintavio {

// The statistics commands of quintavio-archive: "delays" (delays and frequencies) and
// "verify" (a forecast followed through the next draws). The arguments are checked
// before the archive is read, once, through `readArchive`.
class StatsCommand
{
public:
    static bool handles(const QString &command);
    // arguments[0] is the command. Returns the exit status: 0 done, 1 failure, 2 bad
    // arguments. Output goes to stdout, messages to stderr.
    static int run(const QStringList &arguments, const std::function<ArchiveHistory()> &readArchive);
    // The lines of the tool's usage describing these commands.
    static QString usage();
};

} // namespace quintavio
