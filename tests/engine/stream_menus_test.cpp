// The menus a medium's streams and chapters give, on files made by ffmpeg and mkvmerge, and the
// choices made in them heard at the test sound server.
#include "engine/stream_menus.h"

#include "engine/player_rig.h"
#include "platform/graph/decoder_filter.h"
#include "platform/graph/media_graph.h"
#include "platform/store/settings_store.h"
#include "support/chapter_fixtures.h"
#include "support/media_fixtures.h"
#include "support/sink_monitor.h"
#include "source/test_media.h"
#include "support/spawned_tool.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

TMediaFixtures& Media() { return TMediaFixtures::Instance(); }

bool WriteText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    // True only when the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

QString Srt(const QTemporaryDir& dir, const char* name, const char* line)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    // One cue spanning 0 to 30 s, longer than the 6 s movie, so the line stays shown throughout.
    // The result of the write is not checked.
    WriteText(path, QByteArray("1\n00:00:00,000 --> 00:00:30,000\n") + line + "\n\n");
    return path;
}

// One video, English audio at 440 Hz and French at 880 Hz, two subtitle streams.
QString TwoLanguageMovie()
{
    // Static, so the subtitle files outlive this call and stay available to every later call in
    // the test run.
    static QTemporaryDir dir;
    // Inputs 0 to 4 are the test pattern, the 440 Hz and 880 Hz sines and the two SRT files, and
    // each is mapped in. The per-stream metadata tags the audio as eng and fre and the subtitles
    // as eng and ger.
    return Media().Make(QStringLiteral("two-languages.mkv"),
                        {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=6", "-f", "lavfi", "-i", "sine=f=440:d=6:sample_rate=44100",
                         "-f", "lavfi", "-i", "sine=f=880:d=6:sample_rate=44100", "-i", Srt(dir, "en.srt", "English line"), "-i",
                         Srt(dir, "de.srt", "Deutsche Zeile"), "-map", "0", "-map", "1", "-map", "2", "-map", "3", "-map", "4", "-c:v",
                         "mpeg4", "-c:a", "aac", "-c:s", "srt", "-metadata:s:a:0", "language=eng", "-metadata:s:a:1", "language=fre",
                         "-metadata:s:s:0", "language=eng", "-metadata:s:s:1", "language=ger"});
}

using chapter_fixtures::SixtyChapters;
using chapter_fixtures::TwoEditions;

QStringList Captions(const QList<TMenuEntry>& entries)
{
    QStringList captions;
    for (const TMenuEntry& e : entries) captions << e.caption;
    return captions;
}

int Checked(const QList<TMenuEntry>& entries)
{
    // Index of the first checked entry, or -1 when none is checked.
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].checked) return i;
    return -1;
}

void Play(TPlayerRig& rig, const QString& file)
{
    rig.playlist.SetRows({file});
    rig.playlist.PlayRow(0);
}

} // namespace

TEST(StreamMenus, AMovieListsItsStreamsWithTheChosenOnesCheckedAndTheSecondLanguageIsHeard)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    const QString movie = TwoLanguageMovie();
    ASSERT_FALSE(movie.isEmpty());
    TPlayerRig rig;
    TSinkMonitor first;
    // Recording starts before playback, so the English audio is captured from its beginning.
    first.Start();
    Play(rig, movie);
    ASSERT_TRUE(rig.player.MediaLoaded()) << rig.view.messages.join(u'|').toStdString();
    const TMediumMenus& menus = rig.view.menus;
    ASSERT_EQ(menus.video.size(), 1);
    EXPECT_TRUE(menus.video[0].checked);
    ASSERT_EQ(menus.audio.size(), 2) << Captions(menus.audio).join(u'|').toStdString();
    // The three-letter language tags eng and fre appear as two-letter codes in the captions.
    EXPECT_TRUE(menus.audio[0].caption.contains(u"[en]")) << menus.audio[0].caption.toStdString();
    EXPECT_TRUE(menus.audio[1].caption.contains(u"[fr]")) << menus.audio[1].caption.toStdString();
    EXPECT_EQ(Checked(menus.audio), 0);
    // The decoder hint's Input line repeats the checked audio caption and ends with CRLF.
    EXPECT_TRUE(rig.view.decoderHint.contains(QStringLiteral("Input: ") + menus.audio[0].caption + QStringLiteral("\r\n"))) << rig.view.decoderHint.toStdString();
    ASSERT_EQ(menus.subtitles.size(), 2);
    EXPECT_EQ(Checked(menus.subtitles), 0);
    // No caption in any of the three menus keeps a V:, A: or S: prefix.
    for (const auto* list : {&menus.video, &menus.audio, &menus.subtitles})
        for (const TMenuEntry& e : *list) EXPECT_FALSE(e.caption.contains(QRegularExpression(QStringLiteral("^[VAS]:")))) << e.caption.toStdString();

    WaitUntil([&] { return rig.Graph().PositionMs() > 1500; });
    // After 1.5 s of playback, the recording must carry the 440 Hz English tone to within 30 Hz.
    const TSinkMonitor::TMeasure english = first.Stop(0.5);
    EXPECT_NEAR(english.frequency, 440, 30);

    // Choosing the second audio entry moves the check at once. The 300 ms wait lets the switch
    // reach the sound server before the second recording starts.
    rig.player.ChooseMenuItem(TMenuKind::Audio, 1);
    EXPECT_EQ(Checked(rig.view.menus.audio), 1);
    QTest::qWait(300);
    TSinkMonitor second;
    second.Start();
    const qint64 from = rig.Graph().PositionMs();
    // The second recording spans 1.5 s of graph time from the switch, and it must hold a clearly
    // audible 880 Hz tone.
    WaitUntil([&] { return rig.Graph().PositionMs() > from + 1500; });
    const TSinkMonitor::TMeasure french = second.Stop(0.3);
    EXPECT_GT(french.rms, 0.05);
    EXPECT_NEAR(french.frequency, 880, 40);

    // The mixer's downmix reaches the running graph: the DSP filter takes one channel from then on.
    auto* decoder = dynamic_cast<TDecoderFilter*>(rig.Graph().FindFilter(QStringLiteral("LAV Audio Decoder")));
    ASSERT_NE(decoder, nullptr);
    // Reads the channels field of the first caps structure on the DSP filter's input pin, giving 0
    // when there are no caps. It then drops the caps reference it took.
    const auto dspChannels = [&] {
        GstCaps* caps = rig.Graph().FindFilter(QStringLiteral("DSP Filter"))->PinCaps(TPinDirection::Input, 0);
        int channels = 0;
        if (caps && gst_caps_get_size(caps) > 0) gst_structure_get_int(gst_caps_get_structure(caps, 0), "channels", &channels);
        if (caps) gst_caps_unref(caps);
        return channels;
    };
    // Setting stereo and then mono, each awaited for up to 3000 ms, shows that the decoder's
    // output count reaches the filter downstream while the graph runs.
    EXPECT_TRUE(decoder->SetOutputChannels(2));
    EXPECT_TRUE(WaitUntil([&] { return dspChannels() == 2; }, 3000)) << dspChannels();
    EXPECT_TRUE(decoder->SetOutputChannels(1));
    EXPECT_TRUE(WaitUntil([&] { return dspChannels() == 1; }, 3000)) << dspChannels();
    EXPECT_TRUE(rig.player.MediaLoaded()) << "the graph plays on";

    // A subtitle choice moves the check. Closing afterwards leaves the audio menu empty.
    rig.player.ChooseMenuItem(TMenuKind::Subtitles, 1);
    EXPECT_EQ(Checked(rig.view.menus.subtitles), 1);
    rig.player.CloseClearNotCenter();
    EXPECT_TRUE(rig.view.menus.audio.isEmpty()) << "Close File empties the menus";
}

// The mixer's normalization: a stereo tone mixed down to mono is heard at its channels' level with
// the level-keeping scaling (as designed), and twice as loud without it; the change reaches the
// playing graph.
TEST(StreamMenus, AMonoDownmixIsHeardAtTheChannelsLevelNormalizedAndTwiceAsLoudWithout)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    // The -ac 2 option gives two identical channels of the 440 Hz tone, so an unscaled mono mix
    // doubles the amplitude.
    const QString stereo = Media().Make(QStringLiteral("stereo-tone.mkv"), {"-f", "lavfi", "-i", "sine=f=440:d=30:sample_rate=44100", "-ac", "2", "-c:a", "aac"});
    ASSERT_FALSE(stereo.isEmpty());
    TPlayerRig rig;
    Play(rig, stereo);
    ASSERT_TRUE(rig.player.MediaLoaded()) << rig.view.messages.join(u'|').toStdString();
    auto* decoder = dynamic_cast<TDecoderFilter*>(rig.Graph().FindFilter(QStringLiteral("LAV Audio Decoder")));
    ASSERT_NE(decoder, nullptr);
    // Normalisation is on without being set here.
    EXPECT_TRUE(decoder->Normalised()) << "on as designed";
    ASSERT_TRUE(decoder->SetOutputChannels(1));
    // Each level measured over a second heard after the change has had half a second to arrive.
    const auto levelAfter = [&](const std::function<void()>& change) {
        change();
        const qint64 from = rig.Graph().PositionMs();
        WaitUntil([&] { return rig.Graph().PositionMs() > from + 500; });
        TSinkMonitor monitor;
        monitor.Start();
        const qint64 recording = rig.Graph().PositionMs();
        WaitUntil([&] { return rig.Graph().PositionMs() > recording + 1500; });
        return monitor.StopLast(1.0);
    };
    const TSinkMonitor::TMeasure normalized = levelAfter([] {});
    // The three calls run in order on the same playing graph: normalised, then unnormalised, then
    // normalised again.
    const TSinkMonitor::TMeasure loud = levelAfter([&] { EXPECT_TRUE(decoder->SetNormalised(false)); });
    const TSinkMonitor::TMeasure again = levelAfter([&] { EXPECT_TRUE(decoder->SetNormalised(true)); });
    EXPECT_NEAR(normalized.frequency, 440, 30);
    ASSERT_GT(normalized.rms, 0.01);
    // The unnormalised level must be within 0.3 of twice the normalised level. Switching back must
    // return to within 0.15 of the first level.
    EXPECT_NEAR(loud.rms / normalized.rms, 2.0, 0.3) << normalized.rms << " then " << loud.rms;
    EXPECT_NEAR(again.rms / normalized.rms, 1.0, 0.15) << "normalized again";
    EXPECT_TRUE(rig.player.MediaLoaded()) << "the graph plays on";
}

TEST(StreamMenus, WithEmbeddedSubtitlesOffNoSubtitleItemsAppear)
{
    const QString movie = TwoLanguageMovie();
    ASSERT_FALSE(movie.isEmpty());
    TPlayerRig rig;
    // The setting is written before playback starts. With the value 0, the subtitle menu stays
    // empty while both audio entries remain.
    WriteSetting(QStringLiteral("Global"), QStringLiteral("DirectVobSub"), QStringLiteral("0"));
    Play(rig, movie);
    ASSERT_TRUE(rig.player.MediaLoaded()) << rig.view.messages.join(u'|').toStdString();
    EXPECT_EQ(rig.view.menus.audio.size(), 2);
    EXPECT_TRUE(rig.view.menus.subtitles.isEmpty());
}

TEST(StreamMenus, SixtyChaptersFillThreeColumnsOfTwentyFiveAndTheLastSeeksToItsWholeSecond)
{
    const QString file = SixtyChapters();
    ASSERT_FALSE(file.isEmpty());
    TPlayerRig rig;
    Play(rig, file);
    ASSERT_TRUE(rig.player.MediaLoaded()) << rig.view.messages.join(u'|').toStdString();
    const QList<TMenuEntry>& chapters = rig.view.menus.chapters;
    ASSERT_EQ(chapters.size(), 60);
    QList<int> columnStarts;
    for (int i = 0; i < chapters.size(); ++i)
        if (i == 0 || chapters[i].newColumn) columnStarts << i + 1;
    EXPECT_EQ(columnStarts, (QList<int>{1, 26, 51}));
    EXPECT_EQ(chapters[0].caption, u"[00:00:00] Chapter 1");
    EXPECT_EQ(chapters[1].caption, u"[00:01:00] Chapter 2");
    // Chapter 60's caption time of 01:02:06 is 3600 + 120 + 6 = 3726 s.
    EXPECT_EQ(chapters[59].caption, u"[01:02:06] Sixty");
    EXPECT_EQ(Checked(chapters), 0);

    rig.player.ChooseMenuItem(TMenuKind::Chapters, 59);
    EXPECT_EQ(Checked(rig.view.menus.chapters), 59);
    // The seek lands on the caption's whole second, 3726000 ms, within 1000 ms, and is awaited for
    // up to 5000 ms.
    EXPECT_TRUE(WaitUntil([&] { return std::abs(rig.player.PositionMs() - 3726000) < 1000; }, 5000)) << rig.player.PositionMs();

    // The display timer's walk moves the check to the chapter being heard.
    rig.player.SeekTo(125000);
    // Calling FollowPosition with the sought position moves the check to index 2, the chapter
    // playing at 125 s.
    rig.player.FollowPosition(125000);
    EXPECT_EQ(Checked(rig.view.menus.chapters), 2);
    rig.player.Stop();
    EXPECT_EQ(Checked(rig.view.menus.chapters), 0) << "Stop checks the first chapter";
}

TEST(StreamMenus, ChoosingAnEditionListsItsChapters)
{
    const QString file = TwoEditions();
    // The two-edition file needs mkvmerge, and an empty path means it could not be made.
    if (file.isEmpty()) GTEST_SKIP() << "mkvmerge is not installed";
    TPlayerRig rig;
    Play(rig, file);
    ASSERT_TRUE(rig.player.MediaLoaded()) << rig.view.messages.join(u'|').toStdString();
    EXPECT_EQ(Captions(rig.view.menus.editions), (QStringList{"Edition 1", "Edition 2"}));
    EXPECT_EQ(Checked(rig.view.menus.editions), 0);
    // Edition 1 is checked first and its two chapters fill the menu. Choosing edition 2 replaces
    // them with its three.
    EXPECT_EQ(Captions(rig.view.menus.chapters), (QStringList{"[00:00:00] One", "[00:00:10] Two"}));
    rig.player.ChooseMenuItem(TMenuKind::Editions, 1);
    EXPECT_EQ(Checked(rig.view.menus.editions), 1);
    EXPECT_EQ(Captions(rig.view.menus.chapters), (QStringList{"[00:00:00] Alpha", "[00:00:05] Beta", "[00:00:15] Gamma"}));
    rig.player.ChooseMenuItem(TMenuKind::Chapters, 2);
    // Gamma starts at 15 s, so choosing entry 2 must seek to within 600 ms of 15000 ms.
    EXPECT_TRUE(WaitUntil([&] { return std::abs(rig.player.PositionMs() - 15000) < 600; }, 5000)) << rig.player.PositionMs();
}

TEST(StreamMenus, TheFiltersMenuListsTheConnectedFiltersLastFirstWithoutTheDspFilter)
{
    const QString movie = TwoLanguageMovie();
    ASSERT_FALSE(movie.isEmpty());
    TPlayerRig rig;
    Play(rig, movie);
    ASSERT_TRUE(rig.player.MediaLoaded()) << rig.view.messages.join(u'|').toStdString();
    QStringList expected;
    const auto filters = rig.Graph().Filters();
    // The expected list walks the graph's filters from last to first, keeping those with a
    // connected pin and leaving out the DSP filter.
    for (auto it = filters.rbegin(); it != filters.rend(); ++it)
        if (it->filter->HasConnectedPin() && it->name != u"DSP Filter") expected << it->name;
    EXPECT_EQ(Captions(rig.view.menus.filters), expected);
    EXPECT_TRUE(expected.contains(u"VideoRenderer"));
    EXPECT_TRUE(expected.contains(u"LAV Video Decoder"));
    EXPECT_TRUE(expected.contains(u"LAV Audio Decoder"));
    // Walking in reverse puts the audio decoder ahead of the splitter source, which comes before
    // it in the graph's list.
    EXPECT_LT(expected.indexOf(u"LAV Audio Decoder"), expected.indexOf(u"LAV Splitter Source"));
    // Every filter entry is enabled except DirectVobSub.
    for (const TMenuEntry& e : rig.view.menus.filters) EXPECT_EQ(e.enabled, e.caption != u"DirectVobSub") << e.caption.toStdString();
}

TEST(StreamMenus, CaptionsAndTheirTimes)
{
    struct TCase {
        double seconds;
        QString name;
        QString caption;
    };
    // Times round to the nearest second: 3725.6 becomes 01:02:06 and 59.5 becomes 00:01:00. A tab
    // or a control character becomes a space, and the CRLF pair yields a single space. A negative
    // time shows as zero.
    for (const TCase& c : {TCase{3725.6, "name", "[01:02:06] name"}, TCase{0.4, "A\r\nB\tC", "[00:00:00] A B C"},
                           TCase{59.5, "x\x01y", "[00:01:00] x y"}, TCase{-3, "", "[00:00:00] "}})
        EXPECT_EQ(ChapterCaption(c.seconds, c.name), c.caption);
    // The bool selects the bracketed form used by chapter captions. The plain form starts directly
    // with the time, so 00:03:10 gives 190000 ms.
    EXPECT_EQ(CaptionStartMs(QStringLiteral("[01:02:06] name"), true), 3726000);
    EXPECT_EQ(CaptionStartMs(QStringLiteral("[100:00:00] far"), true), -1) << "a time the caption cannot hold is no jump";
    EXPECT_EQ(CaptionStartMs(QStringLiteral("00:03:10 A - B"), false), 190000);
    EXPECT_EQ(CaptionStartMs(QStringLiteral("garbage"), false), -1);
    // The title is whatever follows the time, and a caption without a time has an empty title.
    EXPECT_EQ(CaptionTitle(QStringLiteral("00:03:10 A - B")), u"A - B");
    EXPECT_EQ(CaptionTitle(QStringLiteral("none")), u"");
}

TEST(StreamMenus, TheEntryBeingHeardIsTheLastStartedOne)
{
    const QList<TMenuEntry> tracks{{"00:00:00 a"}, {"00:05:00 b"}, {"00:10:00 c"}};
    struct TCase {
        qint64 position;
        int entry;
    };
    // Each position picks the last entry whose start it has reached. Exactly 300000 ms already
    // selects the second entry, while 299999 still selects the first.
    for (const TCase& c : {TCase{0, 0}, TCase{299999, 0}, TCase{300000, 1}, TCase{599999, 1}, TCase{600000, 2}, TCase{9999999, 2}})
        EXPECT_EQ(EntryAtPosition(tracks, c.position, false), c.entry) << c.position;
    // A position before the first start checks nothing. A one-entry list yields -1 even when its
    // start has passed.
    EXPECT_EQ(EntryAtPosition({{"[00:00:10] x"}, {"[00:00:20] y"}}, 5000, true), -1) << "before the first nothing is checked";
    EXPECT_EQ(EntryAtPosition({{"00:00:00 only"}}, 5000, false), -1) << "one entry is never walked";
}

TEST(StreamMenus, AFileOfOurSourceFilterIsDescribedInAudioAndInTheDecoderHintsInputLine)
{
    struct TCase {
        QString extension;
        int rate, channels;
        qint64 durationMs, bytes;
        QString caption;
    };
    // The bitrate matches bytes × 8 over the duration cut to whole seconds: 420000 × 8 / 10 s /
    // 1000 = 336 kb/s. A duration of 999 ms cuts to 0 s and gives 0 kb/s, as do 0 bytes. An empty
    // extension drops that leading field and its comma, and channel counts other than 1 and 2 are
    // spelled out.
    for (const TCase& c : {TCase{"MP3", 44100, 2, 10500, 420000, "MP3, 44100 Hz, stereo, 336 kb/s"}, TCase{"", 22050, 1, 999, 5000, "22050 Hz, mono, 0 kb/s"},
                           TCase{"XM", 48000, 6, 60000, 0, "XM, 48000 Hz, 6 channels, 0 kb/s"}})
        EXPECT_EQ(SourceAudioCaption(c.extension, c.rate, c.channels, c.durationMs, c.bytes), c.caption);

    TPlayerRig rig;
    // An XM module from the test sources plays through the player's own source filter.
    Play(rig, test_media::Write(QStringLiteral("menu-square.xm"), test_media::SquareWaveModule()));
    ASSERT_TRUE(rig.player.MediaLoaded()) << rig.view.messages.join(u'|').toStdString();
    ASSERT_EQ(rig.view.menus.audio.size(), 1);
    EXPECT_TRUE(rig.view.menus.audio[0].checked);
    // The played caption has no fixed numbers, so only its shape is checked. The decoder hint must
    // show it as a whole line between Input and Output.
    EXPECT_TRUE(rig.view.menus.audio[0].caption.contains(QRegularExpression(QStringLiteral("\\d+ Hz, (stereo|mono|\\d+ channels), \\d+ kb/s$"))))
        << rig.view.menus.audio[0].caption.toStdString();
    EXPECT_TRUE(rig.view.decoderHint.contains(QStringLiteral("\r\nInput: ") + rig.view.menus.audio[0].caption + QStringLiteral("\r\nOutput: ")))
        << rig.view.decoderHint.toStdString();
}
