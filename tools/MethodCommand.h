#pragma once

#include "archive/ArchiveHistory.h"

#include <QStringList>

#include <functional>

namespace quintavio {

// "quintavio-archive method FILE" (alias "metodo"): a method file checked over the
// archive's history, beside what a fair draw gives; with --vary, every value of its
// varying name checked and ranked.
class MethodCommand
{
public:
    static bool handles(const QString &command);
    // arguments[0] is the command. Returns the exit status: 0 done, 1 failure (the file
    // cannot be read or has an error, the archive cannot serve), 2 bad arguments.
    static int run(const QStringList &arguments, const std::function<ArchiveHistory()> &readArchive);
    static QString usage();
};

} // namespace quintavio
