#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>

class QLocalServer;
class QLocalSocket;

// The running instance's end of the hand-over. Lives on the UI thread. Each received name is
// delivered through `nameReceived` (connect directly: the sender is acknowledged only after the
// slots have returned); `activateRequested` asks for the main window to be restored and raised.
class THandoverServer : public QObject {
    Q_OBJECT
public:
    explicit THandoverServer(QObject* parent = nullptr);
    ~THandoverServer() override;

    // Listens on the instance socket, replacing a socket file a crashed instance left behind.
    bool Listen();

signals:
    void activateRequested();
    void nameReceived(const QString& name);

private:
    struct TConnection;
    void Accept();
    void Serve(TConnection* connection);

    QLocalServer* fServer;
};
