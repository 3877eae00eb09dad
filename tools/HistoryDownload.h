#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

namespace quintavio {

// The validators of a download: what the server said identifies the file it sent.
struct Validators
{
    QByteArray etag;         // the ETag header, quotes included
    QByteArray lastModified; // the Last-Modified header, as sent

    bool isEmpty() const { return etag.isEmpty() && lastModified.isEmpty(); }

    // The longest validator kept: an ETag or an HTTP date is a few dozen characters.
    static constexpr qsizetype kMaxBytes = 256;
    // The value when it is valid header text within the bound (printable ASCII and spaces,
    // not starting or ending with a space), otherwise empty: a value with a carriage
    // return or a line feed, from a server or a damaged file, is never stored nor sent,
    // so it cannot add lines of its own to a request.
    static QByteArray headerText(const QByteArray &value);
    // Both validators passed through headerText().
    Validators headerSafe() const { return Validators{headerText(etag), headerText(lastModified)}; }
};

struct DownloadResult
{
    bool notModified = false; // the server answered 304: the file is the one remembered
    QByteArray body;
    Validators validators;
};

// One GET of the history zip over HTTP or HTTPS with Qt Network: asked conditionally when
// validators are given, certificates always verified, redirects followed only to places
// as safe as the first. Gives up when the server does not answer, or sends nothing, for
// `timeoutMs`, and refuses a body larger than kMaxDownloadBytes. Throws UpdateFailure.
class HistoryDownload
{
public:
    using Progress = std::function<void(qint64 received, qint64 total)>;

    static constexpr qint64 kMaxDownloadBytes = 64 * 1024 * 1024;
    // However steadily a server trickles, a download ends within this time.
    static constexpr int kWholeDownloadMs = 15 * 60 * 1000;

    static DownloadResult get(const QUrl &url, const Validators &remembered, int timeoutMs,
                              const Progress &progress = {});
};

} // namespace quintavio
