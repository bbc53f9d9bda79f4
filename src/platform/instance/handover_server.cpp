#include "platform/instance/handover_server.h"

#include "platform/instance/handover_protocol.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcHandover, "ondarix.handover")
} // namespace

// One sender's connection with the bytes it has sent that are not yet handled. It lives as long
// as its socket, which is only ever released with deleteLater once no frame of it is being
// handled: a slot's modal dialog runs a nested event loop that may see the sender go away while
// the socket's own readyRead is still on the stack below it.
struct THandoverServer::TConnection : QObject {
    explicit TConnection(QLocalSocket* s) : QObject(s), socket(s) {}
    QLocalSocket* socket;
    QByteArray pending;
    bool busy = false;
    bool gone = false;
};

THandoverServer::THandoverServer(QObject* parent) : QObject(parent), fServer(new QLocalServer(this))
{
    fServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(fServer, &QLocalServer::newConnection, this, &THandoverServer::Accept);
}

THandoverServer::~THandoverServer() = default;

bool THandoverServer::Listen()
{
    const QString path = handover::SocketPath();
    if (path != handover::PreferredSocketPath())
        qCWarning(lcHandover) << handover::PreferredSocketPath() << "is held by something that is not our socket; listening on" << path;
    // Only a socket file can be here: one a crashed instance left behind.
    QLocalServer::removeServer(path);
    if (fServer->listen(path)) return true;
    qCWarning(lcHandover) << "cannot listen on" << path << fServer->errorString();
    return false;
}

void THandoverServer::Close() { fServer->close(); }

void THandoverServer::Accept()
{
    while (QLocalSocket* socket = fServer->nextPendingConnection()) {
        auto* connection = new TConnection(socket);
        connect(socket, &QLocalSocket::disconnected, connection, [this, connection] { Disconnected(connection); });
        connect(socket, &QLocalSocket::readyRead, connection, [this, connection] { Serve(connection); });
        Serve(connection);
    }
}

void THandoverServer::Disconnected(TConnection* connection)
{
    connection->gone = true;
    // While a frame is handled the outer Serve releases it on its way out.
    if (!connection->busy) connection->socket->deleteLater();
}

void THandoverServer::Serve(TConnection* connection)
{
    // A slot may open a modal dialog whose event loop delivers more data: the outer call
    // finishes the queue, so frames are still handled one after another.
    if (!connection->gone) connection->pending += connection->socket->readAll();
    if (connection->busy) return;
    connection->busy = true;
    while (!connection->gone) {
        bool broken = false;
        const auto frame = handover::TakeFrame(connection->pending, broken);
        if (broken) {
            qCWarning(lcHandover) << "dropping a connection that sent a malformed frame";
            connection->pending.clear();
            connection->socket->abort();
            connection->gone = true;
            break;
        }
        if (!frame) break;
        if (frame->kind == handover::kActivate) {
            emit activateRequested();
        } else if (frame->kind == handover::kEnqueue && !frame->text.isEmpty()) {
            emit enqueueReceived(frame->text);
        } else if (!frame->text.isEmpty()) {
            emit nameReceived(frame->text);
        }
        if (connection->gone) break;
        connection->socket->write(&handover::kAck, 1);
        connection->socket->flush();
        connection->pending += connection->socket->readAll();
    }
    connection->busy = false;
    if (connection->gone) connection->socket->deleteLater();
}
