// The medium's menus of the real program, chosen from its context menu with the keyboard as a
// user would: what the choice does is heard at the test sound server, seen on the screen and read
// back from the media-player service on a bus of the test's own.
#include "menu_reader_process.h"
#include "platform/store/settings_store.h"
#include "support/bright_span.h"
#include "support/chapter_fixtures.h"
#include "support/file_bytes.h"
#include "support/sound_measure.h"
#include "support/wait_until.h"
#include "support/media_fixtures.h"
#include "support/sink_monitor.h"

#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// One black 320x240 picture for a minute; English audio at 440 Hz and French at 880 Hz; English
// subtitles of a long line of W and German ones of two W, one cue every two seconds.
QString TwoLanguageMovie()
{
    static QTemporaryDir dir;
    const auto srt = [&](const char* name, const char* line) {
        QByteArray cues;
        for (int cue = 0; cue < 30; ++cue)
            cues += QStringLiteral("%1\n00:%2:%3,000 --> 00:%4:%5,000\n%6\n\n")
                        .arg(cue + 1)
                        .arg(cue * 2 / 60, 2, 10, QLatin1Char('0'))
                        .arg(cue * 2 % 60, 2, 10, QLatin1Char('0'))
                        .arg((cue * 2 + 2) / 60, 2, 10, QLatin1Char('0'))
                        .arg((cue * 2 + 2) % 60, 2, 10, QLatin1Char('0'))
                        .arg(QLatin1String(line))
                        .toLatin1();
        const QString path = dir.filePath(QString::fromLatin1(name));
        return WriteBytes(path, cues) ? path : QString();
    };
    return TMediaFixtures::Instance().Make(
        QStringLiteral("menu_two_languages.mkv"),
        {"-f", "lavfi", "-i", "color=black:size=320x240:rate=25:duration=60", "-f", "lavfi", "-i", "sine=f=440:d=60:sample_rate=44100", "-f", "lavfi", "-i",
         "sine=f=880:d=60:sample_rate=44100", "-i", srt("en.srt", "WWWWWWWWWWWWWWWWWW"), "-i", srt("de.srt", "WW"), "-map", "0", "-map", "1", "-map", "2", "-map",
         "3", "-map", "4", "-c:v", "mpeg4", "-c:a", "aac", "-c:s", "srt", "-metadata:s:a:0", "language=eng", "-metadata:s:a:1", "language=fre",
         "-metadata:s:s:0", "language=eng", "-metadata:s:s:1", "language=ger"});
}

// Counted from the bottom of the context menu: Exit, Help, Options, Playlist, then the medium's
// menus that have items (Tracks, Chapters, Editions, Subtitles, Audio, Video, Filters upwards).
constexpr int kMovieSubtitles = -5, kMovieAudio = -6;

} // namespace

// The second audio stream chosen from Audio is heard, and the other subtitle stream chosen from
// Subtitles is drawn in the picture in place of the first.
TEST_F(MenuProcess, TheSecondAudioStreamIsHeardAndTheOtherSubtitleStreamIsDrawn)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    WriteSetting("Global", "VolumeLevel", "100");
    const QString movie = TwoLanguageMovie();
    ASSERT_FALSE(movie.isEmpty());
    TSinkMonitor english;
    english.Start();
    StartPlayer({movie});
    // 240 rows and the compact control panel's 54.
    const TGeometry window = ShownWindow(240 + 54);
    ASSERT_EQ(window.rect.height(), 240 + 54);
    const QPoint video = window.rect.topLeft() + QPoint(window.rect.width() / 2, 80);
    const QRect lowerThird(window.rect.topLeft() + QPoint(0, 160), QSize(window.rect.width(), 80));
    ASSERT_TRUE(Await([&] { return PositionMs() > 2500; })) << "the movie did not play on";
    const TSinkMonitor::TMeasure first = english.StopLast(1.0);
    EXPECT_GT(first.rms, 0.03);
    EXPECT_NEAR(first.frequency, 440, 30);
    // The widest subtitle seen over a while: the long line of the first stream.
    const auto widest = [&](const std::function<bool(int)>& enough) {
        int span = 0;
        Await([&] { return enough(span = BrightSpan(Screen(), lowerThird)); }, 5000);
        return span;
    };
    const int englishSpan = widest([](int span) { return span > 100; });
    EXPECT_GT(englishSpan, 100) << "the first subtitle stream's long line";

    const std::optional<TSinkMonitor::TMeasure> second = HeardAfterChoosing(video, {kMovieAudio, 2});
    ASSERT_TRUE(second) << "the choice failed or playback stopped after it";
    EXPECT_GT(second->rms, 0.03);
    EXPECT_NEAR(second->frequency, 880, 40) << "the French stream is heard";

    ASSERT_TRUE(ChooseFromContextMenu(video, {kMovieSubtitles, 2}));
    const int germanSpan = widest([](int span) { return span > 0 && span < 60; });
    EXPECT_GT(germanSpan, 0) << "the second stream's subtitle is drawn";
    EXPECT_LT(germanSpan, 60) << "its two letters in place of the long line (" << englishSpan << " columns)";
}

// The movie's streams as a screen reader reads its menus: one Video item, two Audio items and two
// Subtitles items, the first of each checked, as the splitter selected them.
TEST_F(MenuReaderProcess, TheMoviesStreamsAreListedWithTheSelectedOnesChecked)
{
    const QString movie = TwoLanguageMovie();
    ASSERT_FALSE(movie.isEmpty());
    StartPlayer({movie});
    const TGeometry window = ShownWindow(240 + 54);
    ASSERT_EQ(window.rect.height(), 240 + 54);
    const QPoint video = window.rect.topLeft() + QPoint(window.rect.width() / 2, 80);
    ASSERT_TRUE(Await([&] { return PositionMs() > 1000; })) << "the movie did not play";
    const struct {
        const char* menu;
        int items;
    } cases[] = {{"Video", 1}, {"Audio", 2}, {"Subtitles", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu);
        const QList<TItem> items = Read(video, {QString::fromLatin1(c.menu)});
        ASSERT_EQ(items.size(), c.items) << Names(items).join(u'|').toStdString();
        for (int i = 0; i < items.size(); ++i) {
            EXPECT_FALSE(items[i].name.isEmpty());
            EXPECT_TRUE(items[i].enabled);
            EXPECT_EQ(items[i].checked, i == 0) << items[i].name.toStdString();
        }
        if (c.items == 2) {
            EXPECT_NE(items[0].name, items[1].name) << "each stream is told apart";
        }
    }
}

// The sixty chapters as a screen reader reads them: three columns from 1, 26 and 51, each column's
// items made as it opens, the sixtieth at 3725.6 s read "[01:02:06] Sixty", the first checked.
TEST_F(MenuReaderProcess, SixtyChaptersAreReadInColumnsFromOneTwentySixAndFiftyOne)
{
    const QString file = chapter_fixtures::SixtyChapters();
    ASSERT_FALSE(file.isEmpty());
    const TGeometry window = StartPlaying(file);
    ASSERT_FALSE(window.rect.isEmpty()) << "the file did not play";
    const QPoint inside = window.rect.center();
    EXPECT_EQ(Names(Read(inside, {"Chapters"})), (QStringList{"1–25", "26–50", "51–60"}));
    const QList<TItem> first = Read(inside, {"Chapters", "1–25"});
    ASSERT_EQ(first.size(), 25);
    EXPECT_EQ(first[0].name, u"[00:00:00] Chapter 1");
    EXPECT_TRUE(first[0].checked);
    const QList<TItem> third = Read(inside, {"Chapters", "51–60"});
    ASSERT_EQ(third.size(), 10) << Names(third).join(u'|').toStdString();
    EXPECT_EQ(third[0].name, u"[00:50:00] Chapter 51");
    EXPECT_EQ(third[9].name, u"[01:02:06] Sixty");
    EXPECT_FALSE(third[9].checked);
}

// Sixty chapters in three columns of the Chapters menu: the last item of the third column is the
// sixtieth chapter, at 3725.6 s, and the first items of the second and third columns are the
// 26th and 51st; choosing each seeks to its whole second.
TEST_F(MenuProcess, AChapterChosenFromItsColumnSeeksToItsWholeSecond)
{
    const QString file = chapter_fixtures::SixtyChapters();
    ASSERT_FALSE(file.isEmpty());
    const TGeometry window = StartPlaying(file);
    ASSERT_FALSE(window.rect.isEmpty()) << "the file did not play";
    const QPoint inside = window.rect.center();
    const struct {
        int column, item;
        qint64 ms;
    } cases[] = {{3, -1, 3726000}, {2, 1, 1500000}, {3, 1, 3000000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ms);
        // Chapters is above Playlist: the file has no cue tracks.
        ASSERT_TRUE(ChooseFromContextMenu(inside, {-5, c.column, c.item}));
        qint64 seen = -1;
        EXPECT_TRUE(ReachesPosition(c.ms, 1000, &seen)) << seen;
    }
}

// Choosing the second edition lists its chapters: the second chapter item seeks to 10 s in the
// first edition and back to 5 s in the second.
TEST_F(MenuProcess, AnEditionChosenFromEditionsRebuildsTheChapters)
{
    const QString file = chapter_fixtures::TwoEditions();
    if (file.isEmpty()) GTEST_SKIP() << "mkvmerge is not installed";
    const TGeometry window = StartPlaying(file);
    ASSERT_FALSE(window.rect.isEmpty()) << "the file did not play";
    const QPoint inside = window.rect.center();
    constexpr int kChapters = -5, kEditions = -6;
    qint64 seen = -1;
    ASSERT_TRUE(ChooseFromContextMenu(inside, {kChapters, 2}));
    EXPECT_TRUE(ReachesPosition(10000, 1000, &seen)) << "\"Two\" of the first edition: " << seen;
    ASSERT_TRUE(ChooseFromContextMenu(inside, {kEditions, 2}));
    ASSERT_TRUE(ChooseFromContextMenu(inside, {kChapters, 2}));
    EXPECT_TRUE(ReachesPosition(5000, 1000, &seen)) << "\"Beta\" of the second edition: " << seen;
}

// Each item of the Filters menu opens its filter's property frame captioned with its name: the
// renderers and decoders, the decoders before the splitter, never the DSP filter. In the audio decoder's
// frame the mixer's mono downmix reaches the playing stream: a tone heard on the left channel
// only is heard on both.
TEST_F(MenuProcess, TheFiltersMenuOpensEachFiltersPagesAndTheAudioDecodersDownmixIsHeard)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    WriteSetting("Global", "VolumeLevel", "100");
    const QString movie = TMediaFixtures::Instance().Make(QStringLiteral("menu_left_tone.mkv"),
                                                          {"-f", "lavfi", "-i", "color=black:size=320x240:rate=25:duration=60", "-f", "lavfi", "-i",
                                                           "aevalsrc=0.3*sin(2*PI*440*t)|0:s=44100:d=60", "-c:v", "mpeg4", "-c:a", "aac"});
    ASSERT_FALSE(movie.isEmpty());
    const auto levels = [](TSinkMonitor& monitor) {
        const QString file = monitor.StopRecording();
        const double from = std::max(0.0, TSoundMeasure::Of(file).seconds - 1.0);
        return std::pair{TSoundMeasure::OfChannel(file, 1, from).rms, TSoundMeasure::OfChannel(file, 2, from).rms};
    };
    TSinkMonitor stereo(QStringLiteral("test_sink.monitor"), 2);
    stereo.Start();
    StartPlayer({movie});
    const TGeometry window = ShownWindow(240 + 54);
    ASSERT_EQ(window.rect.height(), 240 + 54);
    const QPoint video = window.rect.topLeft() + QPoint(window.rect.width() / 2, 80);
    ASSERT_TRUE(Await([&] { return PositionMs() > 2500; })) << "the movie did not play on";
    const auto [left, right] = levels(stereo);
    EXPECT_GT(left, 0.05);
    EXPECT_LT(right, left / 20) << "the tone is on the left only";

    // Filters is above Video and Audio: the file has neither subtitles nor chapters. Each item's
    // frame is captioned with its name and closed with Escape.
    constexpr int kFilters = -7;
    const auto open = [&](int item) {
        if (!ChooseFromContextMenu(video, {kFilters, item}, 1)) return QString();
        const QStringList frames = OtherWindows(window);
        // The frame takes keys once it has shown.
        QTest::qWait(500);
        return frames.size() == 1 ? frames.first() : QString();
    };
    // Escape until the frame has gone (a key that arrives while it is still being shown is lost).
    const auto close = [&](const QString& frame) {
        return Await([&] {
            Run("xdotool", {"key", "--window", frame, "Escape"});
            return Await([&] { return OtherWindows(window).isEmpty(); }, 1000);
        }, 5000);
    };
    QStringList captions;
    for (int item = 1; item <= 10; ++item) {
        const QString frame = open(item);
        ASSERT_FALSE(frame.isEmpty()) << "item " << item << " opened no frame";
        const QString caption = QString::fromUtf8(Run("xdotool", {"getwindowname", frame})).trimmed();
        ASSERT_TRUE(close(frame)) << caption.toStdString() << " did not close";
        // Past the last item the keyboard comes round to the first again.
        if (captions.contains(caption)) break;
        captions << caption;
    }
    const std::string listed = captions.join(u'|').toStdString();
    for (const char* name : {"VideoRenderer", "LAV Video Decoder", "LAV Audio Decoder", "LAV Splitter Source"})
        EXPECT_TRUE(captions.contains(QString::fromLatin1(name))) << name << " not in " << listed;
    EXPECT_LT(captions.indexOf(u"LAV Audio Decoder"), captions.indexOf(u"LAV Splitter Source")) << listed;
    EXPECT_LT(captions.indexOf(u"LAV Video Decoder"), captions.indexOf(u"LAV Splitter Source")) << listed;
    EXPECT_FALSE(captions.contains(u"DSP Filter")) << listed;
    const QString audioDecoder = open(int(captions.indexOf(u"LAV Audio Decoder")) + 1);
    ASSERT_FALSE(audioDecoder.isEmpty());

    // The Mixer tab, its output channels, and the next choice there: mono.
    TSinkMonitor mixed(QStringLiteral("test_sink.monitor"), 2);
    for (const char* key : {"alt+m", "alt+o", "Down"}) {
        Run("xdotool", {"key", "--window", audioDecoder, QString::fromLatin1(key)});
        QTest::qWait(300);
    }
    qint64 from = PositionMs();
    ASSERT_TRUE(Await([&] { return PositionMs() > from + 700; })) << "playback stopped after the change";
    mixed.Start();
    from = PositionMs();
    ASSERT_TRUE(Await([&] { return PositionMs() > from + 1500; }));
    const auto [monoLeft, monoRight] = levels(mixed);
    EXPECT_GT(monoRight, 0.03) << "the mix reaches the right channel";
    EXPECT_NEAR(monoRight / monoLeft, 1.0, 0.1) << monoLeft << " and " << monoRight;
    EXPECT_TRUE(close(audioDecoder));
}

// A chapter chosen while a movie with embedded subtitles plays seeks there and plays on: the
// flushing seek once stood the graph still with the subtitle filter.
TEST_F(MenuProcess, AChapterOfAMovieWithEmbeddedSubtitlesSeeksThereAndPlaysOn)
{
    const QString movie = TwoLanguageMovie();
    ASSERT_FALSE(movie.isEmpty());
    static QTemporaryDir dir;
    const QString metadata = dir.filePath(QStringLiteral("chapters.txt"));
    ASSERT_TRUE(WriteBytes(metadata, ";FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1\nSTART=0\nEND=30\ntitle=A\n[CHAPTER]\nTIMEBASE=1/1\nSTART=30\nEND=60\ntitle=B\n"));
    const QString chaptered = TMediaFixtures::Instance().Make(QStringLiteral("menu_subtitled_chapters.mkv"),
                                                              {"-i", movie, "-i", metadata, "-map", "0", "-map_chapters", "1", "-c", "copy"});
    ASSERT_FALSE(chaptered.isEmpty());
    StartPlayer({chaptered});
    const TGeometry window = ShownWindow(240 + 54);
    ASSERT_EQ(window.rect.height(), 240 + 54);
    ASSERT_TRUE(Await([&] { return PositionMs() > 1500; })) << "the movie did not play";
    // Chapters is above Playlist: the movie has no cue tracks.
    ASSERT_TRUE(ChooseFromContextMenu(window.rect.topLeft() + QPoint(window.rect.width() / 2, 80), {-5, 2}));
    qint64 seen = -1;
    EXPECT_TRUE(ReachesPosition(30000, 1500, &seen)) << seen;
    EXPECT_TRUE(Await([&] { return PositionMs() > 32000; }, 10000)) << "the movie did not play on: " << PositionMs();
}

// With "Auto-load embedded subtitles" off the movie's two subtitle streams draw nothing and give
// Subtitles no item: the keyboard passes over it as over any empty menu, so the fifth item from
// the bottom is Audio, whose second stream is then heard.
TEST_F(MenuProcess, WithEmbeddedSubtitlesOffNoSubtitleIsDrawnAndSubtitlesHasNoItems)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    WriteSetting("Global", "VolumeLevel", "100");
    WriteSetting("Global", "DirectVobSub", "0");
    const QString movie = TwoLanguageMovie();
    ASSERT_FALSE(movie.isEmpty());
    StartPlayer({movie});
    const TGeometry window = ShownWindow(240 + 54);
    ASSERT_EQ(window.rect.height(), 240 + 54);
    const QPoint video = window.rect.topLeft() + QPoint(window.rect.width() / 2, 80);
    const QRect lowerThird(window.rect.topLeft() + QPoint(0, 160), QSize(window.rect.width(), 80));
    ASSERT_TRUE(Await([&] { return PositionMs() > 2500; })) << "the movie did not play on";
    // A cue is on the screen all the time: a few looks over two cues would each have seen it.
    int drawn = 0;
    for (qint64 from = PositionMs(); PositionMs() < from + 4000;) {
        drawn = std::max(drawn, BrightSpan(Screen(), lowerThird));
        QTest::qWait(300);
    }
    EXPECT_EQ(drawn, 0) << "a subtitle was drawn " << drawn << " columns wide";

    const std::optional<TSinkMonitor::TMeasure> heard = HeardAfterChoosing(video, {kMovieSubtitles, 2});
    ASSERT_TRUE(heard) << "the choice failed or playback stopped after it";
    EXPECT_GT(heard->rms, 0.03);
    EXPECT_NEAR(heard->frequency, 880, 40) << "the item chosen was the French audio stream, not a subtitle stream";
}
