// Files beside the one opened, in the real program, its menus read as a screen reader reads them:
// the subtitle file of exactly the movie's name in Subtitles, and a camera card's recording, whose
// MXF video in CONTENTS/VIDEO plays with the audio tracks kept in CONTENTS/AUDIO, each through a
// decoder of its own, heard at the test sound server.
#include "menu_reader_process.h"
#include "platform/store/settings_store.h"
#include "support/media_fixtures.h"
#include "support/periodic_noise.h"
#include "support/sink_monitor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

bool CopyInto(const QString& from, const QString& to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    return !from.isEmpty() && QFile::copy(from, to);
}

} // namespace

// With external subtitles on, Subtitles lists Movie.srt beside Movie.mkv, checked, as its one item:
// movie.srt, another name by its letter case, is not used.
TEST_F(MenuReaderProcess, SubtitlesListsTheSubtitleFileOfExactlyTheMoviesNameAlone)
{
    WriteSetting("Global", "ExtSubtitles", "1");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString movie = folder.filePath(QStringLiteral("Movie.mkv"));
    ASSERT_TRUE(CopyInto(TMediaFixtures::Instance().Make(QStringLiteral("companion-black.mkv"),
                                                         {"-f", "lavfi", "-i", "color=black:size=320x240:rate=25:duration=20", "-c:v", "mpeg4"}),
                         movie));
    QByteArray cues;
    for (int cue = 0; cue < 4; ++cue)
        cues += QStringLiteral("%1\n00:00:%2,000 --> 00:00:%3,000\nWWWW\n\n").arg(cue + 1).arg(cue * 5, 2, 10, QLatin1Char('0')).arg(cue * 5 + 5, 2, 10, QLatin1Char('0')).toLatin1();
    for (const char* name : {"Movie.srt", "movie.srt"}) {
        QFile srt(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(srt.open(QIODevice::WriteOnly));
        ASSERT_EQ(srt.write(cues), cues.size());
    }
    StartPlayer({movie});
    const TGeometry window = ShownWindow();
    ASSERT_FALSE(window.rect.isEmpty());
    ASSERT_TRUE(Await([&] { return PositionMs() > 1000; })) << "the movie did not play";
    const QList<TItem> subtitles = Read(window.rect.center(), {"Subtitles"});
    ASSERT_EQ(Names(subtitles), QStringList{QStringLiteral("Movie.srt")});
    EXPECT_TRUE(subtitles[0].checked);
}

// The card's two tracks are tones of 440 and 880 Hz: both are heard at once while the picture
// plays, the Filters menu lists a decoder for each, and Audio holds two disabled, unchecked items.
TEST_F(MenuReaderProcess, ACameraCardPlaysItsTwoAudioTracksWithTwoDecodersAndListsThemDisabled)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    WriteSetting("Global", "VolumeLevel", "100");
    QTemporaryDir card;
    ASSERT_TRUE(card.isValid());
    constexpr int kSeconds = 30;
    const QString video = card.filePath(QStringLiteral("CONTENTS/VIDEO/0001AB.MXF"));
    ASSERT_TRUE(CopyInto(TMediaFixtures::Instance().Make(QStringLiteral("card-process-video.mxf"),
                                                         {"-f", "lavfi", "-i", QStringLiteral("color=black:size=720x576:rate=25:duration=%1").arg(kSeconds),
                                                          "-c:v", "mpeg2video", "-f", "mxf"}),
                         video));
    const int tones[] = {440, 880};
    for (int k = 0; k < 2; ++k) {
        // One OP1a file a track, as the engine's test of the layout explains.
        const QString track = TMediaFixtures::Instance().Make(
            QStringLiteral("card-process-audio-%1.mxf").arg(k),
            {"-f", "lavfi", "-i", QStringLiteral("color=black:size=720x576:rate=25:duration=%1").arg(kSeconds), "-f", "lavfi", "-i",
             QStringLiteral("sine=f=%1:d=%2:sample_rate=48000").arg(tones[k]).arg(kSeconds), "-c:v", "mpeg2video", "-c:a", "pcm_s16le", "-ac", "1",
             "-f", "mxf"});
        ASSERT_TRUE(CopyInto(track, card.filePath(QStringLiteral("CONTENTS/AUDIO/0001AB0%1.MXF").arg(k))));
    }
    StartPlayer({video});
    const TGeometry window = ShownWindow();
    ASSERT_FALSE(window.rect.isEmpty());
    const QPoint inside = window.rect.center();
    ASSERT_TRUE(Await([&] { return PositionMs() > 1000; })) << "the card did not play";

    TSinkMonitor monitor;
    monitor.Start();
    const qint64 from = PositionMs();
    ASSERT_TRUE(Await([&] { return PositionMs() > from + 2500; })) << "playback stopped";
    const periodic_noise::TRecording heard = periodic_noise::ReadWav(monitor.StopRecording());
    ASSERT_GT(heard.samples.size(), std::size_t(heard.rate)) << "nothing recorded";
    const std::vector<double> power = periodic_noise::LinePowers(heard, 0.2);
    // Between the tones lies only what each spills over the unwindowed measure, some 26 dB below
    // them; a tone whose track were not heard would lie lower still.
    const double between = periodic_noise::BandLevelDb(power, heard.rate, 600, 700);
    double levels[2] = {};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(tones[k]);
        levels[k] = periodic_noise::BandLevelDb(power, heard.rate, tones[k] - 15, tones[k] + 15);
        EXPECT_GT(levels[k], between + 15) << "each track is heard";
    }
    EXPECT_NEAR(levels[0], levels[1], 6) << "the two tracks are heard alike";

    const QStringList filters = Names(Read(inside, {"Filters"}));
    EXPECT_TRUE(filters.contains(u"LAV Audio Decoder (0)") && filters.contains(u"LAV Audio Decoder (1)")) << filters.join(u'|').toStdString();
    const QList<TItem> audio = ReadBelow(inside, {"Audio"});
    ASSERT_EQ(audio.size(), 2) << Names(audio).join(u'|').toStdString();
    for (const TItem& item : audio) {
        SCOPED_TRACE(item.name.toStdString());
        EXPECT_FALSE(item.name.isEmpty());
        EXPECT_FALSE(item.enabled) << "every track plays at once: none is chosen";
        EXPECT_FALSE(item.checked);
    }
    EXPECT_GT(PositionMs(), from + 2500) << "the card plays on after its menus were read";
}
