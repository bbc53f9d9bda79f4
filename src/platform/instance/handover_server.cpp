#include "platform/instance/handover_server.h"

#include "platform/instance/handover_protocol.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcHandover, "ondarix.handover")
} // namespace

// One sender's connection with the bytes it has sent that are not yet handled.
struct THandoverServer::TConnection : QObject {
    explicit TConnection(QLocalSocket* s) : QObject(s), socket(s) {}
    QLocalSocket* socket;
    QByteArray pending;
    bool busy = false;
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
    QLocalServer::removeServer(path);
    if (fServer->listen(path)) return true;
    qCWarning(lcHandover) << "cannot listen on" << path << fServer->errorString();
    return false;
}

void THandoverServer::Accept()
{
    while (QLocalSocket* socket = fServer->nextPendingConnection()) {
        auto* connection = new TConnection(socket);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, connection, [this, connection] { Serve(connection); });
        Serve(connection);
    }
}

void THandoverServer::Serve(TConnection* connection)
{
    // A slot may open a modal dialog whose event loop delivers more data: the outer call
    // finishes the queue, so frames are still handled one after another.
    connection->pending += connection->socket->readAll();
    if (connection->busy) return;
    connection->busy = true;
    QPointer<TConnection> alive(connection);
    for (;;) {
        bool broken = false;
        const auto frame = handover::TakeFrame(connection->pending, broken);
        if (broken) {
            qCWarning(lcHandover) << "dropping a connection that sent a malformed frame";
            connection->socket->abort();
            break;
        }
        if (!frame) break;
        if (frame->kind == handover::kActivate) {
            emit activateRequested();
        } else if (!frame->text.isEmpty()) {
            emit nameReceived(frame->text);
        }
        if (!alive) return;
        connection->socket->write(&handover::kAck, 1);
        connection->socket->flush();
        connection->pending += connection->socket->readAll();
    }
    if (alive) connection->busy = false;
}
