#pragma once

#include "draws/DrawHistory.h"
#include "archive/ArchiveImporter.h"

namespace quintavio {

// How the conflict policy was chosen, for the summary's wording: typed as an option, or
// the command's own (update keeps the user's corrections unless told otherwise).
enum class PolicyChoice { Typed, CommandDefault };

// Merges a history already read into the archive behind the alias, creating
// ~/zentovar/zentovar.db when there is none, and prints the import's summary (every
// disagreement listed). `source` names the history for the user. Throws Error
// (ImportConflicts under ConflictPolicy::Refuse) with the archive left as it was.
void mergeIntoArchive(const DrawHistory &history, const QString &source, ConflictPolicy policy,
                      PolicyChoice choice = PolicyChoice::Typed);

} // namespace quintavio
