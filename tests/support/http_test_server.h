#pragma once

#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// A small HTTP server on 127.0.0.1 that runs on the test's event loop: each path answers with
// its body, or 404. An answer may announce another length than it sends (a truncated or an
// oversized download). Every connection closes after its answer.
class THttpTestServer : public QObject {
public:
    struct TAnswer {
        QByteArray body;
        qint64 announced = -1; // Content-Length sent; -1 for the body's own length
    };

    THttpTestServer()
    {
        fServer.listen(QHostAddress::LocalHost);
        QObject::connect(&fServer, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = fServer.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Answer(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    void Serve(const QString& path, const TAnswer& answer) { fAnswers[path] = answer; }
    QUrl Url(const QString& path) const { return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(fServer.serverPort()).arg(path)); }
    QStringList requested;

private:
    void Answer(QTcpSocket* socket)
    {
        QByteArray& request = fRequests[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n")) return;
        const QString path = QString::fromLatin1(request.split(' ').value(1));
        fRequests.remove(socket);
        requested << path;
        if (!fAnswers.contains(path)) {
            socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        } else {
            const TAnswer& a = fAnswers[path];
            const qint64 length = a.announced >= 0 ? a.announced : a.body.size();
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\nContent-Length: " +
                          QByteArray::number(length) + "\r\n\r\n");
            socket->write(a.body);
        }
        socket->disconnectFromHost();
    }

    QTcpServer fServer;
    QHash<QString, TAnswer> fAnswers;
    QHash<QTcpSocket*, QByteArray> fRequests;
};
