#include "notes/ProjectFile.h"

#include "notes/RtfCodec.h"
#include "notes/RtfError.h"
#include "notes/RtfReader.h"
#include "notes/RtfWriter.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTextDocument>

#include <algorithm>

namespace quintavio {

namespace {

QString quoted(const QString &path)
{
    return u'"' + QDir::toNativeSeparators(path) + u'"';
}

[[noreturn]] void cannotCreate(const QString &path, const QString &reason)
{
    throw ProjectFileError(QStringLiteral("Cannot create file %1. %2").arg(quoted(path), reason));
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

} // namespace

void saveProjectFile(const QString &path, const QTextDocument &doc)
{
    const QByteArray bytes = writeRtf(doc);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        cannotCreate(path, file.errorString());
    // A full disk shows first as a short write with no error; writing the rest brings out
    // the system's reason (no space left, file too large).
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            cannotCreate(path, reason);
        }
        written += n;
    }
    if (!file.commit())
        cannotCreate(path, file.errorString());
}

void loadProjectFile(const QString &path, QTextDocument &doc)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw ProjectFileError(
            QStringLiteral("Cannot open file %1. %2").arg(quoted(path), file.errorString()));
    }
    // Read one byte past the limit, so that a device without a size is bounded too.
    const QByteArray bytes = file.read(MaxProjectFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        throw ProjectFileError(
            QStringLiteral("Cannot open file %1. %2").arg(quoted(path), file.errorString()));
    }
    if (bytes.size() > MaxProjectFileSize) {
        throw ProjectFileError(
            QStringLiteral("Failed to load stream: %1 is larger than %2 MB")
                .arg(quoted(path))
                .arg(MaxProjectFileSize / (1024 * 1024)));
    }

    try {
        readRtf(bytes, doc);
        return;
    } catch (const RtfError &) {
        // Not RTF: read the same bytes again as plain text.
    }
    if (!looksLikeText(bytes)) {
        throw ProjectFileError(
            QStringLiteral("Failed to load stream: %1 is neither RTF nor text").arg(quoted(path)));
    }
    doc.setPlainText(plainText(bytes));
}

} // namespace quintavio
