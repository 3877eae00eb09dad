#include "tools/ArchiveUpdate.h"

#include "archive/Alias.h"
#include "archive/AliasConnection.h"
#include "archive/ArchiveFingerprint.h"
#include "archive/ArchiveImporter.h"
#include "draws/DrawFileReader.h"
#include "tools/ArchiveMerge.h"
#include "tools/Console.h"
#include "tools/HistoryDownload.h"
#include "tools/HistoryZip.h"
#include "tools/ProgressBar.h"
#include "tools/UpdateFailure.h"
#include "tools/UpdateSettings.h"

#include <QDir>


namespace quintavio {

namespace {

using console::printLine;

DrawHistory readHistory(const HistoryText &text, const QUrl &url)
{
    try {
        return DrawFileReader::readText(text.content, text.entryName);
    } catch (const Error &e) {
        throw UpdateFailure(UpdateStatus::MalformedHistory,
                            QStringLiteral("The history text in the download from %1 does not read as a draw "
                                           "history; nothing was merged:\n  %2")
                                .arg(url.toDisplayString(), QString::fromUtf8(e.what())));
    }
}

// The archive as the last merge left it: where the alias leads and a fingerprint of the
// draws it holds, so that an archive replaced, restored from a backup or edited since
// then (on a server, or in SQLite's WAL mode where the file's times do not move) gets the
// whole file again, and its disagreements listed, rather than "up to date". Empty when
// there is no archive.
QString archiveIdentity()
{
    const QString where = describeAlias();
    if (where.isEmpty())
        return {};
    const AliasConnection archive(QStringLiteral("quintavio-archive-identity"));
    return QStringLiteral("%1 (draws %2)").arg(where, QString::fromLatin1(archiveFingerprint(archive.database())));
}

void update(const ArchiveUpdate::Options &options)
{
    const QString archive = describeAlias();
    // --prefer-file may change an archive that the last merge left with the user's
    // corrections, so it asks for the whole file even when that file is unchanged.
    const Validators remembered =
        options.preferFile ? Validators{} : UpdateSettings::remembered(options.url, archiveIdentity());
    printLine(QStringLiteral("Official history: %1").arg(options.url.toDisplayString()));
    DownloadResult download;
    {
        ProgressBar bar(QStringLiteral("Downloading"));
        download = HistoryDownload::get(options.url, remembered, options.timeoutMs,
                                        [&bar](qint64 received, qint64 total) { bar.update(received, total); });
    }
    if (download.notModified) {
        printLine(QStringLiteral("The archive %1 is up to date: the official history has not changed since the last "
                           "update.")
                      .arg(QDir::toNativeSeparators(archive)));
        return;
    }
    const HistoryText text = HistoryZip::extract(download.body, options.url.toDisplayString());
    const DrawHistory history = readHistory(text, options.url);
    // As import --prefer-archive: the user's corrections stay, every disagreement is listed.
    mergeIntoArchive(history, QStringLiteral("%1 from %2").arg(text.entryName, options.url.toDisplayString()),
                     options.preferFile ? ConflictPolicy::PreferFile : ConflictPolicy::PreferArchive,
                     options.preferFile ? PolicyChoice::Typed : PolicyChoice::CommandDefault);
    // Only now, with the draws in the archive, is the file worth remembering.
    QString identity;
    try {
        identity = archiveIdentity();
    } catch (const ArchiveError &e) {
        console::printError(QStringLiteral("warning: %1").arg(QString::fromUtf8(e.what())));
    }
    if (identity.isEmpty() || !UpdateSettings::remember(options.url, identity, download.validators))
        console::printError(QStringLiteral("warning: cannot write %1; the next update downloads the whole history again.")
                .arg(QDir::toNativeSeparators(UpdateSettings::validatorsPath())));
}

} // namespace

void ArchiveUpdate::run(const Options &options)
{
    update(options);
}

} // namespace quintavio
