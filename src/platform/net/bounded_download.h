#pragma once

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QIODevice;
class QNetworkAccessManager;

// A GET as a browser sends it: the user agent "Mozilla/5.0", "Cache-Control: no-cache" and
// "Connection: Keep-Alive". Callers add what their servers expect.
QNetworkRequest BrowserLikeRequest(const QUrl& url);

// One HTTP(S) GET whose body goes to a device, never more than a limit: an answer that
// announces more, or sends more, is cut off at once. An answer shorter than its announced
// length is truncated, not done. A request without a transfer time-out of its own gets 30 s.
// UI thread; `finished` comes once per Start, never after Abort.
class TBoundedDownload : public QObject {
    Q_OBJECT
public:
    enum class TResult { Done, Failed, TooLarge, Truncated, NotWritten };

    TBoundedDownload(QNetworkAccessManager& network, QObject* parent = nullptr);
    ~TBoundedDownload() override;

    void Start(QNetworkRequest request, QIODevice* sink, qint64 limit);
    void Abort();
    bool Running() const { return fReply != nullptr; }
    qint64 Received() const { return fReceived; }
    // Why the last download failed, as the network layer says it.
    const QString& ErrorString() const { return fError; }

signals:
    // The server's answer began.
    void connected();
    // `announced` is the answer's length, -1 when it gave none.
    void progress(qint64 received, qint64 announced);
    void finished(TBoundedDownload::TResult result);

private:
    void Take();
    void Finish(TResult result);

    QNetworkAccessManager& fNetwork;
    QPointer<QNetworkReply> fReply;
    QIODevice* fSink = nullptr;
    qint64 fLimit = 0;
    qint64 fReceived = 0;
    QString fError;
};
