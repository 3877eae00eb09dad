#include "tools/ArchiveUpdate.h"

#include "archive/Alias.h"
#include "draws/DrawFileReader.h"
#include "tools/ArchiveImporter.h"
#include "tools/ArchiveMerge.h"
#include "tools/Console.h"
#include "tools/HistoryDownload.h"
#include "tools/HistoryZip.h"
#include "tools/ProgressBar.h"
#include "tools/UpdateFailure.h"
#include "tools/UpdateSettings.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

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

// The archive as the last merge left it: the data source of a server, or the SQLite file
// with its inode, size and times, so that an archive replaced, restored from a backup or
// edited since then gets the whole file again (and its disagreements listed) rather than
// "up to date". Empty when there is no archive.
QString archiveIdentity()
{
    const QString where = describeAlias();
    if (where.isEmpty() || odbcDataSourceDefined(QString::fromLatin1(kAliasName)))
        return where;
    struct stat info {};
    if (::stat(QFile::encodeName(where).constData(), &info) != 0)
        return {};
    return QStringLiteral("%1 (inode %2, %3 bytes, modified %4.%5, changed %6.%7)")
        .arg(where)
        .arg(quint64(info.st_ino))
        .arg(qint64(info.st_size))
        .arg(qint64(info.st_mtim.tv_sec))
        .arg(qint64(info.st_mtim.tv_nsec), 9, 10, QLatin1Char('0'))
        .arg(qint64(info.st_ctim.tv_sec))
        .arg(qint64(info.st_ctim.tv_nsec), 9, 10, QLatin1Char('0'));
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
    if (!UpdateSettings::remember(options.url, archiveIdentity(), download.validators))
        console::printError(QStringLiteral("warning: cannot write %1; the next update downloads the whole history again.")
                .arg(QDir::toNativeSeparators(UpdateSettings::validatorsPath())));
}

} // namespace

void ArchiveUpdate::run(const Options &options)
{
    update(options);
}

} // namespace quintavio
