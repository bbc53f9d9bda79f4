#pragma once

#include <QByteArray>
#include <QObject>

class QLocalServer;
class QLocalSocket;

// The running instance's end of the hand-over. Lives on the UI thread. Each received name is
// delivered through `nameReceived` (connect directly: the sender is acknowledged only after the
// slots have returned); `activateRequested` asks for the main window to be restored and raised.
// A slot may run a modal dialog; senders that close, stall or send garbage meanwhile cost
// nothing but their own connection.
class THandoverServer : public QObject {
    Q_OBJECT
public:
    explicit THandoverServer(QObject* parent = nullptr);
    ~THandoverServer() override;

    // Listens on the instance socket, replacing a socket file a crashed instance left behind.
    // A path held by anything else is left alone and the next free path is used (reported once).
    bool Listen();
    // Takes no more senders: the program is ending, so the next start becomes the running one.
    void Close();

signals:
    void activateRequested();
    void nameReceived(const QString& name);
    void enqueueReceived(const QString& name);

private:
    struct TConnection;
    void Accept();
    void Serve(TConnection* connection);
    void Disconnected(TConnection* connection);

    QLocalServer* fServer;
};
