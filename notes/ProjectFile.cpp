#include "notes/ProjectFile.h"

#include "notes/RtfCodec.h"
#include "notes/RtfError.h"
#include "notes/RtfReader.h"
#include "notes/RtfWriter.h"

#include "common/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTextDocument>

#include <algorithm>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quintavio {

namespace {

QString quoted(const QString &path)
{
    return u'"' + QDir::toNativeSeparators(path) + u'"';
}

[[noreturn]] void cannotCreate(const QString &path, const QString &reason)
{
    throw Error(QStringLiteral("Cannot create file %1. %2").arg(quoted(path), reason));
}

// Plain text has no control characters other than tabs, line and page breaks.
bool looksLikeText(const QByteArray &bytes)
{
    return std::none_of(bytes.cbegin(), bytes.cend(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != '\v';
    });
}

QString plainText(const QByteArray &bytes)
{
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8.decode(view);
    if (utf8.hasError()) {
        RtfCodec codec;
        text = codec.decode(1252, view.toByteArray());
    }
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

[[noreturn]] void cannotOpen(const QString &path, const QString &reason)
{
    throw Error(QStringLiteral("Cannot open file %1. %2").arg(quoted(path), reason));
}

// What a path that is not a regular file leads to, in the words of the message.
QString kindOfFile(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("not a regular file");
}

// Opens `path` for reading without ever waiting: opening a named pipe with no writer
// would block until one comes, so the file is opened without blocking and refused unless
// it is a regular file.
void openRegularFile(const QString &path, QFile &file)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        cannotOpen(path, qt_error_string(errno));
    struct stat status{};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        const QString kind = kindOfFile(status.st_mode);
        ::close(fd);
        cannotOpen(path, QStringLiteral("It is %1, not a file of notes").arg(kind));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        cannotOpen(path, file.errorString());
    }
}

[[noreturn]] void tooLong(const QString &path, qint64 paragraphs, qint64 characters)
{
    throw Error(
        QStringLiteral("Failed to load stream: %1 is too long for the notes (%2 paragraphs, %3 characters; "
                       "the notes take at most %4 paragraphs and %5 characters)")
            .arg(quoted(path))
            .arg(paragraphs)
            .arg(characters)
            .arg(MaxNotesParagraphs)
            .arg(MaxNotesCharacters));
}

bool fitsTheNotes(qint64 paragraphs, qint64 characters)
{
    return paragraphs <= MaxNotesParagraphs && characters <= MaxNotesCharacters;
}

} // namespace

void saveProjectFile(const QString &path, const QTextDocument &doc)
{
    const QByteArray bytes = writeRtf(doc);
    if (const auto reason = writeWholeFile(path, bytes))
        cannotCreate(path, *reason);
}

void loadProjectFile(const QString &path, QTextDocument &doc)
{
    QFile file;
    openRegularFile(path, file);
    // Read one byte past the limit, so that a device without a size is bounded too.
    const QByteArray bytes = file.read(MaxProjectFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        throw Error(
            QStringLiteral("Cannot open file %1. %2").arg(quoted(path), file.errorString()));
    }
    if (bytes.size() > MaxProjectFileSize) {
        throw Error(
            QStringLiteral("Failed to load stream: %1 is larger than %2 MB")
                .arg(quoted(path))
                .arg(MaxProjectFileSize / (1024 * 1024)));
    }

    try {
        // Measured once read and before it replaces the notes.
        readRtf(bytes, doc, [&path](qint64 paragraphs, qint64 characters) {
            if (!fitsTheNotes(paragraphs, characters))
                tooLong(path, paragraphs, characters);
        });
        return;
    } catch (const RtfError &) {
        // Not RTF: read the same bytes again as plain text.
    }
    if (!looksLikeText(bytes)) {
        throw Error(
            QStringLiteral("Failed to load stream: %1 is neither RTF nor text").arg(quoted(path)));
    }
    const QString text = plainText(bytes);
    const qint64 paragraphs = text.count(u'\n') + 1;
    if (!fitsTheNotes(paragraphs, text.size()))
        tooLong(path, paragraphs, text.size());
    doc.setPlainText(text);
}

} // namespace quintavio
