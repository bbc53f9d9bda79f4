// Sound and subtitles beside a video, and a camera card's MXF audio tracks: the exact name rule,
// and what is heard at the test sound server and seen in the picture when they join the graph.
#include "engine/companion_files.h"

#include "engine/player_rig.h"
#include "platform/graph/media_graph.h"
#include "platform/graph/video_renderer_filter.h"
#include "platform/store/settings_store.h"
#include "support/media_fixtures.h"
#include "support/sink_monitor.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test reaches the same fixture object through Instance(), so clips are asked for by file
// name from one place.
TMediaFixtures& Media() { return TMediaFixtures::Instance(); }

// Creates the parent folders first, then writes one byte. Returns true only if both the open and
// the one-byte write succeed. The name-rule tests need files that exist, not files that are media.
bool Touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x", 1) == 1;
}

// The target is removed first because QFile::copy fails when the destination already exists. An
// empty source, such as a fixture that could not be made, gives false without copying.
bool CopyTo(const QString& from, const QString& to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile::remove(to);
    return !from.isEmpty() && QFile::copy(from, to);
}

// A six-second 320x240 black picture with no audio stream: the silent video that is expected to
// pick up a sound file beside it.
QString BlackVideo()
{
    return Media().Make(QStringLiteral("black-video.mkv"), {"-f", "lavfi", "-i", "color=black:size=320x240:rate=25:duration=6", "-c:v", "mpeg4"});
}

// The same picture with a 440 Hz AAC tone of its own, so that its sound can be told apart from the
// 660 Hz companion.
QString VideoWithTone()
{
    return Media().Make(QStringLiteral("video-440.mkv"), {"-f", "lavfi", "-i", "color=black:size=320x240:rate=25:duration=6", "-f", "lavfi", "-i",
                                                          "sine=f=440:d=6:sample_rate=44100", "-c:v", "mpeg4", "-c:a", "aac"});
}

// Its 660 Hz differs from the 440 Hz in VideoWithTone, so the measured pitch shows which source is
// playing.
QString Ac3Tone() { return Media().Tone(QStringLiteral("companion-660.ac3"), 660, 6, {"-c:a", "ac3"}); }

// The rig is reused within a test, so each call replaces the single playlist row and plays the new
// file.
void Play(TPlayerRig& rig, const QString& file)
{
    rig.playlist.SetRows({file});
    rig.playlist.PlayRow(0);
}

// The share of bright pixels in the picture's lower third.
double BrightShare(const QImage& image)
{
    // -1 marks a missing frame, which the subtitle test rejects through EXPECT_GE(without, 0.0).
    // For a 320x240 frame, rows 160 to 239 are scanned: 80 rows of 320, or 25600 pixels. A pixel
    // counts when its gray value is above 160.
    if (image.isNull()) return -1;
    int bright = 0;
    int all = 0;
    for (int y = image.height() * 2 / 3; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x, ++all) bright += qGray(image.pixel(x, y)) > 160;
    return all ? double(bright) / all : 0;
}

} // namespace

TEST(CompanionFiles, TheNameMustMatchExactlyUpToTheExtension)
{
    QTemporaryDir dir;
    const QString movie = dir.filePath(QStringLiteral("Movie.mkv"));
    // Each decoy breaks one part of the rule. movie.srt differs in case, Movie.en.srt has an extra
    // part, Movie.txt has an extension that is not taken, and Movie.mkv.srt keeps the video's
    // extension. Clip.mkv and Clip.AC3 serve the audio check.
    for (const char* name : {"Movie.mkv", "movie.srt", "Movie.en.srt", "Movie.txt", "Movie.mkv.srt", "Clip.mkv", "Clip.AC3"}) ASSERT_TRUE(Touch(dir.filePath(QString::fromLatin1(name))));
    EXPECT_EQ(FindCompanionSubtitle(movie), QString()) << "movie.srt differs in case, Movie.en.srt in name";
    ASSERT_TRUE(Touch(dir.filePath(QStringLiteral("Movie.srt"))));
    // The subtitle is found only once the exact base name with .srt exists.
    EXPECT_EQ(FindCompanionSubtitle(movie), dir.filePath(QStringLiteral("Movie.srt")));
    // Movie has only subtitle and text files beside it, so no audio is found.
    EXPECT_EQ(FindCompanionAudio(movie), QString());
    EXPECT_EQ(FindCompanionAudio(dir.filePath(QStringLiteral("Clip.mkv"))), dir.filePath(QStringLiteral("Clip.AC3"))) << "extensions in any case";
    // A video that does not exist gives an empty result rather than a failure.
    EXPECT_EQ(FindCompanionAudio(dir.filePath(QStringLiteral("Gone.mkv"))), QString());
}

TEST(CompanionFiles, ACameraCardsAudioTracksAreFoundInTheirFolderInNameOrder)
{
    QTemporaryDir dir;
    // The card layout places video at CONTENTS/VIDEO/<base>.MXF; its tracks are looked for in the
    // sibling CONTENTS/AUDIO folder.
    const QString video = dir.filePath(QStringLiteral("CONTENTS/VIDEO/0001AB.MXF"));
    ASSERT_TRUE(Touch(video));
    // Only 00 and 01 are expected. The lower-case 02, the WAV, the one-digit 0 and the numbers 08
    // and 10 are all left out. 01 is created before 00, so the expected order comes from the
    // names, not from creation order.
    for (const char* name : {"0001AB01.MXF", "0001AB00.MXF", "0001AB08.MXF", "0001ab02.MXF", "0001AB03.WAV", "0001AB0.MXF", "0001AB10.MXF"})
        ASSERT_TRUE(Touch(dir.filePath(QStringLiteral("CONTENTS/AUDIO/") + QString::fromLatin1(name))));
    EXPECT_EQ(FindMxfAudioTracks(video),
              (QStringList{dir.filePath(QStringLiteral("CONTENTS/AUDIO/0001AB00.MXF")), dir.filePath(QStringLiteral("CONTENTS/AUDIO/0001AB01.MXF"))}));
    // The same layout under a lower-case video folder yields no tracks.
    EXPECT_EQ(FindMxfAudioTracks(dir.filePath(QStringLiteral("CONTENTS/video/0001AB.MXF"))), QStringList()) << "the folder must say VIDEO";
}

TEST(CompanionFiles, AVideoWithoutSoundPlaysTheAudioFileBesideItAndOneWithSoundIgnoresIt)
{
    // The sound checks need the test sound server; without it the whole test is skipped.
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    QTemporaryDir dir;
    const QString silent = dir.filePath(QStringLiteral("Clip.mkv"));
    ASSERT_TRUE(CopyTo(BlackVideo(), silent));
    // The base names match, Clip.mkv and Clip.ac3, so the tone is the silent video's companion.
    ASSERT_TRUE(CopyTo(Ac3Tone(), dir.filePath(QStringLiteral("Clip.ac3"))));
    TPlayerRig rig;
    TSinkMonitor monitor;
    monitor.Start();
    Play(rig, silent);
    ASSERT_TRUE(rig.player.MediaLoaded()) << rig.view.messages.join(u'|').toStdString();
    // Playback must pass 1.8 s so the monitor has collected enough sound before it is stopped.
    EXPECT_TRUE(WaitUntil([&] { return rig.Graph().PositionMs() > 1800; }));
    const TSinkMonitor::TMeasure heard = monitor.Stop(0.6);
    EXPECT_GT(heard.rms, 0.05);
    // The companion's 660 Hz must be heard, within 30 Hz.
    EXPECT_NEAR(heard.frequency, 660, 30);
    // The companion's single stream is the only audio item, and the companion flag marks where it
    // came from.
    ASSERT_EQ(rig.view.menus.audio.size(), 1);
    EXPECT_TRUE(rig.view.menus.companionAudio);
    // The companion joins the graph through its own source filter and audio decoder, named with
    // the Ext suffix.
    EXPECT_NE(rig.Graph().FindFilter(QStringLiteral("LAV Splitter Source Ext")), nullptr);
    EXPECT_TRUE(rig.view.menus.filters.contains(TMenuEntry{QStringLiteral("LAV Audio Decoder Ext")}));
    // The companion's only stream is item 0 of its own list: choosing it changes nothing.
    rig.player.ChooseMenuItem(TMenuKind::Audio, 0);
    EXPECT_TRUE(rig.view.menus.audio[0].checked);

    // A video with a 440 Hz track of its own, given a companion of the same base name.
    const QString sounding = dir.filePath(QStringLiteral("Sound.mkv"));
    ASSERT_TRUE(CopyTo(VideoWithTone(), sounding));
    ASSERT_TRUE(CopyTo(Ac3Tone(), dir.filePath(QStringLiteral("Sound.ac3"))));
    // A fresh monitor measures only the second clip.
    TSinkMonitor own;
    own.Start();
    Play(rig, sounding);
    ASSERT_TRUE(rig.player.MediaLoaded());
    EXPECT_TRUE(WaitUntil([&] { return rig.Graph().PositionMs() > 1800; }));
    // Its own 440 Hz is heard, and the companion's source filter is not added.
    EXPECT_NEAR(own.Stop(0.6).frequency, 440, 30);
    EXPECT_EQ(rig.Graph().FindFilter(QStringLiteral("LAV Splitter Source Ext")), nullptr);
    EXPECT_FALSE(rig.view.menus.companionAudio);

    // With ExtAudio set to 0, the silent clip is played again and gets no audio item at all.
    WriteSetting(QStringLiteral("Global"), QStringLiteral("ExtAudio"), QStringLiteral("0"));
    Play(rig, silent);
    ASSERT_TRUE(rig.player.MediaLoaded());
    EXPECT_TRUE(rig.view.menus.audio.isEmpty()) << "the option off leaves the video silent";
}

TEST(CompanionFiles, ASubtitleFileOfExactlyTheMoviesNameIsDrawnInThePictureOnlyUnderItsOption)
{
    QTemporaryDir dir;
    const QString movie = dir.filePath(QStringLiteral("Movie.mkv"));
    ASSERT_TRUE(CopyTo(BlackVideo(), movie));
    // Cue n of the six spans n*5 to n*5+5 seconds; the first is 00:00:00,000 --> 00:00:05,000. A
    // line of W's is therefore on screen at the one-second frame.
    QFile srt(dir.filePath(QStringLiteral("Movie.srt")));
    ASSERT_TRUE(srt.open(QIODevice::WriteOnly));
    // Several cues: GStreamer's type finding needs more than a line or two to know a subtitle file.
    for (int cue = 0; cue < 6; ++cue)
        srt.write(QStringLiteral("%1\n00:00:%2,000 --> 00:00:%3,000\nWWWWWWWWWWWWWWWWWW\n\n").arg(cue + 1).arg(cue * 5, 2, 10, QLatin1Char('0')).arg(cue * 5 + 5, 2, 10, QLatin1Char('0')).toLatin1());
    srt.close();
    TPlayerRig rig;
    // Plays the movie again on each call, waits past one second and returns the renderer's current
    // image. The wait's result is ignored, so a stalled playback still returns whatever image is
    // current, possibly a null one that BrightShare turns into -1.
    const auto frameAfterASecond = [&] {
        Play(rig, movie);
        WaitUntil([&] { return rig.Graph().PositionMs() > 1000; });
        return rig.Graph().VideoRenderer().CurrentImage();
    };
    // The first frame is taken under the default settings.
    const double without = BrightShare(frameAfterASecond());
    EXPECT_TRUE(rig.view.menus.subtitles.isEmpty()) << "external subtitles are off by default";
    EXPECT_EQ(rig.Graph().FindFilter(QStringLiteral("DirectVobSub Ext")), nullptr);

    // Turning ExtSubtitles on and replaying the movie is what brings in the subtitle file.
    WriteSetting(QStringLiteral("Global"), QStringLiteral("ExtSubtitles"), QStringLiteral("1"));
    const double with = BrightShare(frameAfterASecond());
    ASSERT_TRUE(rig.player.MediaLoaded()) << rig.view.messages.join(u'|').toStdString();
    ASSERT_EQ(rig.view.menus.subtitles.size(), 1);
    EXPECT_EQ(rig.view.menus.subtitles[0].caption, u"Movie.srt");
    EXPECT_TRUE(rig.view.menus.subtitles[0].checked);
    EXPECT_GE(without, 0.0);
    // Over the 25600 pixels of a 320x240 frame's lower third, 0.005 means at least 128 more bright
    // pixels than without the subtitle.
    EXPECT_GT(with, without + 0.005) << "the subtitle's letters brighten the lower third";
}

TEST(CompanionFiles, ACameraCardsTwoAudioTracksPlayWithTwoDecodersAndTwoDisabledItems)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    QTemporaryDir dir;
    const QString video = dir.filePath(QStringLiteral("CONTENTS/VIDEO/0001AB.MXF"));
    // A four-second 720x576 MPEG-2 video in MXF, placed where the card layout puts video.
    ASSERT_TRUE(CopyTo(Media().Make(QStringLiteral("card-video.mxf"), {"-f", "lavfi", "-i", "color=black:size=720x576:rate=25:duration=4", "-c:v",
                                                                      "mpeg2video", "-f", "mxf"}),
                       video));
    // k = 0 and 1 give 440 Hz and 880 Hz tracks named 0001AB00.MXF and 0001AB01.MXF, the names
    // FindMxfAudioTracks accepts.
    for (int k = 0; k < 2; ++k) {
        // Cards hold one OP-Atom file per track; GStreamer's demuxer reads ffmpeg's OP-Atom files
        // no further than their header, so each track is an OP1a file whose audio is played.
        const QString track = Media().Make(QStringLiteral("card-audio-%1.mxf").arg(k),
                                           {"-f", "lavfi", "-i", "color=black:size=720x576:rate=25:duration=4", "-f", "lavfi", "-i",
                                            QStringLiteral("sine=f=%1:d=4:sample_rate=48000").arg(440 * (k + 1)), "-c:v", "mpeg2video", "-c:a",
                                            "pcm_s16le", "-ac", "1", "-f", "mxf"});
        ASSERT_TRUE(CopyTo(track, dir.filePath(QStringLiteral("CONTENTS/AUDIO/0001AB0%1.MXF").arg(k))));
    }
    TPlayerRig rig;
    TSinkMonitor monitor;
    monitor.Start();
    Play(rig, video);
    ASSERT_TRUE(rig.player.MediaLoaded()) << rig.view.messages.join(u'|').toStdString();
    EXPECT_TRUE(WaitUntil([&] { return rig.Graph().PositionMs() > 1800; }));
    // Only the level is checked, since both tracks sound at once.
    EXPECT_GT(monitor.Stop(0.6).rms, 0.05);
    // Each track gets its own decoder, numbered from 0.
    EXPECT_NE(rig.Graph().FindFilter(QStringLiteral("LAV Audio Decoder (0)")), nullptr);
    EXPECT_NE(rig.Graph().FindFilter(QStringLiteral("LAV Audio Decoder (1)")), nullptr);
    ASSERT_EQ(rig.view.menus.audio.size(), 2);
    // Both tracks appear in the audio menu, but neither item can be chosen.
    for (const TMenuEntry& e : rig.view.menus.audio) EXPECT_FALSE(e.enabled) << e.caption.toStdString();
}
