#pragma once

#include "tools/ArchiveImporter.h"

#include <QStringList>

namespace quintavio {

// The command line of quintavio-archive: demo, locate, import FILE, check.
// Returns the exit status: 0 success, 1 failure, 2 wrong usage.
class ArchiveTool
{
public:
    static int run(const QStringList &arguments);
    static QString usage();
    // Merges a history already read into the archive behind the alias, creating
    // ~/zentovar/zentovar.db when there is none, and prints the import's summary (every
    // disagreement listed). `source` names the history for the user. Throws ToolError
    // (ImportConflicts under ConflictPolicy::Refuse) with the archive left as it was.
    static void mergeHistory(const DrawHistory &history, const QString &source, ConflictPolicy policy);
};

} // namespace quintavio
