#pragma once

#include <QUrl>

namespace quintavio {

// The update: downloads the official history zip (conditionally, when the validators of
// the last update merged into this archive are known), unpacks its history text and
// merges it into the archive behind the alias, printing what it did. Throws UpdateFailure
// (its exit status) before anything is merged, Error when the merge fails.
class ArchiveUpdate
{
public:
    static constexpr int kDefaultTimeoutSeconds = 30;

    struct Options
    {
        QUrl url;
        bool preferFile = false;
        int timeoutMs = kDefaultTimeoutSeconds * 1000;
    };

    static void run(const Options &options);
};

} // namespace quintavio
