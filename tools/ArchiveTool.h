#pragma once

#include <QStringList>

namespace quintavio {

// The command line of quintavio-archive: demo, locate, import FILE, check.
// Returns the exit status: 0 success, 1 failure, 2 wrong usage.
class ArchiveTool
{
public:
    static int run(const QStringList &arguments);
    static QString usage();
};

} // namespace quintavio
