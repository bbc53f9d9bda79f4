// Later starts of the real program hand their names to a running instance. The running instance
// is this test process (the same receiver the program uses); the later starts are real processes.
#include "app/batch_opener.h"
#include "platform/instance/batch_clock.h"
#include "platform/instance/handover_protocol.h"
#include "platform/instance/handover_server.h"
#include "recording_batch_target.h"
#include "support/temp_env.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

class HandoverProcess : public testing::Test {
protected:
    HandoverProcess() : fRuntime("XDG_RUNTIME_DIR", fRuntimeDir.path().toLocal8Bit()) {}

    void SetUp() override
    {
        fServer = std::make_unique<THandoverServer>();
        ASSERT_TRUE(fServer->Listen());
        QObject::connect(fServer.get(), &THandoverServer::activateRequested, [this] { ++fActivations; });
        QObject::connect(fServer.get(), &THandoverServer::nameReceived, [this](const QString& n) { fOpener.NameHandedOver(n); });
        for (const char* name : {"1.mp3", "2.mp3", "3.mp3", "4.mp3"}) QFile(Media(name)).open(QIODevice::WriteOnly);
    }

    QString Media(const char* name) const { return fMediaDir.filePath(QString::fromLatin1(name)); }

    std::unique_ptr<QProcess> Start(const QStringList& arguments)
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QStringLiteral(ONDARIX_EXE), arguments);
        EXPECT_TRUE(process->waitForStarted());
        return process;
    }

    // Runs the event loop until every process has ended; each must end as a second start does.
    void WaitForAll(std::initializer_list<QProcess*> processes)
    {
        QElapsedTimer timer;
        timer.start();
        for (QProcess* p : processes) {
            while (p->state() != QProcess::NotRunning && timer.elapsed() < 20000) QTest::qWait(20);
            ASSERT_EQ(p->state(), QProcess::NotRunning) << "a second start did not end";
            EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(p->exitCode(), 0);
        }
    }

    QTemporaryDir fRuntimeDir;
    TScopedEnv fRuntime;
    TTempDataHome fHome;
    QTemporaryDir fMediaDir;
    std::unique_ptr<THandoverServer> fServer;
    TRecordingBatchTarget fTarget;
    THandoverBatchClock fClock;
    TBatchOpener fOpener{fTarget, fClock};
    int fActivations = 0;
};

} // namespace

TEST_F(HandoverProcess, ThreeStartsJoinOneBatchInOrderAndALateOneOpensANewBatch)
{
    fOpener.OpenStartupName(Media("1.mp3"));
    auto second = Start({Media("2.mp3")});
    QTest::qWait(400);
    auto third = Start({Media("3.mp3")});
    WaitForAll({second.get(), third.get()});
    EXPECT_EQ(fTarget.log, (QStringList{"clear", "append " + Media("1.mp3"), "play 0", "append " + Media("2.mp3"), "refresh",
                                        "append " + Media("3.mp3"), "refresh"}));
    EXPECT_EQ(fActivations, 2);

    QTest::qWait(2100 - 500); // the start below waits 500 ms before it sends its name
    fTarget.log.clear();
    auto late = Start({Media("4.mp3")});
    WaitForAll({late.get()});
    EXPECT_EQ(fTarget.log, (QStringList{"clear", "append " + Media("4.mp3"), "play 0"}));
}

// An address goes over and opens as a station; a bare word only brings the window forward.
TEST_F(HandoverProcess, AddressesOpenAsStationsAndBareWordsOnlyBringTheWindowForward)
{
    auto start = Start({QStringLiteral("http://127.0.0.1:9/stream"), QStringLiteral("bareword"), Media("2.mp3")});
    auto noArguments = Start({});
    WaitForAll({start.get(), noArguments.get()});
    EXPECT_EQ(fActivations, 2);
    EXPECT_EQ(fTarget.log, (QStringList{"stream http://127.0.0.1:9/stream", "clear", "append " + Media("2.mp3"), "play 0"}));
}

// The start below also has no usable data folder: it must run on defaults all the same.
TEST(HandoverInstance, StaleSocketOfACrashedInstanceDoesNotBlockTheNextStart)
{
    QTemporaryDir runtimeDir;
    TScopedEnv runtime("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
    QFile(runtimeDir.filePath(QStringLiteral("file"))).open(QIODevice::WriteOnly);
    TScopedEnv dataHome("XDG_DATA_HOME", runtimeDir.filePath(QStringLiteral("file/data")).toLocal8Bit());
    // What a crashed instance leaves: a bound socket file nobody listens on.
    const QByteArray path = QFile::encodeName(handover::SocketPath());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(size_t(path.size()), sizeof(address.sun_path));
    memcpy(address.sun_path, path.constData(), size_t(path.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);

    QProcess first;
    first.start(QStringLiteral(ONDARIX_EXE), {});
    ASSERT_TRUE(first.waitForStarted());
    // The new start becomes the running instance: it accepts connections on the socket.
    QLocalSocket probe;
    QElapsedTimer timer;
    timer.start();
    bool listening = false;
    while (!listening && timer.elapsed() < 15000) {
        probe.connectToServer(handover::SocketPath());
        listening = probe.waitForConnected(200);
        if (!listening) QTest::qWait(50);
    }
    probe.abort();
    EXPECT_TRUE(listening);

    // Asked to end by the system, it closes as Exit does, rather than dying of the signal.
    ::kill(pid_t(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(15000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_TRUE(first.readAllStandardError().contains("ondarix.main: closing"));
}
