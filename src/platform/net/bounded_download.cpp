/*
 * Runs one size-limited GET at a time and streams its body into a device the caller supplies.
 * Start connects the reply's signals to lambdas; Take moves each arriving chunk into the sink and
 * counts it against the limit; Finish ends the download through Abort and then reports the result.
 * Start and the destructor call Abort as well, so a new Start drops the previous reply without a
 * `finished` for it.
 */
#include "platform/net/bounded_download.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {
constexpr int kTransferTimeoutMs = 30000;
}

QNetworkRequest BrowserLikeRequest(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Mozilla/5.0"));
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Connection", "Keep-Alive");
    return request;
}

TBoundedDownload::TBoundedDownload(QNetworkAccessManager& network, QObject* parent) : QObject(parent), fNetwork(network) {}

TBoundedDownload::~TBoundedDownload() { Abort(); }

void TBoundedDownload::Start(QNetworkRequest request, QIODevice* sink, qint64 limit)
{
    Abort();
    fSink = sink;
    fLimit = limit;
    fReceived = 0;
    fError.clear();
    // Zero means the request has no time-out of its own; one set by the caller is kept.
    if (request.transferTimeout() == 0) request.setTransferTimeout(kTransferTimeoutMs);
    fReply = fNetwork.get(request);
    connect(fReply, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant length = fReply->header(QNetworkRequest::ContentLengthHeader);
        // Checked as soon as the headers arrive, so an answer that announces too much ends before
        // any of its body is written.
        if (length.isValid() && length.toLongLong() > fLimit) return Finish(TResult::TooLarge);
        emit connected();
    });
    connect(fReply, &QNetworkReply::readyRead, this, &TBoundedDownload::Take);
    connect(fReply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) { emit progress(received, total); });
    connect(fReply, &QNetworkReply::finished, this, [this] {
        if (!fReply) return;
        Take();
        // Take may have ended the download (too large, or the sink refused), which clears fReply;
        // without this check the result would be reported twice.
        if (!fReply) return;
        if (fReply->error() != QNetworkReply::NoError) {
            fError = fReply->errorString();
            return Finish(TResult::Failed);
        }
        const QVariant length = fReply->header(QNetworkRequest::ContentLengthHeader);
        // Example: a Content-Length of 1000 with 800 bytes received gives Truncated; without that
        // header any amount gives Done.
        Finish(length.isValid() && length.toLongLong() != fReceived ? TResult::Truncated : TResult::Done);
    });
}

void TBoundedDownload::Take()
{
    if (!fReply) return;
    const QByteArray data = fReply->readAll();
    if (data.isEmpty()) return;
    // Checked before writing, so the sink never holds more than the limit: with a limit of 100 and
    // 90 received, a 20-byte chunk ends in TooLarge and none of it is written.
    if (fReceived + data.size() > fLimit) return Finish(TResult::TooLarge);
    if (fSink->write(data) != data.size()) return Finish(TResult::NotWritten);
    fReceived += data.size();
}

void TBoundedDownload::Finish(TResult result)
{
    Abort();
    emit finished(result);
}

void TBoundedDownload::Abort()
{
    if (!fReply) return;
    QNetworkReply* reply = fReply;
    // Cleared first so that Running() turns false and the lambdas and Take return early if
    // anything runs while the reply is being torn down.
    fReply = nullptr;
    // With every connection to this object cut, the finished signal that abort() raises no longer
    // reaches the lambdas, so nothing is reported for an aborted reply.
    reply->disconnect(this);
    reply->abort();
    // deleteLater rather than delete, since this may run inside one of the reply's own signals.
    reply->deleteLater();
}
