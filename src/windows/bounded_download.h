#pragma once

#include <QObject>
#include <QNetworkReply>
#include <QPointer>
#include <QUrl>

class QIODevice;
class QNetworkAccessManager;


// One HTTP(S) GET whose body goes to a device, never more than a limit: an answer that
// announces more, or sends more, is cut off at once. An answer shorter than its announced
// length is truncated, not done. UI thread; `finished` comes once per Start, never after Abort.
class TBoundedDownload : public QObject {
    Q_OBJECT
public:
    enum class TResult { Done, Failed, TooLarge, Truncated, NotWritten };

    TBoundedDownload(QNetworkAccessManager& network, QObject* parent = nullptr);
    ~TBoundedDownload() override;

    void Start(const QUrl& url, QIODevice* sink, qint64 limit);
    void Abort();
    bool Running() const { return fReply != nullptr; }
    qint64 Received() const { return fReceived; }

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
};
