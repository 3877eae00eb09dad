#include "tools/HistoryDownload.h"

#include "tools/UpdateFailure.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>
#include <QTimer>

#include <memory>
#include <optional>

namespace quintavio {

namespace {

QString seconds(int ms)
{
    return QString::number(ms / 1000.0, 'g', 3);
}

QString sizeText(qint64 bytes)
{
    return QStringLiteral("%1 MiB").arg(QString::number(double(bytes) / (1024 * 1024), 'f', 1));
}

// Follows one reply to its end: gathers the body within the bound, and aborts it when the
// server falls silent, the body grows too large or the whole download takes too long.
class ReplyWatch
{
public:
    ReplyWatch(QNetworkReply *reply, const QUrl &url, int timeoutMs, const HistoryDownload::Progress &progress)
        : m_reply(reply)
        , m_url(url)
        , m_timeoutMs(timeoutMs)
        , m_progress(progress)
    {
        m_silence.setSingleShot(true);
        m_silence.setInterval(timeoutMs);
        m_whole.setSingleShot(true);
        m_whole.setInterval(HistoryDownload::kWholeDownloadMs);
        QObject::connect(&m_silence, &QTimer::timeout, [this] { onSilence(); });
        QObject::connect(&m_whole, &QTimer::timeout, [this] { onTooLong(); });
        QObject::connect(reply, &QNetworkReply::metaDataChanged, [this] { onHeaders(); });
        // A redirection starts over at another place: what follows is a new answer.
        QObject::connect(reply, &QNetworkReply::redirected, [this] {
            m_headersSeen = false;
            m_body.clear();
            m_silence.start();
        });
        QObject::connect(reply, &QNetworkReply::readyRead, [this] { onData(); });
        QObject::connect(reply, &QNetworkReply::downloadProgress,
                         [this](qint64 received, qint64 total) { onProgress(received, total); });
        QObject::connect(reply, &QNetworkReply::sslErrors, [this](const QList<QSslError> &errors) {
            // Never ignored: the handshake fails, and the reasons go into the message.
            for (const QSslError &error : errors)
                m_sslErrors << error.errorString();
        });
        QObject::connect(reply, &QNetworkReply::finished, &m_loop, &QEventLoop::quit);
    }

    // Runs until the reply has finished; what went wrong, if anything, is then known.
    void wait()
    {
        m_silence.start();
        m_whole.start();
        if (!m_reply->isFinished())
            m_loop.exec();
        m_silence.stop();
        m_whole.stop();
        if (m_failure)
            throw *m_failure;
        onData();
        if (m_failure)
            throw *m_failure;
    }

    bool headersSeen() const { return m_headersSeen; }
    const QByteArray &body() const { return m_body; }
    const QStringList &sslErrors() const { return m_sslErrors; }

private:
    void fail(UpdateStatus status, const QString &message)
    {
        if (!m_failure)
            m_failure.emplace(status, message);
        m_reply->abort();
    }

    void onHeaders()
    {
        m_headersSeen = true;
        m_silence.start();
        // Qt drops every header line of an answer whose header it cannot take (a line over
        // 100 KiB, too many lines) and then waits for a body without a known end: say so
        // now rather than time out on a file that has in fact arrived. Every HTTP/1.1
        // server sends at least one header line.
        if (m_reply->rawHeaderList().isEmpty()) {
            fail(UpdateStatus::HttpError,
                 QStringLiteral("The server at %1 answered with a header that cannot be read (a header line "
                                "over 100 KiB, or too many of them); nothing was downloaded.")
                     .arg(m_url.toDisplayString()));
            return;
        }
        // A length that is no whole number of bytes says nothing of what arrives.
        // (After a redirection Qt joins the lengths of both answers with commas: the last is
        // this answer's.)
        const QByteArray announced = m_reply->rawHeader("Content-Length").split(',').constLast().trimmed();
        bool whole = false;
        const qint64 bytes = announced.toLongLong(&whole);
        if (m_reply->hasRawHeader("Content-Length") && (!whole || bytes < 0 || announced.startsWith('+'))) {
            fail(UpdateStatus::HttpError,
                 QStringLiteral("The server at %1 announced a length of \"%2\", which is no number of bytes; "
                                "nothing was downloaded.")
                     .arg(m_url.toDisplayString(), QString::fromLatin1(announced.left(40))));
            return;
        }
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > HistoryDownload::kMaxDownloadBytes)
            fail(UpdateStatus::TooLarge,
                 QStringLiteral("The server offers %1 for %2, more than the %3 a draw history can "
                                "take; nothing was downloaded.")
                     .arg(sizeText(length.toLongLong()), m_url.toDisplayString(), sizeText(HistoryDownload::kMaxDownloadBytes)));
    }

    void onData()
    {
        if (m_failure)
            return;
        m_body += m_reply->readAll();
        if (m_body.size() > HistoryDownload::kMaxDownloadBytes)
            fail(UpdateStatus::TooLarge,
                 QStringLiteral("The download from %1 grew past %2, more than a draw history can "
                                "take; it was stopped.")
                     .arg(m_url.toDisplayString(), sizeText(HistoryDownload::kMaxDownloadBytes)));
    }

    void onProgress(qint64 received, qint64 total)
    {
        m_silence.start();
        if (m_progress)
            m_progress(received, total);
    }

    void onSilence()
    {
        if (m_headersSeen)
            fail(UpdateStatus::CutOff,
                 QStringLiteral("The download from %1 stalled: nothing arrived for %2 s after %3 "
                                "byte(s); it was stopped.")
                     .arg(m_url.toDisplayString(), seconds(m_timeoutMs))
                     .arg(m_body.size() + m_reply->bytesAvailable()));
        else
            fail(UpdateStatus::Unreachable,
                 QStringLiteral("No answer from %1 within %2 s.").arg(m_url.toDisplayString(), seconds(m_timeoutMs)));
    }

    void onTooLong()
    {
        fail(UpdateStatus::CutOff, QStringLiteral("The download from %1 took longer than %2 minutes; it was stopped.")
                                       .arg(m_url.toDisplayString())
                                       .arg(HistoryDownload::kWholeDownloadMs / 60000));
    }

    QNetworkReply *m_reply;
    QUrl m_url;
    int m_timeoutMs;
    HistoryDownload::Progress m_progress;
    QEventLoop m_loop;
    QTimer m_silence;
    QTimer m_whole;
    bool m_headersSeen = false;
    QByteArray m_body;
    QStringList m_sslErrors;
    std::optional<UpdateFailure> m_failure;
};

constexpr int kMaxRedirects = 10;

bool unreachable(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return true;
    default:
        return false;
    }
}

} // namespace

QByteArray Validators::headerText(const QByteArray &value)
{
    if (value.isEmpty() || value.size() > kMaxBytes || value.front() == ' ' || value.back() == ' ')
        return {};
    for (char c : value) {
        if (c < 0x20 || c > 0x7e)
            return {};
    }
    return value;
}

DownloadResult HistoryDownload::get(const QUrl &url, const Validators &remembered, int timeoutMs,
                                    const Progress &progress)
{
    // http_proxy, https_proxy and no_proxy are honoured as other programs honour them.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    QNetworkAccessManager manager;
    manager.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);

    QNetworkRequest request(url);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("quintavio-archive/%1").arg(QCoreApplication::applicationVersion()));
    // The zip as stored: no transfer compression, so the size bound counts what arrives.
    request.setRawHeader("Accept-Encoding", "identity");
    const Validators asked = remembered.headerSafe();
    if (!asked.etag.isEmpty())
        request.setRawHeader("If-None-Match", asked.etag);
    if (!asked.lastModified.isEmpty())
        request.setRawHeader("If-Modified-Since", asked.lastModified);

    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    ReplyWatch watch(reply.get(), url, timeoutMs, progress);
    watch.wait();

    const QString where = url.toDisplayString();
    const QUrl answeredBy = reply->url();
    const QVariant statusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusCode.isValid() ? statusCode.toInt() : 0;
    const QNetworkReply::NetworkError error = reply->error();

    if (error == QNetworkReply::SslHandshakeFailedError) {
        // The certificate is blamed only when it was checked and refused; a handshake that
        // broke before (a plain-HTTP port answering an https address) says so.
        if (watch.sslErrors().isEmpty())
            throw UpdateFailure(UpdateStatus::TlsRefused,
                                QStringLiteral("The server at %1:%2 does not answer the secure protocol (TLS) that "
                                               "an https:// address asks for: is it a plain http:// port? (%3) "
                                               "Nothing was downloaded.")
                                    .arg(answeredBy.host())
                                    .arg(answeredBy.port(443))
                                    .arg(reply->errorString()));
        throw UpdateFailure(UpdateStatus::TlsRefused,
                            QStringLiteral("The secure connection to %1 was refused: its certificate does not "
                                           "verify (%2). Nothing was downloaded.")
                                .arg(answeredBy.host(), watch.sslErrors().join(QStringLiteral("; "))));
    }
    // A redirection that is not followed carries the status of the answer that asked for
    // it, and the address it pointed to, which was never requested: told as what it is.
    if (error == QNetworkReply::InsecureRedirectError)
        throw UpdateFailure(UpdateStatus::HttpError,
                            QStringLiteral("The download from %1 was redirected to %2, a plain http:// address; a "
                                           "download asked over https never goes on unencrypted, so the redirection "
                                           "was not followed. Nothing was downloaded.")
                                .arg(where, answeredBy.toDisplayString()));
    if (error == QNetworkReply::TooManyRedirectsError)
        throw UpdateFailure(UpdateStatus::HttpError,
                            QStringLiteral("The download from %1 was redirected more than %2 times (last to %3); "
                                           "nothing was downloaded.")
                                .arg(where)
                                .arg(kMaxRedirects)
                                .arg(answeredBy.toDisplayString()));
    if (status == 304 && !asked.isEmpty())
        return DownloadResult{true, {}, asked};
    if (status >= 300) {
        const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        throw UpdateFailure(UpdateStatus::HttpError,
                            QStringLiteral("The server answered %1 %2 for %3.")
                                .arg(status)
                                .arg(reason, answeredBy.toDisplayString())
                                .simplified());
    }
    if (error == QNetworkReply::RemoteHostClosedError && watch.headersSeen())
        throw UpdateFailure(UpdateStatus::CutOff,
                            QStringLiteral("The download from %1 was cut off: the server closed the "
                                           "connection after %2 byte(s).")
                                .arg(where)
                                .arg(watch.body().size()));
    if (error != QNetworkReply::NoError) {
        if (unreachable(error) || error == QNetworkReply::RemoteHostClosedError)
            throw UpdateFailure(UpdateStatus::Unreachable,
                                QStringLiteral("Cannot reach %1: %2.").arg(where, reply->errorString()));
        if (watch.headersSeen())
            throw UpdateFailure(UpdateStatus::CutOff,
                                QStringLiteral("The download from %1 broke off after %2 byte(s): %3.")
                                    .arg(where)
                                    .arg(watch.body().size())
                                    .arg(reply->errorString()));
        throw UpdateFailure(UpdateStatus::Failed,
                            QStringLiteral("Cannot download %1: %2.").arg(where, reply->errorString()));
    }
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() != watch.body().size())
        throw UpdateFailure(UpdateStatus::CutOff,
                            QStringLiteral("The download from %1 was cut off: %2 of %3 byte(s) arrived.")
                                .arg(where)
                                .arg(watch.body().size())
                                .arg(length.toLongLong()));

    DownloadResult result;
    result.body = watch.body();
    // Kept only as valid header text: they are sent back with the next request.
    result.validators = Validators{reply->rawHeader("ETag"), reply->rawHeader("Last-Modified")}.headerSafe();
    return result;
}

} // namespace quintavio
