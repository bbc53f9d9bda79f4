/*
 * Decides at start-up whether this process is the running instance or a later start, and for a
 * later start passes its names to the running one. Claim takes the lock file, tries to connect to
 * the instance socket, and either keeps that connection or starts the server and releases the
 * lock. For a later start, HandOver must follow Claim: it sends each frame through Send, which
 * blocks until the acknowledgement byte comes back, then closes the socket and releases the lock.
 */
#include "platform/instance/single_instance.h"

#include "platform/instance/handover_protocol.h"
#include "platform/instance/handover_server.h"
#include "platform/store/local_name.h"

#include <QDir>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QThread>

namespace {
Q_LOGGING_CATEGORY(lcInstance, "ondarix.instance")

constexpr int kLockWaitMs = 30000;
constexpr int kConnectWaitMs = 2000;
// A name is handled on the running instance's UI thread, which may be busy opening a medium.
constexpr int kAckWaitMs = 60000;
constexpr unsigned long kSpacingMs = 500;
} // namespace

TSingleInstance::TSingleInstance() : fLock(handover::LockPath())
{
    // Only a dead owner makes the lock stale: a long hand-over must keep it.
    fLock.setStaleLockTime(0);
}

TSingleInstance::~TSingleInstance() = default;

TSingleInstance::TRole TSingleInstance::Claim()
{
    // After 30 s without the lock, start-up goes on: only the ordering between near-simultaneous
    // starts is lost.
    if (!fLock.tryLock(kLockWaitMs)) qCWarning(lcInstance) << "instance lock not taken; going on without it";
    fSocket = std::make_unique<QLocalSocket>();
    fSocket->connectToServer(handover::SocketPath());
    // A connection means another instance is listening; the lock stays held so later starts wait
    // until this hand-over ends.
    if (fSocket->waitForConnected(kConnectWaitMs)) return TRole::Second; // lock kept until HandOver ends
    fSocket.reset();
    fServer = std::make_unique<THandoverServer>();
    fServer->Listen();
    // The lock is released only after Listen, so a start that was waiting on it finds the socket
    // listening.
    fLock.unlock();
    return TRole::First;
}

QString TSingleInstance::NameToHandOver(const QString& argument)
{
    // Example: "song.mp3" run from /home/u/music becomes /home/u/music/song.mp3 when that file or
    // folder exists; an argument that names nothing there is returned unchanged.
    if (argument.isEmpty() || argument.contains(QStringLiteral("://")) || QDir::isAbsolutePath(argument)) return argument;
    // Only a name that exists here is resolved; a bare word stays bare and is skipped.
    const QString absolute = QDir::current().absoluteFilePath(argument);
    return IsLocalFile(absolute) || IsLocalFolder(absolute) ? QDir::cleanPath(absolute) : argument;
}

bool TSingleInstance::FolderPartExists(const QString& name)
{
    const qsizetype slash = name.lastIndexOf(u'/');
    // left(slash + 1) keeps the slash, so "/a/b.mp3" checks "/a/"; a name without a slash is
    // false.
    return slash >= 0 && IsLocalFolder(name.left(slash + 1));
}

bool TSingleInstance::WillHandOver(const QString& name) { return name.contains(QStringLiteral("://")) || FolderPartExists(name); }

bool TSingleInstance::Send(char kind, const QString& text)
{
    fSocket->write(handover::EncodeFrame(kind, text));
    if (!fSocket->waitForBytesWritten(kAckWaitMs)) return false;
    // Each wait may last up to 60 s; the loop ends once at least one byte has arrived or a wait
    // fails.
    while (fSocket->bytesAvailable() < 1)
        if (!fSocket->waitForReadyRead(kAckWaitMs)) return false;
    char ack = 0;
    // A short read or any byte other than kAck counts as a failure.
    return fSocket->read(&ack, 1) == 1 && ack == handover::kAck;
}

int TSingleInstance::HandOver(const QStringList& arguments, bool enqueue)
{
    int handed = 0;
    // The window is asked to come forward first; without an acknowledgement no name is sent. An
    // empty argument list, or one that starts with an empty string, sends no names.
    if (fSocket && Send(handover::kActivate, {}) && !arguments.value(0).isEmpty()) {
        for (const QString& argument : arguments) {
            const QString name = NameToHandOver(argument);
            if (!WillHandOver(name)) continue;
            // The pause also comes before the first name.
            QThread::msleep(kSpacingMs);
            if (!Send(enqueue ? handover::kEnqueue : handover::kName, name)) {
                qCWarning(lcInstance) << "the running instance did not take" << name;
                // The first refused name ends the hand-over, so later names are not sent.
                break;
            }
            ++handed;
        }
    }
    // The socket is closed and the lock released on every path.
    fSocket.reset();
    fLock.unlock();
    return handed;
}
