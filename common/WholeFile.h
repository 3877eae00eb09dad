#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <cerrno>
#include <optional>

namespace quintavio {

// Writes `bytes` to `path`, all or nothing: the file is replaced only once every byte is
// written, so a failure leaves the previous file whole and no part-written file beside
// it. Returns the reason of a failure (the system's words: "No space left on device"),
// nothing on success.
//
// A full disk shows first as a short write with no error; writing the rest brings out the
// system's reason (no space left, file too large), where a single write would only say
// that not everything was written.
inline std::optional<QString> writeWholeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            return reason;
        }
        written += n;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

// Whether a reason given by writeWholeFile says that the disk is full (or the user's
// share of it used up).
inline bool saysDiskFull(const QString &reason)
{
    return reason == qt_error_string(ENOSPC) || reason == qt_error_string(EDQUOT);
}

} // namespace quintavio
