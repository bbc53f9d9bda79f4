/*
 * Fetches a playlist over the network while looking synchronous to the caller. It starts a
 * TBoundedDownload into an in-memory buffer and runs a local event loop until the download
 * finishes or a single-shot deadline aborts it. The outcome then becomes ok, tooLarge or an error
 * text, and the body is kept only on success.
 */
#include "lists/playlist_download.h"

#include "platform/net/bounded_download.h"

#include <QBuffer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QTimer>
#include <QUrl>

TPlaylistDownload DownloadPlaylist(const QString& address, qint64 maxBytes, int timeOutMs,
                                   const std::function<void(qint64 received, qint64 total)>& progress)
{
    TPlaylistDownload result;
    const QUrl url(address);
    // A text without a scheme, such as "radio.m3u", is refused here.
    if (!url.isValid() || url.scheme().isEmpty()) {
        result.error = QStringLiteral("not a valid address");
        return result;
    }
    QNetworkRequest request = BrowserLikeRequest(url);
    request.setRawHeader("Proxy-Connection", "Keep-Alive");
    request.setMaximumRedirectsAllowed(5);
    QNetworkAccessManager network;
    TBoundedDownload download(network);
    // The buffer writes into result.body itself, so the bytes land in the returned struct.
    QBuffer body(&result.body);
    body.open(QIODevice::WriteOnly);
    QEventLoop loop;
    // The whole download has its time, however slowly the bytes trickle in.
    QTimer deadline;
    deadline.setSingleShot(true);
    bool timedOut = false;
    // When the deadline fires, timedOut is checked first below, so a time-out is reported even if
    // an outcome was also recorded.
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        download.Abort();
        loop.quit();
    });
    if (progress) QObject::connect(&download, &TBoundedDownload::progress, &loop, progress);
    auto outcome = TBoundedDownload::TResult::Failed;
    // outcome starts as Failed, so a loop that no finished signal ended never reads as Done.
    QObject::connect(&download, &TBoundedDownload::finished, &loop, [&](TBoundedDownload::TResult finished) {
        outcome = finished;
        loop.quit();
    });
    // The timer starts before the request, so connecting and redirects count against the same
    // limit.
    deadline.start(timeOutMs);
    download.Start(request, &body, maxBytes);
    loop.exec();
    body.close();
    if (timedOut) {
        result.error = QStringLiteral("no complete answer within %1 ms").arg(timeOutMs);
    } else if (outcome == TBoundedDownload::TResult::TooLarge) {
        result.tooLarge = true;
        result.error = QStringLiteral("the playlist is larger than %1 bytes").arg(maxBytes);
    } else if (outcome == TBoundedDownload::TResult::Truncated) {
        result.error = QStringLiteral("the answer ended before its announced length");
    } else if (outcome != TBoundedDownload::TResult::Done) {
        result.error = download.ErrorString();
    } else {
        result.ok = true;
    }
    // A failed or partial download hands back no bytes.
    if (!result.ok) result.body.clear();
    return result;
}
