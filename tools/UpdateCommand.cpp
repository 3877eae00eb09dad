#include "tools/UpdateCommand.h"

#include "common/InputError.h"
#include "tools/ArchiveUpdate.h"
#include "tools/CommandLine.h"
#include "tools/Console.h"
#include "tools/UpdateFailure.h"
#include "tools/UpdateSettings.h"

#include <cmath>

namespace quintavio {

namespace {

// The options of `update`, each declared once: the declaration lists them, run() reads them.
namespace option {
const Command::Option url{.name = QStringLiteral("url"),
                          .valueName = QStringLiteral("URL"),
                          .description = QStringLiteral("Download from this http or https address.")};
const Command::Option preferFile{.name = QStringLiteral("prefer-file"),
                                 .description = QStringLiteral("The file's draws replace the archive's where they "
                                                               "differ."),
                                 .group = QStringLiteral("policy")};
const Command::Option preferArchive{.name = QStringLiteral("prefer-archive"),
                                    .description = QStringLiteral("The archive's draws stay where they differ (the "
                                                                  "default)."),
                                    .group = QStringLiteral("policy")};
const Command::Option timeout{.name = QStringLiteral("timeout"),
                              .valueName = QStringLiteral("SECONDS"),
                              .description = QStringLiteral("Give up on a server silent this long, from 0.1 to 3600. "
                                                            "Default: %1.")
                                                 .arg(ArchiveUpdate::kDefaultTimeoutSeconds)};
} // namespace option

} // namespace

UpdateCommand::UpdateCommand()
    : Command({.name = QStringLiteral("update"),
               .aliases = {QStringLiteral("aggiorna")},
               .summary = QStringLiteral("Download the official history zip and merge its history text into the "
                                         "archive, keeping the archive's corrected draws. Exit status 3 to 9 on a "
                                         "failed download (see \"update --help\")."),
               .description = QStringLiteral(
                   "Downloads the official history zip (or URL; the setting url in [update] of "
                   "~/.config/quintavio/archive.conf) and merges its history text into the archive: corrected draws "
                   "keep the archive's numbers and every disagreement is listed, unless --prefer-file. Asks only for a "
                   "changed file; says when the archive is up to date."),
               .options = {option::url, option::preferFile, option::preferArchive, option::timeout},
               .notes = QStringLiteral("A failed update leaves the archive as it was and exits with 3 unreachable, 4 "
                                       "HTTP error, 5 secure connection refused, 6 cut off, 7 not a history zip, 8 too "
                                       "large, 9 malformed history text; 1 when the archive cannot be written.")})
{
}

int UpdateCommand::run(const CommandLine &line) const
{
    ArchiveUpdate::Options options;
    options.preferFile = line.isSet(option::preferFile);
    if (line.isSet(option::timeout)) {
        bool ok = false;
        const QString text = line.value(option::timeout);
        const double seconds = text.toDouble(&ok);
        if (!ok || !std::isfinite(seconds) || seconds < 0.1 || seconds > 3600)
            throw InputError(QStringLiteral("--timeout takes seconds from 0.1 to 3600, not \"%1\"").arg(text));
        options.timeoutMs = int(std::lround(seconds * 1000));
    }
    if (line.isSet(option::url)) {
        try {
            options.url = UpdateSettings::parseUrl(line.value(option::url));
        } catch (const InputError &e) {
            throw InputError(QStringLiteral("--url: ") + e.message());
        }
    } else {
        options.url = UpdateSettings::configuredUrl();
    }
    try {
        ArchiveUpdate::run(options);
        return 0;
    } catch (const UpdateFailure &e) {
        console::printError(QStringLiteral("quintavio-archive update: ") + e.message());
        console::printError(QStringLiteral("The archive was left as it was. To try another source, give its address "
                                           "with --url URL, or download the history yourself and run "
                                           "\"quintavio-archive import FILE\"."));
        return e.exitStatus();
    }
}

} // namespace quintavio
