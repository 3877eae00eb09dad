#include "tools/HistoryZip.h"

#include "tools/UpdateFailure.h"

#include <QStringList>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace quintavio {

namespace {

struct ArchiveFree
{
    void operator()(archive *a) const { archive_read_free(a); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveFree>;

QString libarchiveError(archive *a)
{
    const char *text = archive_error_string(a);
    return text ? QString::fromUtf8(text) : QStringLiteral("unknown error");
}

[[noreturn]] void notHistoryZip(const QString &source, const QString &why)
{
    throw UpdateFailure(UpdateStatus::NotHistoryZip,
                        QStringLiteral("The download from %1 is not a draw history zip: %2.").arg(source, why));
}

// The zip read through its central directory, as unzip tools read it.
ArchivePtr openZip(const QByteArray &zip, const QString &source)
{
    ArchivePtr a(archive_read_new());
    if (!a)
        throw UpdateFailure(UpdateStatus::Failed, QStringLiteral("Cannot start libarchive."));
    archive_read_support_format_zip_seekable(a.get());
    if (archive_read_open_memory(a.get(), zip.constData(), std::size_t(zip.size())) != ARCHIVE_OK)
        notHistoryZip(source, QStringLiteral("it is not a zip (%1)").arg(libarchiveError(a.get())));
    return a;
}

QString entryName(archive_entry *entry)
{
    if (const char *utf8 = archive_entry_pathname_utf8(entry))
        return QString::fromUtf8(utf8);
    const char *raw = archive_entry_pathname(entry);
    return raw ? QString::fromLocal8Bit(raw) : QString();
}

QString baseName(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

HistoryText HistoryZip::extract(const QByteArray &zip, const QString &source)
{
    if (zip.isEmpty())
        notHistoryZip(source, QStringLiteral("it is empty"));

    // First the list of entries, to choose the history text among them.
    QStringList names;
    {
        ArchivePtr a = openZip(zip, source);
        archive_entry *entry = nullptr;
        int status;
        while ((status = archive_read_next_header(a.get(), &entry)) == ARCHIVE_OK || status == ARCHIVE_WARN)
            names << (archive_entry_filetype(entry) == AE_IFREG ? entryName(entry) : QString());
        if (status != ARCHIVE_EOF)
            notHistoryZip(source, QStringLiteral("the zip is damaged (%1)").arg(libarchiveError(a.get())));
    }
    // The history text: the one entry named storico.txt, or else the one .txt entry. Two
    // candidates are ambiguous either way: the zip does not say which one is the history.
    QList<qsizetype> histories;
    QList<qsizetype> texts;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (baseName(names[i]).compare(QLatin1String("storico.txt"), Qt::CaseInsensitive) == 0)
            histories << i;
        else if (names[i].endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
            texts << i;
    }
    auto listed = [&names](const QList<qsizetype> &entries) {
        QStringList files;
        for (qsizetype i : entries.mid(0, 10))
            files << names[i];
        return files.join(QStringLiteral(", "));
    };
    if (histories.size() > 1)
        notHistoryZip(source, QStringLiteral("the zip holds %1 files named storico.txt (%2): which one is the "
                                             "history is ambiguous")
                                  .arg(histories.size())
                                  .arg(listed(histories)));
    const QList<qsizetype> candidates = histories.isEmpty() ? texts : histories;
    if (candidates.size() > 1)
        notHistoryZip(source, QStringLiteral("the zip holds no storico.txt and %1 .txt files (%2): which one is the "
                                             "history is ambiguous")
                                  .arg(candidates.size())
                                  .arg(listed(candidates)));
    if (candidates.isEmpty()) {
        QList<qsizetype> files;
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (!names[i].isEmpty())
                files << i;
        }
        notHistoryZip(source, files.isEmpty() ? QStringLiteral("the zip holds no file")
                                              : QStringLiteral("the zip holds no storico.txt and no .txt file "
                                                               "(it holds %1)")
                                                    .arg(listed(files)));
    }
    const qsizetype chosen = candidates.front();

    // Then the chosen entry, unpacked within the bound whatever its header declares.
    ArchivePtr a = openZip(zip, source);
    archive_entry *entry = nullptr;
    for (qsizetype i = 0; i <= chosen; ++i) {
        const int status = archive_read_next_header(a.get(), &entry);
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN)
            notHistoryZip(source, QStringLiteral("the zip is damaged (%1)").arg(libarchiveError(a.get())));
    }
    HistoryText text;
    text.entryName = names[chosen];
    if (archive_entry_is_encrypted(entry))
        notHistoryZip(source, QStringLiteral("%1 is encrypted").arg(text.entryName));
    char buffer[64 * 1024];
    for (;;) {
        const la_ssize_t got = archive_read_data(a.get(), buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0)
            notHistoryZip(source, QStringLiteral("the zip is damaged: %1 does not unpack (%2)")
                                      .arg(text.entryName, libarchiveError(a.get())));
        if (text.content.size() + got > kMaxTextBytes)
            throw UpdateFailure(UpdateStatus::TooLarge,
                                QStringLiteral("%1 in the download from %2 unpacks to more than %3 MiB, far more "
                                               "than a draw history; it was not read further (a zip bomb?).")
                                    .arg(text.entryName, source)
                                    .arg(kMaxTextBytes / (1024 * 1024)));
        text.content.append(buffer, got);
    }
    return text;
}

} // namespace quintavio
