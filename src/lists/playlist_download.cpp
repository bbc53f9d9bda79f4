#include "lists/playlist_download.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

TPlaylistDownload DownloadPlaylist(const QString& address, qint64 maxBytes, int timeOutMs,
                                   const std::function<void(qint64 received, qint64 total)>& progress)
{
    TPlaylistDownload result;
    const QUrl url(address);
    if (!url.isValid() || url.scheme().isEmpty()) {
        result.error = QStringLiteral("not a valid address");
        return result;
    }
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Mozilla/5.0"));
    request.setRawHeader("Connection", "Keep-Alive");
    request.setRawHeader("Proxy-Connection", "Keep-Alive");
    request.setRawHeader("Cache-Control", "no-cache");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    QNetworkReply* reply = network.get(request);
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        result.body += reply->readAll();
        if (result.body.size() > maxBytes) {
            result.tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64 total) {
        if (total > maxBytes && !result.tooLarge) {
            result.tooLarge = true;
            reply->abort();
        }
        if (progress) progress(received, total);
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(timeOutMs);
    if (!reply->isFinished()) loop.exec();
    if (!result.tooLarge) result.body += reply->readAll();
    if (result.tooLarge) {
        result.error = QStringLiteral("the playlist is larger than %1 bytes").arg(maxBytes);
        result.body.clear();
    } else if (timedOut) {
        result.error = QStringLiteral("no complete answer within %1 ms").arg(timeOutMs);
        result.body.clear();
    } else if (reply->error() != QNetworkReply::NoError) {
        result.error = reply->errorString();
        result.body.clear();
    } else {
        result.ok = true;
    }
    return result;
}
