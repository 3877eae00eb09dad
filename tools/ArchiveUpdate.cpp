#include "tools/ArchiveUpdate.h"

#include "archive/Alias.h"
#include "archive/AliasConnection.h"
#include "archive/ArchiveFingerprint.h"
#include "draws/DrawFileReader.h"
#include "tools/ArchiveImporter.h"
#include "tools/ArchiveTool.h"
#include "tools/HistoryDownload.h"
#include "tools/HistoryZip.h"
#include "tools/ProgressBar.h"
#include "tools/UpdateFailure.h"
#include "tools/UpdateSettings.h"

#include <QCommandLineParser>
#include <QDir>

#include <cmath>
#include <cstdio>


namespace quintavio {

namespace {

void out(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void err(const QString &text)
{
    std::fflush(stdout);
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
}

int wrongUsage(const QString &what)
{
    err(QStringLiteral("quintavio-archive: ") + what);
    err(QStringLiteral("Run \"quintavio-archive --help\" for the usage."));
    return 2;
}

struct UpdateOptions
{
    QUrl url;
    bool preferFile = false;
    int timeoutMs = ArchiveUpdate::kDefaultTimeoutSeconds * 1000;
};

DrawHistory readHistory(const HistoryText &text, const QUrl &url)
{
    try {
        return DrawFileReader::readText(text.content, text.entryName);
    } catch (const ToolError &e) {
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

int update(const UpdateOptions &options)
{
    const QString archive = describeAlias();
    // --prefer-file may change an archive that the last merge left with the user's
    // corrections, so it asks for the whole file even when that file is unchanged.
    const Validators remembered =
        options.preferFile ? Validators{} : UpdateSettings::remembered(options.url, archiveIdentity());
    out(QStringLiteral("Official history: %1").arg(options.url.toDisplayString()));
    DownloadResult download;
    {
        ProgressBar bar(QStringLiteral("Downloading"));
        download = HistoryDownload::get(options.url, remembered, options.timeoutMs,
                                        [&bar](qint64 received, qint64 total) { bar.update(received, total); });
    }
    if (download.notModified) {
        out(QStringLiteral("The archive %1 is up to date: the official history has not changed since the last "
                           "update.")
                .arg(QDir::toNativeSeparators(archive)));
        return 0;
    }
    const HistoryText text = HistoryZip::extract(download.body, options.url.toDisplayString());
    const DrawHistory history = readHistory(text, options.url);
    // As import --prefer-archive: the user's corrections stay, every disagreement is listed.
    ArchiveTool::mergeHistory(history,
                              QStringLiteral("%1 from %2").arg(text.entryName, options.url.toDisplayString()),
                              options.preferFile ? ConflictPolicy::PreferFile : ConflictPolicy::PreferArchive);
    // Only now, with the draws in the archive, is the file worth remembering.
    QString identity;
    try {
        identity = archiveIdentity();
    } catch (const ArchiveError &e) {
        err(QStringLiteral("warning: %1").arg(QString::fromUtf8(e.what())));
    }
    if (identity.isEmpty() || !UpdateSettings::remember(options.url, identity, download.validators))
        err(QStringLiteral("warning: cannot write %1; the next update downloads the whole history again.")
                .arg(QDir::toNativeSeparators(UpdateSettings::validatorsPath())));
    return 0;
}

} // namespace

int ArchiveUpdate::run(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption urlOption(QStringLiteral("url"), QString(), QStringLiteral("URL"));
    const QCommandLineOption preferFile(QStringLiteral("prefer-file"));
    const QCommandLineOption preferArchive(QStringLiteral("prefer-archive"));
    const QCommandLineOption timeout(QStringLiteral("timeout"), QString(), QStringLiteral("SECONDS"));
    parser.addOptions({urlOption, preferFile, preferArchive, timeout});
    if (!parser.parse(QStringList{QStringLiteral("update")} + arguments))
        return wrongUsage(QStringLiteral("update: ") + parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return wrongUsage(QStringLiteral("update takes no FILE; it downloads the official history "
                                         "(--url URL names another source)"));
    if (parser.isSet(preferFile) && parser.isSet(preferArchive))
        return wrongUsage(QStringLiteral("update: --prefer-file and --prefer-archive exclude each other"));

    UpdateOptions options;
    options.preferFile = parser.isSet(preferFile);
    if (parser.isSet(timeout)) {
        bool ok = false;
        const double seconds = parser.value(timeout).toDouble(&ok);
        if (!ok || !std::isfinite(seconds) || seconds < 0.1 || seconds > 3600)
            return wrongUsage(QStringLiteral("update: --timeout takes seconds from 0.1 to 3600, not \"%1\"")
                                  .arg(parser.value(timeout)));
        options.timeoutMs = int(std::lround(seconds * 1000));
    }
    try {
        if (parser.isSet(urlOption)) {
            QString why;
            options.url = UpdateSettings::parseUrl(parser.value(urlOption), &why);
            if (options.url.isEmpty())
                return wrongUsage(QStringLiteral("update: --url: ") + why);
        } else {
            options.url = UpdateSettings::configuredUrl();
        }
        return update(options);
    } catch (const UpdateFailure &e) {
        err(QStringLiteral("quintavio-archive: ") + QString::fromUtf8(e.what()));
        return e.exitStatus();
    } catch (const std::exception &e) {
        err(QStringLiteral("quintavio-archive: ") + QString::fromUtf8(e.what()));
        return 1;
    }
}

} // namespace quintavio
