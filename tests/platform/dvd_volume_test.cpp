/*
 * Tests ReadDvdVolume on the disc built by TDvdFixture, reading it both from its folder and from
 * its VIDEO_TS folder. Titles, chapters, angles, audio and subpicture languages, and video
 * attributes are compared. Copies with a cut title-set IFO or a main IFO overwritten with noise,
 * and empty or missing folders, must all read as no volume.
 */
#include "platform/graph/dvd_volume.h"

#include "support/dvd_fixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Shorthand for the one shared fixture instance.
TDvdFixture& Dvd() { return TDvdFixture::Instance(); }

// Keeps the first `bytes` of a file of the copy.
bool Truncate(const QString& file, qint64 bytes)
{
    QFile f(file);
    // False when the file can't be opened or resized.
    return f.open(QIODevice::ReadWrite) && f.resize(bytes);
}

} // namespace

TEST(DvdVolume, TitlesChaptersStreamsAndVideoOfTheTestDiscAtItsFolderAndAtVideoTs)
{
    ASSERT_FALSE(Dvd().Root().isEmpty());
    // The root and its VIDEO_TS must give the same volume.
    for (const QString& folder : {Dvd().Root(), Dvd().VideoTs()}) {
        SCOPED_TRACE(folder.toStdString());
        const auto volume = ReadDvdVolume(folder);
        ASSERT_TRUE(volume);
        ASSERT_EQ(volume->titles.size(), 2u);
        EXPECT_EQ(volume->titles[0].chapters, 30);
        EXPECT_EQ(volume->titles[1].chapters, 2);
        for (const TDvdTitle& title : volume->titles) {
            EXPECT_EQ(title.angles, 1);
            ASSERT_EQ(title.audio.size(), 2u);
            EXPECT_EQ(title.audio[0].language, u"en");
            EXPECT_EQ(title.audio[1].language, u"fr");
            for (const TDvdAudioAttributes& audio : title.audio) {
                EXPECT_EQ(audio.format, 0); // AC3
                EXPECT_EQ(audio.frequency, 48000);
                EXPECT_EQ(audio.bitsPerSample, 16);
                EXPECT_EQ(audio.channels, 2);
            }
            // The second subpicture stream has no language, so its entry is an empty QString.
            EXPECT_EQ(title.subpictures, (QStringList{QStringLiteral("en"), QString()}));
            EXPECT_EQ(title.video.compression, 2);
            EXPECT_EQ(title.video.sourceWidth, 352);
            // dvdauthor declares these half-width pictures as 352 wide at the full PAL height.
            EXPECT_EQ(title.video.sourceHeight, 576);
            EXPECT_EQ(title.video.frameRate, 50);
            EXPECT_EQ(title.video.aspectX, 4);
            EXPECT_EQ(title.video.aspectY, 3);
        }
    }
}

TEST(DvdVolume, FoldersWithoutAReadableVolumeAreNoneAndNeverCrash)
{
    QTemporaryDir empty;
    EXPECT_FALSE(ReadDvdVolume(empty.path()));
    EXPECT_FALSE(ReadDvdVolume(empty.filePath(QStringLiteral("missing"))));

    // The title set's IFO cut short and the first IFO replaced by noise: neither is a volume.
    const QString cut = Dvd().Copy(QStringLiteral("cut-ifo"));
    ASSERT_FALSE(cut.isEmpty());
    // Both the IFO and its BUP copy are cut to 700 bytes, so neither holds the whole table.
    for (const char* name : {"VTS_01_0.IFO", "VTS_01_0.BUP"}) ASSERT_TRUE(Truncate(cut + "/VIDEO_TS/" + name, 700));
    EXPECT_FALSE(ReadDvdVolume(cut));

    const QString noise = Dvd().Copy(QStringLiteral("noise-ifo"));
    ASSERT_FALSE(noise.isEmpty());
    for (const char* name : {"VIDEO_TS.IFO", "VIDEO_TS.BUP"}) {
        QFile f(noise + "/VIDEO_TS/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // 12288 bytes is six 2048-byte sectors.
        QByteArray bytes(12288, '\0');
        // Repeatable pseudo-noise: byte 1 is char(7919 >> 3) = char(989), which is 221.
        for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 7919) >> 3);
        f.write(bytes);
    }
    EXPECT_FALSE(ReadDvdVolume(noise));
}
