/*
 * Tests the handover framing and TSingleInstance's choice of which arguments to hand to a running
 * instance. EncodeFrame builds a frame, and TakeFrame cuts whole frames off the front of a receive
 * buffer, flagging `broken` on input it refuses. NameToHandOver maps an argument to a name, and
 * WillHandOver decides whether that name is sent.
 */
#include "platform/instance/handover_protocol.h"
#include "platform/instance/single_instance.h"

#include "support/temp_env.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(HandoverProtocol, FramesArriveWholeAndInOrder)
{
    const QString longName = QStringLiteral("/music/") + QString(5000, u'я') + QStringLiteral(".mp3");
    // An activate frame with no text, followed by a name frame 5000 Cyrillic letters long.
    QByteArray stream = handover::EncodeFrame(handover::kActivate, {}) + handover::EncodeFrame(handover::kName, longName);
    QByteArray buffer;
    bool broken = false;
    // Bytes arrive in small pieces; a frame comes out only when it is complete.
    std::vector<handover::TFrame> frames;
    // Feeding 7 bytes at a time means frames split at arbitrary points. TakeFrame must consume
    // each frame from the buffer only once it is whole, leaving the buffer empty at the end.
    for (qsizetype i = 0; i < stream.size(); i += 7) {
        buffer += stream.mid(i, 7);
        while (auto frame = handover::TakeFrame(buffer, broken)) frames.push_back(*frame);
        ASSERT_FALSE(broken);
    }
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].kind, handover::kActivate);
    EXPECT_EQ(frames[1].text, longName) << "no length limit on a handed-over name";
    EXPECT_TRUE(buffer.isEmpty());
}

TEST(HandoverProtocol, MalformedFramesAreRefused)
{
    bool broken = false;
    // Kind 'Z' is unknown, so the frame is refused and `broken` is set.
    QByteArray unknownKind("Z\0\0\0\1x", 6);
    EXPECT_FALSE(handover::TakeFrame(unknownKind, broken));
    EXPECT_TRUE(broken);
    // An 'N' frame whose header claims an oversized length is refused at once.
    QByteArray oversized("N\x7f\xff\xff\xff", 5);
    EXPECT_FALSE(handover::TakeFrame(oversized, broken));
    EXPECT_TRUE(broken);
}

// A missing file in an existing folder is handed over, and a relative name is made absolute
// against the working folder. A URL passes unchanged. A bare word and a path into a missing folder
// are skipped.
TEST(HandoverNames, AddressesAndNamesWhoseFolderExistsAreHandedOver)
{
    QTemporaryDir dir;
    QFile(dir.filePath(QStringLiteral("song.mp3"))).open(QIODevice::WriteOnly);
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const struct {
        QString argument;
        QString handedOver; // empty: skipped
    } cases[] = {
        {dir.filePath(QStringLiteral("missing.mp3")), dir.filePath(QStringLiteral("missing.mp3"))},
        {QStringLiteral("song.mp3"), dir.filePath(QStringLiteral("song.mp3"))}, // relative, made absolute
        {QStringLiteral("bareword"), {}},
        {QStringLiteral("http://radio.example/stream"), QStringLiteral("http://radio.example/stream")},
        {QStringLiteral("/no/such/folder/a.mp3"), {}},
    };
    for (const auto& c : cases) {
        const QString name = TSingleInstance::NameToHandOver(c.argument);
        const bool handed = TSingleInstance::WillHandOver(name);
        EXPECT_EQ(handed ? name : QString(), c.handedOver) << c.argument.toStdString();
    }
    QDir::setCurrent(cwd);
}
