#pragma once

#include <QStringList>

namespace quintavio {

// `quintavio-archive update [--url URL] [--prefer-file] [--timeout SECONDS]`: downloads the
// official history zip (conditionally, when the validators of the last update merged
// into this archive are known), unpacks its history text and merges it into the archive
// behind the alias. Returns the exit status: 0 merged or up to date, 2 wrong usage,
// otherwise an UpdateStatus.
class ArchiveUpdate
{
public:
    static int run(const QStringList &arguments);
    static constexpr int kDefaultTimeoutSeconds = 30;
};

} // namespace quintavio
