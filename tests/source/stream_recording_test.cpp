// Recording a running station: raw bytes and re-encoded MP3, split at each new title, with the
// station's tag at the head of every file; the server is the test's own on 127.0.0.1.
#include "source/bass_source.h"

#include "platform/tags/id3_tags.h"
#include "station_fixtures.h"
#include "support/file_bytes.h"
#include "support/icy_test_server.h"
#include "support/mp3_frames.h"
#include "support/sound_measure.h"
#include "test_media.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace station_fixtures;

namespace {

// Waits, bounded, until `done` holds.
template <typename T>
bool WaitUntil(T done, int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > ms) return false;
        QTest::qWait(10);
    }
    return true;
}

QString WritingFileName(TBassSource& source)
{
    QString name;
    source.GetWritingFileName(&name);
    return name;
}

} // namespace

// Two titles make two files named after them (the first name taken, so "[0001]"; the second
// title unsafe as a name), each beginning with the tag of its title, and the bytes after the
// tag are exactly the server's bytes of that title.
TEST(StreamRecording, RawRecordingSplitsAtANewTitleIntoTaggedFilesOfThatTitlesBytes)
{
    const QByteArray body = Mp3Body();
    ASSERT_FALSE(body.isEmpty());
    TIcyTestServer server(body);
    QTemporaryDir folder;
    const QString taken = folder.filePath(QStringLiteral("Artist - First.mp3"));
    ASSERT_TRUE(WriteBytes(taken, "someone else's"));

    auto source = ShortBufferSource();
    ASSERT_EQ(source->Load(server.Url()), hr::S_OK);
    ASSERT_EQ(source->SetSplitStreamOnNewTag(QxBool(true)), hr::S_OK);
    EXPECT_EQ(source->StartWriting(folder.filePath(QStringLiteral("missing"))), hr::E_FAIL) << "the folder must exist";
    ASSERT_EQ(source->StartWriting(folder.path()), hr::S_OK);
    EXPECT_EQ(WritingFileName(*source), folder.filePath(QStringLiteral("Artist - First[0001].mp3")));
    TQxBool writing = 0;
    ASSERT_EQ(source->GetIsWriting(&writing), hr::S_OK);
    EXPECT_EQ(writing, QxBool(true));
    {
        TPinPuller puller(*source);
        QTest::qWait(1000);
        server.SetTitle("../.Band\x01 - Second");
        ASSERT_TRUE(WaitUntil([&] { return WritingFileName(*source).endsWith(u"Band - Second.mp3"); }, 4000))
            << WritingFileName(*source).toStdString();
        QTest::qWait(1000);
        ASSERT_EQ(source->StopWriting(), hr::S_OK);
    }
    ASSERT_EQ(source->GetIsWriting(&writing), hr::S_OK);
    EXPECT_EQ(writing, QxBool(false));
    EXPECT_EQ(ReadBytes(taken), QByteArray("someone else's")) << "a taken name is never replaced";
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"Artist - First.mp3", "Artist - First[0001].mp3", "Band - Second.mp3"}));

    const qsizetype changeAt = server.TitleSentAt();
    struct TCase {
        const char* file;
        const char* artist;
        const char* title;
    } cases[] = {{"Artist - First[0001].mp3", "Artist", "First"}, {"Band - Second.mp3", "../.Band\x01", "Second"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray file = ReadBytes(folder.filePath(QString::fromUtf8(c.file)));
        const qsizetype tagLength = Id3v2TagLength(file);
        ASSERT_GT(tagLength, 10);
        const TID3Tags tags = ReadID3Tags(file.left(tagLength));
        ASSERT_TRUE(tags.v2.has_value());
        EXPECT_EQ(tags.v2->encoded, QStringLiteral("Ondarix"));
        EXPECT_EQ(tags.v2->url, server.Url());
        EXPECT_EQ(tags.v2->comment, server.Url() + QStringLiteral("\r\nRadio One"));
        EXPECT_EQ(tags.v2->genre, QStringLiteral("Jazz"));
        EXPECT_EQ(tags.v2->artist, QString::fromUtf8(c.artist));
        EXPECT_EQ(tags.v2->title, QString::fromUtf8(c.title));
        const QByteArray audio = file.mid(tagLength);
        ASSERT_GT(audio.size(), 8000) << "at least half a second";
        // The first title's file ends where the server's next title began; the second begins there.
        const qsizetype from = c.title == std::string_view("First") ? changeAt - audio.size() : changeAt;
        EXPECT_TRUE(audio == body.mid(from, audio.size())) << "the bytes of that title, as sent";
    }
}

// A station that is not MP3 or AAC is re-encoded at the chosen quality: every frame of the file
// has that bit rate, and it decodes to the station's tone. Its tag adds album and date.
TEST(StreamRecording, AnOggStationIsReencodedAtTheQualitysBitRateAndDecodesToItsTone)
{
    const QString ogg = test_media::Media().Make(
        "record_660.ogg", {"-f", "lavfi", "-i", "sine=f=660:d=30:sample_rate=44100", "-ac", "2", "-c:a", "libvorbis", "-b:a", "128k",
                           "-metadata", "ARTIST=Artist", "-metadata", "TITLE=Song", "-metadata", "ALBUM=Album", "-metadata",
                           "GENRE=Folk", "-metadata", "DATE=2001"});
    TIcyTestServer server(ReadBytes(ogg));
    server.SetMode(TIcyTestServer::TMode::OggHttp);
    struct TCase {
        int quality; // -1: not set
        int kbps;
    } cases[] = {{-1, 128}, {6, 256}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.kbps);
        QTemporaryDir folder;
        auto source = ShortBufferSource();
        ASSERT_EQ(source->Load(server.Url("/ogg")), hr::S_OK);
        if (c.quality >= 0) {
            ASSERT_EQ(source->SetDSPWritingQuality(c.quality), hr::S_OK);
        }
        EXPECT_EQ(source->StartWriting(folder.filePath(QStringLiteral("none"))), hr::E_FAIL);
        ASSERT_EQ(source->StartDSPWriting(folder.path()), hr::S_OK);
        const QString name = folder.filePath(QStringLiteral("Artist - Song.mp3"));
        EXPECT_EQ(WritingFileName(*source), name);
        {
            TPinPuller puller(*source);
            QTest::qWait(2500);
            ASSERT_EQ(source->StopDSPWriting(), hr::S_OK);
        }
        EXPECT_EQ(source->StopDSPWriting(), hr::E_FAIL) << "nothing left to stop";
        const QByteArray file = ReadBytes(name);
        const qsizetype tagLength = Id3v2TagLength(file);
        ASSERT_GT(tagLength, 10);
        const TID3Tags tags = ReadID3Tags(file.left(tagLength));
        ASSERT_TRUE(tags.v2.has_value());
        EXPECT_EQ(tags.v2->encoded, QStringLiteral("Ondarix"));
        EXPECT_EQ(tags.v2->comment, server.Url("/ogg") + QStringLiteral("\r\nRadio Ogg"));
        EXPECT_EQ(tags.v2->artist, QStringLiteral("Artist"));
        EXPECT_EQ(tags.v2->title, QStringLiteral("Song"));
        EXPECT_EQ(tags.v2->album, QStringLiteral("Album"));
        EXPECT_EQ(tags.v2->genre, QStringLiteral("Folk"));
        EXPECT_EQ(tags.v2->year, QStringLiteral("2001"));
        const TMp3Frames parsed = ParseMp3Frames(file.mid(tagLength));
        EXPECT_EQ(parsed.unparsed, 0);
        ASSERT_GT(parsed.frames.size(), 40u) << "more than a second of frames";
        for (const TMp3Frame& f : parsed.frames) {
            ASSERT_EQ(f.bitRateKbps, c.kbps);
            ASSERT_EQ(f.sampleRate, 44100);
            ASSERT_TRUE(f.original);
        }
        const TSoundMeasure heard = TSoundMeasure::OfDecoded(name, 0.2);
        EXPECT_NEAR(heard.frequency, 660.0, 15.0);
    }
}

// The server ends the connection (closed, or reset) while a recording runs: the stream ends, and
// the file holds every byte received up to then, one piece of the station's bytes that decodes
// to its end.
TEST(StreamRecording, AConnectionThatEndsOrIsResetLosesNothingRecorded)
{
    const QByteArray body = Mp3Body();
    TIcyTestServer server(body);
    // The burst and a second and a half after it: the recording starts before the end.
    server.SetEndAfter(32000 + 24000);
    for (const TIcyTestServer::TMode mode : {TIcyTestServer::TMode::CloseMidStream, TIcyTestServer::TMode::ResetMidStream}) {
        SCOPED_TRACE(int(mode));
        server.SetMode(mode);
        QTemporaryDir folder;
        auto source = ShortBufferSource();
        ASSERT_EQ(source->Load(server.Url()), hr::S_OK);
        ASSERT_EQ(source->StartWriting(folder.path()), hr::S_OK);
        const QString name = WritingFileName(*source);
        {
            TPinPuller puller(*source);
            EXPECT_TRUE(WaitUntil([&] { return puller.Ended(); }, 8000)) << "the stream ends with its connection";
        }
        const qsizetype sizeAtEnd = QFileInfo(name).size();
        ASSERT_EQ(source->StopWriting(), hr::S_OK);
        const QByteArray file = ReadBytes(name);
        EXPECT_EQ(file.size(), sizeAtEnd) << "the file was whole before it was closed";
        const QByteArray audio = file.mid(Id3v2TagLength(file));
        ASSERT_GT(audio.size(), 4000);
        const qsizetype from = body.indexOf(audio.left(4096));
        ASSERT_GE(from, 0);
        EXPECT_TRUE(audio == body.mid(from, audio.size())) << "one piece of the station's bytes";
        if (mode == TIcyTestServer::TMode::CloseMidStream) {
            EXPECT_EQ(from + audio.size(), server.BodySent()) << "up to its last byte";
        }
        // 128 kbit/s: 16000 bytes a second; the cut frames at both ends are lost to the decoder.
        const TSoundMeasure decoded = TSoundMeasure::OfDecoded(name);
        EXPECT_NEAR(decoded.seconds, double(audio.size()) / 16000.0, 0.1);
        EXPECT_NEAR(decoded.frequency, 440.0, 15.0);
    }
}

// An MP3 station decodes to float samples; re-encoded, they reach the encoder as 16-bit and the
// file decodes to the station's tone at its level.
TEST(StreamRecording, AFloatStationReencodedDecodesToItsTone)
{
    TIcyTestServer server(Mp3Body());
    QTemporaryDir folder;
    auto source = ShortBufferSource();
    ASSERT_EQ(source->Load(server.Url()), hr::S_OK);
    TQxBool isFloat = 0;
    ASSERT_EQ(source->GetFloat(&isFloat), hr::S_OK);
    ASSERT_EQ(isFloat, QxBool(true));
    ASSERT_EQ(source->StartDSPWriting(folder.path()), hr::S_OK);
    const QString name = WritingFileName(*source);
    {
        TPinPuller puller(*source);
        QTest::qWait(2000);
        ASSERT_EQ(source->StopDSPWriting(), hr::S_OK);
    }
    const QByteArray file = ReadBytes(name);
    const TMp3Frames parsed = ParseMp3Frames(file.mid(Id3v2TagLength(file)));
    EXPECT_EQ(parsed.unparsed, 0);
    ASSERT_GT(parsed.frames.size(), 40u);
    const TSoundMeasure original = TSoundMeasure::OfDecoded(test_media::Media().Path("radio.mp3"), 0.2, 1.0);
    const TSoundMeasure heard = TSoundMeasure::OfDecoded(name, 0.2, 1.0);
    EXPECT_NEAR(heard.frequency, 440.0, 15.0);
    EXPECT_NEAR(heard.RmsDb(), original.RmsDb(), 1.0) << "the samples' level, not noise";
}
