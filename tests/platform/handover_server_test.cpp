// The running instance's end of the hand-over against raw socket clients that do not behave as
// a second start of the program does.
#include "platform/instance/handover_protocol.h"
#include "platform/instance/handover_server.h"
#include "platform/instance/single_instance.h"
#include "support/temp_env.h"
#include "support/wait_until.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLocalSocket>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Each test gets its own runtime folder and a server already listening in it; names the server
// emits are collected in fNames, and fDuringName, when set, runs inside that same slot call.
class HandoverServer : public testing::Test {
protected:
    // fRuntimeDir is declared before fRuntime, so its path exists when the variable is set here,
    // and fServer is declared after both, so it is built and listens under that folder;
    // destruction runs in reverse, closing the server before the variable and the folder go.
    HandoverServer() : fRuntime("XDG_RUNTIME_DIR", fRuntimeDir.path().toLocal8Bit()) {}

    void SetUp() override
    {
        // A fatal failure here ends SetUp, and gtest then skips the test body.
        ASSERT_TRUE(fServer.Listen());
        QObject::connect(&fServer, &THandoverServer::nameReceived, [this](const QString& name) {
            // The name is counted before the callback runs, so the callback already sees it in
            // fNames.
            fNames << name;
            if (fDuringName) fDuringName();
        });
    }

    // A second start as the program makes it: one name, waiting for its acknowledgement while
    // the server runs in this same thread.
    bool SendWellBehaved(const QString& name)
    {
        QLocalSocket socket;
        socket.connectToServer(handover::SocketPath());
        // Returns false rather than asserting, so callers report it through EXPECT_TRUE and the
        // loop of cases keeps going.
        if (!WaitUntil([&] { return socket.state() == QLocalSocket::ConnectedState; }, 3000, 5)) return false;
        socket.write(handover::EncodeFrame(handover::kName, name));
        // True only when a byte arrives and that first byte is kAck; any other first byte counts
        // as not acknowledged.
        return WaitUntil([&] { return socket.bytesAvailable() > 0; }, 3000, 5) && socket.read(1) == QByteArray(1, handover::kAck);
    }

    QTemporaryDir fRuntimeDir;
    TScopedEnv fRuntime;
    THandoverServer fServer;
    QStringList fNames;
    // Runs inside the receiver's slot, as a modal dialog opened for the name would.
    std::function<void()> fDuringName;
};

// Builds a frame header by hand: the kind byte, then the length as four bytes, most significant
// first, so Header(kName, 12) is kName followed by 00 00 00 0C; this lets a test claim a length
// with no matching body.
QByteArray Header(char kind, quint32 length)
{
    QByteArray header(1, kind);
    for (int shift = 24; shift >= 0; shift -= 8) header += char((length >> shift) & 0xff);
    return header;
}

} // namespace

// Each case connects a raw socket, sends its bytes, waits, and then closes or stays; the names
// delivered must match the case, and a well-behaved start must still be served and acknowledged.
TEST_F(HandoverServer, SendersThatMisbehaveLeaveItServingTheNextStart)
{
    const QByteArray fullName = handover::EncodeFrame(handover::kName, QStringLiteral("/m/whole.mp3"));
    // bytes is what the raw client sends, closeAfter whether it disconnects before the check, and
    // delivered the names expected; half a header is 3 of the 5 header bytes, the half frames drop
    // the last 4 bytes, and the 2 GB case claims 0x80000000 bytes but sends 64.
    const struct {
        const char* what;
        QByteArray bytes;
        bool closeAfter;
        QStringList delivered;
    } cases[] = {
        {"closes at once", {}, true, {}},
        {"half a header", Header(handover::kName, 12).left(3), true, {}},
        {"half a frame", fullName.left(fullName.size() - 4), true, {}},
        {"half a frame, staying connected", fullName.left(fullName.size() - 4), false, {}},
        {"garbage", QByteArray("GET / HTTP/1.0\r\n\r\n"), false, {}},
        {"a 2 GB length", Header(handover::kName, 0x80000000u) + QByteArray(64, 'x'), false, {}},
        {"a name, then closing before the acknowledgement", fullName, true, {QStringLiteral("/m/whole.mp3")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fNames.clear();
        // Held in a unique_ptr so reset() can close it mid-iteration; when closeAfter is false it
        // stays connected, stuck mid-frame or after garbage, until the iteration ends, so the
        // well-behaved start runs beside it.
        auto raw = std::make_unique<QLocalSocket>();
        raw->connectToServer(handover::SocketPath());
        ASSERT_TRUE(WaitUntil([&] { return raw->state() == QLocalSocket::ConnectedState; }, 3000, 5));
        raw->write(c.bytes);
        raw->flush();
        // The first 50 ms let the server read the bytes before any close; the second give it time
        // to react to the close.
        QTest::qWait(50);
        if (c.closeAfter) raw.reset();
        QTest::qWait(50);
        EXPECT_EQ(fNames, c.delivered);
        fNames.clear();
        EXPECT_TRUE(SendWellBehaved(QStringLiteral("/m/next.mp3")));
        EXPECT_EQ(fNames, QStringList{QStringLiteral("/m/next.mp3")});
    }
}

TEST_F(HandoverServer, ASenderThatVanishesWhileTheNameIsHandledIsNotUsedAfterwards)
{
    // The receiver opens a modal dialog for the name; while it is open the sender goes away.
    QPointer<QLocalSocket> sender = new QLocalSocket;
    // The server's end of that connection is still emitting the signal that brought the name.
    bool keptUnderItsSignal = false;
    // Runs inside the server's nameReceived emission: it grabs the server's socket for this
    // connection, then spins a nested loop as a modal dialog would, deleting the client 30 ms in
    // and quitting at 200 ms.
    fDuringName = [&] {
        const auto ends = fServer.findChildren<QLocalSocket*>();
        // A fatal assertion here returns only from this lambda; exactly one socket child is
        // expected at this point.
        ASSERT_EQ(ends.size(), 1);
        QPointer<QLocalSocket> serverEnd = ends.first();
        QEventLoop dialog;
        QTimer::singleShot(30, [&] { delete sender.data(); });
        QTimer::singleShot(200, &dialog, &QEventLoop::quit);
        dialog.exec();
        // True if the server's socket object outlived its peer while its own signal was still
        // being handled.
        keptUnderItsSignal = !serverEnd.isNull();
    };
    sender->connectToServer(handover::SocketPath());
    ASSERT_TRUE(WaitUntil([&] { return sender && sender->state() == QLocalSocket::ConnectedState; }, 3000, 5));
    sender->write(handover::EncodeFrame(handover::kName, QStringLiteral("/m/unplayable.mp3")));
    ASSERT_TRUE(WaitUntil([&] { return fNames.size() == 1; }, 3000, 5));
    // sender is a QPointer, so it reads null once the timer's delete has run.
    ASSERT_TRUE(WaitUntil([&] { return sender.isNull(); }, 3000, 5));
    // Cleared so that later names, such as the next start below, go straight through.
    fDuringName = nullptr;
    EXPECT_TRUE(keptUnderItsSignal);
    // Once the slot has returned, the server must drop the dead connection's socket.
    EXPECT_TRUE(WaitUntil([&] { return fServer.findChildren<QLocalSocket*>().isEmpty(); }, 3000, 5)) << "released afterwards";
    QTest::qWait(100);
    fNames.clear();
    EXPECT_TRUE(SendWellBehaved(QStringLiteral("/m/next.mp3")));
    EXPECT_EQ(fNames, QStringList{QStringLiteral("/m/next.mp3")});
}

TEST(HandoverSocketPath, APathTakenByAFileOrFolderIsLeftAloneAndAnotherPathServes)
{
    // Runs once with a plain file and once with a folder sitting where the server would put its
    // socket.
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "folder" : "file");
        QTemporaryDir runtimeDir;
        TScopedEnv runtime("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
        const QString taken = runtimeDir.filePath(QStringLiteral("ondarix/instance"));
        // In the folder case the path itself becomes a folder; in the file case only its parent is
        // made, and the file is written below.
        ASSERT_TRUE(QDir().mkpath(folder ? taken : runtimeDir.filePath(QStringLiteral("ondarix"))));
        if (!folder) {
            QFile file(taken);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("someone else's");
        }
        THandoverServer server;
        ASSERT_TRUE(server.Listen());
        // Once Listen succeeds, SocketPath is expected to report a path other than the one taken.
        EXPECT_NE(handover::SocketPath(), taken);
        EXPECT_EQ(QFileInfo(taken).isDir(), folder) << "what holds the path is not removed";
        if (!folder) {
            // 14 is the length of "someone else's", so the file was neither truncated nor
            // replaced.
            EXPECT_EQ(QFileInfo(taken).size(), 14);
        }

        // A second start finds the running instance on the other path.
        TSingleInstance second;
        // A fresh TSingleInstance must find the listening server and take the second role.
        EXPECT_EQ(second.Claim(), TSingleInstance::TRole::Second);
    }
}
