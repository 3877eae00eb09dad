#pragma once

#include <QStringList>

namespace quintavio {

// The command line of quintavio-archive: the command named by the first argument runs on
// the rest. Returns the exit status: 0 success, 1 failure, 2 wrong usage (update: 3 to 9).
class ArchiveTool
{
public:
    static int run(const QStringList &arguments);
    // The text of quintavio-archive --help: every command with its synopsis.
    static QString usage();
};

} // namespace quintavio
