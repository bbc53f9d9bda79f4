#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Downloads a playlist from the internet for the radio catalog: an HTTP GET with the user agent
// "Mozilla/5.0", "Connection: Keep-Alive", "Proxy-Connection: Keep-Alive" and
// "Cache-Control: no-cache". A playlist is small: a body over `maxBytes`, or a download that
// takes longer than `timeOutMs` in all, is refused. The event loop runs while it waits, so the
// window stays responsive; `progress` hears the bytes received so far and the expected total
// (-1 when unknown).
struct TPlaylistDownload {
    bool ok = false;
    QByteArray body;
    // Why it failed, for the log and the message.
    QString error;
    bool tooLarge = false;
};

inline constexpr qint64 kPlaylistDownloadMaxBytes = 4 * 1024 * 1024;
inline constexpr int kPlaylistDownloadTimeOutMs = 10000;

TPlaylistDownload DownloadPlaylist(const QString& address, qint64 maxBytes = kPlaylistDownloadMaxBytes,
                                   int timeOutMs = kPlaylistDownloadTimeOutMs,
                                   const std::function<void(qint64 received, qint64 total)>& progress = {});
