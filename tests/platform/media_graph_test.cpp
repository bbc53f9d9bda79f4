/*
 * Integration tests that build media graphs from generated fixture files and connect a splitter's
 * output pins to decoders and renderers. They then drive each graph through pause, seek, rate
 * change and run until the graph signals completion. Each test owns its TMediaGraph, and the
 * filter pointers returned by AddFilter or FindFilter are used only while that graph lives.
 * Signals are watched with QSignalSpy on the test thread, so every wait pumps the Qt event loop
 * with QTest::qWait. Where a sound server is present, TSinkMonitor measures the level and pitch
 * actually played; a last group checks the gain that undoes a channel mix's scaling.
 */
#include "platform/graph/media_graph.h"

#include "platform/graph/audio_renderer_filter.h"
#include "platform/graph/decoder_filter.h"
#include "platform/graph/element_filter.h"
#include "platform/graph/error_description.h"
#include "platform/graph/filter_class_ids.h"
#include "platform/graph/mix_gain.h"
#include "platform/graph/splitter_filter.h"
#include "platform/graph/video_renderer_filter.h"
#include "support/media_fixtures.h"
#include "support/sink_monitor.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Every helper and test reaches the same fixture instance through this accessor.
TMediaFixtures& Media() { return TMediaFixtures::Instance(); }

// A 440 Hz tone of 2.0 s with libmp3lame; the first test checks the graph's duration against these
// 2 seconds.
QString TwoSecondMp3() { return Media().Tone("tone440.mp3", 440, 2.0, {"-c:a", "libmp3lame"}); }

// Returns the path even when opening fails, so a failed write shows up later as a file that does
// not load rather than as an error here.
QString WriteText(const QString& name, const QByteArray& text)
{
    QFile file(Media().Path(name));
    if (file.open(QIODevice::WriteOnly)) file.write(text);
    return file.fileName();
}

// Video, two audio streams of different tones, a subtitle stream and chapters.
QString MultiStreamMkv()
{
    // The cue runs from 0.2 s to 3 s; the subtitle-drawing test samples the frame at 1 s, inside
    // it.
    const QString srt = WriteText("cues.srt", "1\n00:00:00,200 --> 00:00:03,000\nHello\n\n");
    // Chapter times are in milliseconds (TIMEBASE 1/1000): two chapters split the 3 s at 1.5 s,
    // read back by the splitter test as marker 2 at 1.5 s named Middle.
    const QString chapters = WriteText("chapters.txt", ";FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=1500\ntitle=Opening\n"
                                                      "[CHAPTER]\nTIMEBASE=1/1000\nSTART=1500\nEND=3000\ntitle=Middle\n");
    // Inputs 0 to 4 are video, the 440 Hz and 1000 Hz tones, the cue file and the chapter file;
    // mapping the first four gives the streams in that order, while input 4 supplies only metadata
    // and chapters. The audio tracks are tagged eng and fra so they differ in more than pitch.
    return Media().Make("multi.mkv", {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:d=3", "-f", "lavfi", "-i",
                                      "sine=f=440:d=3", "-f", "lavfi", "-i", "sine=f=1000:d=3", "-i", srt, "-i", chapters,
                                      "-map", "0", "-map", "1", "-map", "2", "-map", "3", "-map_metadata", "4",
                                      "-map_chapters", "4", "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac",
                                      "-c:s", "srt", "-metadata:s:a:0", "language=eng", "-metadata:s:a:1", "language=fra"});
}

// Runs the event loop until the signal arrived or the time is up.
bool WaitFor(QSignalSpy& spy, int ms)
{
    // qWait spins the event loop, which is what lets queued signals reach the spy; a plain sleep
    // would never see them arrive.
    QElapsedTimer timer;
    timer.start();
    while (spy.isEmpty() && timer.elapsed() < ms) QTest::qWait(10);
    return !spy.isEmpty();
}

TSplitterFilter* AddSplitter(TMediaGraph& graph)
{
    // The static cast relies on AddFilter returning the filter just added; Parse mode is used by
    // every test that loads a file this way.
    return static_cast<TSplitterFilter*>(
        graph.AddFilter(std::make_unique<TSplitterFilter>(TSplitterFilter::TMode::Parse), QStringLiteral("LAV Splitter Source")));
}

} // namespace

// An MP3 yields one output pin, so rendering it builds only an audio chain and leaves the video
// renderer unconnected.
TEST(MediaGraph, Mp3PlaysToTheEndWithEventsOnTheUiThread)
{
    const QString file = TwoSecondMp3();
    ASSERT_FALSE(file.isEmpty());
    TMediaGraph graph;
    TSplitterFilter* splitter = AddSplitter(graph);
    ASSERT_EQ(graph.LoadSource(splitter, file), hr::S_OK);
    ASSERT_EQ(splitter->PinCount(TPinDirection::Output), 1);
    ASSERT_EQ(graph.RenderPin(splitter, 0), hr::S_OK);
    EXPECT_NE(graph.FindFilter(QStringLiteral("DirectSound Audio Renderer")), nullptr);
    EXPECT_FALSE(graph.VideoRenderer().HasConnectedInput());

    QThread* eventThread = nullptr;
    // Records which thread emits graphComplete; comparing it with the test thread afterwards shows
    // the event is delivered on the UI thread and not on a streaming thread.
    QObject::connect(&graph, &TMediaGraph::graphComplete, [&] { eventThread = QThread::currentThread(); });
    QSignalSpy complete(&graph, &TMediaGraph::graphComplete);
    ASSERT_EQ(graph.Run(), hr::S_OK);
    // 300 ms of playback, so that the duration is known and the position has moved past zero
    // before both are read.
    QTest::qWait(300);
    EXPECT_NEAR(double(graph.DurationMs()), 2000.0, 80.0);
    EXPECT_GT(graph.PositionMs(), 0);
    ASSERT_TRUE(WaitFor(complete, 10000));
    EXPECT_EQ(eventThread, QThread::currentThread());
}

TEST(MediaGraph, EveryCommonFormatSeeksChangesRateAndEnds)
{
    // Each entry's codec arguments follow a 3 s 440 Hz sine input; the mp4 entry also adds a video
    // input, so only that file should connect the video renderer.
    const struct {
        const char* name;
        QStringList codec;
        bool video;
    } formats[] = {
        {"small.mp4", {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:d=3", "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac"}, true},
        {"tone.ogg", {"-c:a", "libvorbis"}, false},
        {"tone.wav", {}, false},
        {"tone.mp3", {"-c:a", "libmp3lame"}, false},
        {"tone.m4a", {"-c:a", "aac"}, false},
    };
    for (const auto& f : formats) {
        const QString file = Media().Make(QString::fromLatin1(f.name), QStringList{"-f", "lavfi", "-i", "sine=f=440:d=3"} + f.codec);
        ASSERT_FALSE(file.isEmpty()) << f.name;
        TMediaGraph graph;
        TSplitterFilter* splitter = AddSplitter(graph);
        ASSERT_EQ(graph.LoadSource(splitter, file), hr::S_OK) << f.name;
        // Every output pin is rendered, so the mp4 gets both its audio and its video chain.
        for (int pin = 0; pin < splitter->PinCount(TPinDirection::Output); ++pin) ASSERT_EQ(graph.RenderPin(splitter, pin), hr::S_OK) << f.name;
        EXPECT_EQ(graph.VideoRenderer().HasConnectedInput(), f.video) << f.name;
        // Pause followed by WaitForState lets the graph preroll; duration and seeking are checked
        // only once it has settled.
        ASSERT_EQ(graph.Pause(), hr::S_OK);
        ASSERT_EQ(graph.WaitForState(5000), hr::S_OK) << f.name;
        EXPECT_NEAR(double(graph.DurationMs()), 3000.0, 100.0) << f.name;
        ASSERT_EQ(graph.SetPositionMs(1000), hr::S_OK) << f.name;
        // The seek's result was already checked; this call only waits for the graph to settle
        // before the position is read, so its result is ignored.
        graph.WaitForState(5000);
        EXPECT_NEAR(double(graph.PositionMs()), 1000.0, 60.0) << f.name;
        QSignalSpy complete(&graph, &TMediaGraph::graphComplete);
        ASSERT_EQ(graph.Run(), hr::S_OK);
        // The rate is doubled for 300 ms and then restored, so the rest of the 3 s plays at normal
        // speed well inside the 10 s wait, and Rate() must report exactly the value set.
        ASSERT_EQ(graph.SetRate(2.0), hr::S_OK);
        QTest::qWait(300);
        ASSERT_EQ(graph.SetRate(1.0), hr::S_OK);
        EXPECT_EQ(graph.Rate(), 1.0);
        ASSERT_TRUE(WaitFor(complete, 10000)) << f.name;
    }
}

TEST(MediaGraph, SoundReachesTheSinkAndVolumeZeroSilencesIt)
{
    // Skipped rather than failed where no monitoring sound server exists.
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    const QString file = Media().Tone("tone440_long.mp3", 440, 3.0, {"-c:a", "libmp3lame"});
    // Each pass builds a fresh graph and sets the volume before any filter is added, so the test
    // expects the setting to reach the renderer that RenderPin creates later.
    for (const int volume : {10000, 0}) {
        TMediaGraph graph;
        graph.SetVolume(volume);
        TSplitterFilter* splitter = AddSplitter(graph);
        ASSERT_EQ(graph.LoadSource(splitter, file), hr::S_OK);
        ASSERT_EQ(graph.RenderPin(splitter, 0), hr::S_OK);
        // The monitor starts after rendering but before Run, so it captures the whole playback.
        TSinkMonitor monitor;
        monitor.Start();
        QSignalSpy complete(&graph, &TMediaGraph::graphComplete);
        ASSERT_EQ(graph.Run(), hr::S_OK);
        ASSERT_TRUE(WaitFor(complete, 10000));
        const auto measured = monitor.Stop();
        if (volume > 0) {
            // A sine with a peak of 1/8 has an RMS of about 0.088, so 0.04 leaves room for losses
            // on the way to the sink.
            EXPECT_GT(measured.rms, 0.04) << "volume " << volume; // the tone peaks at 1/8
            EXPECT_NEAR(measured.frequency, 440.0, 40.0);
        } else {
            // At volume 0 an RMS below 0.001 means practically nothing reached the sink.
            EXPECT_LT(measured.rms, 0.001);
        }
    }
}

TEST(MediaGraph, SplitterListsStreamsInPinOrderAndSwitchesAudio)
{
    const QString file = MultiStreamMkv();
    ASSERT_FALSE(file.isEmpty());
    TMediaGraph graph;
    TSplitterFilter* splitter = AddSplitter(graph);
    ASSERT_EQ(graph.LoadSource(splitter, file), hr::S_OK);
    // Three pins for four streams: video, one audio and the subtitle; only one of the two audio
    // tracks is exposed on the audio pin at a time.
    ASSERT_EQ(splitter->PinCount(TPinDirection::Output), 3);
    // The caps come back owned by the caller, hence the unref; a null result is not unreffed.
    const auto pinType = [&](int pin) {
        GstCaps* caps = splitter->PinCaps(TPinDirection::Output, pin);
        const QString type = gst_util::MediaTypeOf(caps);
        if (caps) gst_caps_unref(caps);
        return type;
    };
    EXPECT_TRUE(pinType(0).startsWith(u"video/"));
    EXPECT_TRUE(pinType(1).startsWith(u"audio/"));
    EXPECT_TRUE(pinType(2).startsWith(u"text/"));

    // StreamCount counts streams, not pins: four here, with the two audio tracks numbered one
    // after the other.
    ASSERT_EQ(splitter->StreamCount(), 4);
    QStringList names;
    int audioStreams = 0;
    int firstAudio = -1;
    // firstAudio is the index of the first audio stream; the checks below take the second track to
    // be firstAudio + 1.
    for (int i = 0; i < splitter->StreamCount(); ++i) {
        const auto info = splitter->StreamInfo(i);
        names << info.name;
        if (info.kind == TStreamKind::Audio) {
            if (firstAudio < 0) firstAudio = i;
            ++audioStreams;
        }
    }
    EXPECT_EQ(audioStreams, 2);
    // QStringList::filter matches substrings, so each kind prefix (V:, A:, S:) is counted wherever
    // it appears in a name.
    EXPECT_EQ(names.filter(QStringLiteral("V: ")).size(), 1) << names.join(u'|').toStdString();
    EXPECT_EQ(names.filter(QStringLiteral("A: ")).size(), 2);
    EXPECT_EQ(names.filter(QStringLiteral("S: ")).size(), 1);
    // Only the first audio track starts enabled.
    EXPECT_TRUE(splitter->StreamInfo(firstAudio).enabled);
    EXPECT_FALSE(splitter->StreamInfo(firstAudio + 1).enabled);
    EXPECT_EQ(splitter->StreamInfo(0).kind, TStreamKind::Video) << "numbered video, audio, subtitles";
    EXPECT_EQ(splitter->StreamInfo(3).kind, TStreamKind::Subtitle);

    // Markers are numbered from 1: marker 2 is the second chapter at 1.5 s, while 0 and 3 fall
    // outside the two markers and give E_INVALIDARG.
    ASSERT_EQ(splitter->MarkerCount(), 2);
    double seconds = -1;
    QString name;
    ASSERT_EQ(splitter->MarkerTime(2, &seconds), hr::S_OK);
    ASSERT_EQ(splitter->MarkerName(2, &name), hr::S_OK);
    EXPECT_DOUBLE_EQ(seconds, 1.5);
    EXPECT_EQ(name, QStringLiteral("Middle"));
    EXPECT_EQ(splitter->MarkerTime(3, &seconds), hr::E_INVALIDARG);
    EXPECT_EQ(splitter->MarkerTime(0, &seconds), hr::E_INVALIDARG);

    ASSERT_EQ(graph.RenderPin(splitter, 0), hr::S_OK);
    ASSERT_EQ(graph.RenderPin(splitter, 1), hr::S_OK);
    EXPECT_TRUE(graph.VideoRenderer().HasConnectedInput());

    // Without a sound server the switch is still exercised; only the heard frequency goes
    // unchecked.
    const bool measure = TSinkMonitor::Available();
    TSinkMonitor monitor;
    if (measure) monitor.Start();
    // A second EnableStream on a stream already enabled returns S_FALSE rather than an error.
    ASSERT_EQ(splitter->EnableStream(firstAudio + 1), hr::S_OK);
    EXPECT_EQ(splitter->EnableStream(firstAudio + 1), hr::S_FALSE);
    EXPECT_TRUE(splitter->StreamInfo(firstAudio + 1).enabled);
    QSignalSpy complete(&graph, &TMediaGraph::graphComplete);
    ASSERT_EQ(graph.Run(), hr::S_OK);
    ASSERT_TRUE(WaitFor(complete, 15000));
    // After the run the renderer keeps its native size and last image; 3 s at 25 fps is 75 frames,
    // so more than 50 rendered means most of them reached it.
    EXPECT_EQ(graph.VideoRenderer().NativeSize(), QSize(320, 240));
    EXPECT_GT(graph.VideoRenderer().FramesRendered(), 50u);
    EXPECT_FALSE(graph.VideoRenderer().CurrentImage().isNull());
    if (measure) {
        // The 1000 Hz tone belongs only to the second audio track, so hearing it shows the switch
        // took effect.
        EXPECT_NEAR(monitor.Stop(0.5).frequency, 1000.0, 80.0) << "the second audio stream is heard";
    }
}

TEST(MediaGraph, SwitchingToAnAudioStreamOfAnotherCodecWhilePlaying)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    // The tracks differ in codec and pitch, aac at 440 Hz and ac3 at 1000 Hz, so a switch needs
    // another decoder and is audible.
    const QString file = Media().Make("aac_ac3.mkv", {"-f", "lavfi", "-i", "sine=f=440:d=4", "-f", "lavfi", "-i", "sine=f=1000:d=4",
                                                      "-map", "0", "-map", "1", "-c:a:0", "aac", "-c:a:1", "ac3"});
    TMediaGraph graph;
    TSplitterFilter* splitter = AddSplitter(graph);
    ASSERT_EQ(graph.LoadSource(splitter, file), hr::S_OK);
    ASSERT_EQ(graph.RenderPin(splitter, 0), hr::S_OK);
    // The test expects RenderPin to insert a decoder named Audio Decoder; dynamic_cast checks that
    // it really is a TDecoderFilter.
    auto* decoder = dynamic_cast<TDecoderFilter*>(graph.FindFilter(QStringLiteral("Audio Decoder")));
    ASSERT_NE(decoder, nullptr);
    // Kept to compare after the switch: a different name shows the decoder changed for the new
    // codec.
    const QString first = decoder->DecoderName();

    TSinkMonitor monitor;
    monitor.Start();
    QSignalSpy complete(&graph, &TMediaGraph::graphComplete);
    ASSERT_EQ(graph.Run(), hr::S_OK);
    QTest::qWait(1000);
    // The switch comes one second into the 4 s playback, while the graph is running.
    ASSERT_EQ(splitter->EnableStream(1), hr::S_OK);
    ASSERT_TRUE(WaitFor(complete, 10000));
    const auto late = monitor.Stop(2.0);
    EXPECT_NEAR(late.frequency, 1000.0, 80.0) << "the AC-3 stream is heard after the switch";
    EXPECT_GT(late.rms, 0.02);
    EXPECT_NE(decoder->DecoderName(), first);
}

TEST(MediaGraph, EditionsAreListedAfterTheStreamsAndChooseTheChapters)
{
    // Two editions: the first with chapters at 0 and 1 s, the second with three at 0, 0.5 and 2 s.
    const QString editions = WriteText("editions.xml", R"(<?xml version="1.0"?>
<Chapters>
 <EditionEntry>
  <ChapterAtom><ChapterTimeStart>00:00:00.000</ChapterTimeStart><ChapterDisplay><ChapterString>Start</ChapterString></ChapterDisplay></ChapterAtom>
  <ChapterAtom><ChapterTimeStart>00:00:01.000</ChapterTimeStart><ChapterDisplay><ChapterString>Second</ChapterString></ChapterDisplay></ChapterAtom>
 </EditionEntry>
 <EditionEntry>
  <ChapterAtom><ChapterTimeStart>00:00:00.000</ChapterTimeStart><ChapterDisplay><ChapterString>Cut start</ChapterString></ChapterDisplay></ChapterAtom>
  <ChapterAtom><ChapterTimeStart>00:00:00.500</ChapterTimeStart><ChapterDisplay><ChapterString>Cut middle</ChapterString></ChapterDisplay></ChapterAtom>
  <ChapterAtom><ChapterTimeStart>00:00:02.000</ChapterTimeStart><ChapterDisplay><ChapterString>Cut end</ChapterString></ChapterDisplay></ChapterAtom>
 </EditionEntry>
</Chapters>
)");
    const QString file = Media().Path("editions.mkv");
    QProcess mkvmerge;
    // The merge keeps the multi-stream file's streams but drops its own chapters, replacing them
    // with the two editions from the XML.
    mkvmerge.start(QStringLiteral("mkvmerge"), {"-q", "-o", file, "--chapters", editions, "--no-chapters", MultiStreamMkv()});
    ASSERT_TRUE(mkvmerge.waitForFinished(60000));
    ASSERT_LT(mkvmerge.exitCode(), 2) << mkvmerge.readAllStandardOutput().toStdString(); // 1 is warnings only

    TMediaGraph graph;
    TSplitterFilter* splitter = AddSplitter(graph);
    ASSERT_EQ(graph.LoadSource(splitter, file), hr::S_OK);
    // Editions are listed as streams after the four media streams, at indices 4 and 5.
    ASSERT_EQ(splitter->StreamCount(), 6) << "four streams and two editions";
    const auto first = splitter->StreamInfo(4);
    const auto second = splitter->StreamInfo(5);
    EXPECT_EQ(first.kind, TStreamKind::Edition);
    EXPECT_TRUE(first.name.startsWith(u"E:"));
    EXPECT_TRUE(first.mediaType.isEmpty());
    EXPECT_TRUE(first.enabled);
    EXPECT_FALSE(second.enabled);
    // The first edition is enabled at load, so the markers are its two chapters.
    EXPECT_EQ(splitter->MarkerCount(), 2);

    // Enabling the second edition swaps the markers for its three chapters; marker 3, the last, is
    // Cut end.
    ASSERT_EQ(splitter->EnableStream(5), hr::S_OK);
    EXPECT_TRUE(splitter->StreamInfo(5).enabled);
    ASSERT_EQ(splitter->MarkerCount(), 3);
    QString name;
    splitter->MarkerName(3, &name);
    EXPECT_EQ(name, QStringLiteral("Cut end"));
    // Index 6 is one past the last of the six entries.
    EXPECT_EQ(splitter->EnableStream(6), hr::E_INVALIDARG);
}

TEST(MediaGraph, DecodersInTheGraphAreUsedAndSubtitlesAreDrawnOnTheVideo)
{
    TMediaGraph graph;
    TSplitterFilter* splitter = AddSplitter(graph);
    ASSERT_EQ(graph.LoadSource(splitter, MultiStreamMkv()), hr::S_OK);
    // Both decoders are added before any rendering; the test expects RenderPin later to use the
    // audio decoder already in the graph instead of inserting one named Audio Decoder.
    auto* videoDecoder = static_cast<TDecoderFilter*>(graph.AddFilter(
        std::make_unique<TDecoderFilter>(filter_class::kVideoDecoder, TFilterRole::VideoDecoder, true), QStringLiteral("LAV Video Decoder")));
    auto* audioDecoder = static_cast<TDecoderFilter*>(graph.AddFilter(
        std::make_unique<TDecoderFilter>(filter_class::kAudioDecoder, TFilterRole::AudioDecoder, true), QStringLiteral("LAV Audio Decoder")));
    // The subtitle filter takes video on input 0 and subtitle text on input 1.
    ASSERT_NE(graph.AddFilter(MakeSubtitleFilter(), QStringLiteral("DirectVobSub")), nullptr);

    // Video through the decoder into the subtitle filter, then the subtitle stream into it.
    ASSERT_EQ(graph.ConnectPins(splitter, 0, videoDecoder, 0), hr::S_OK);
    auto* subtitles = graph.FindFilter(QStringLiteral("DirectVobSub"));
    // The chain runs splitter video, decoder, subtitle filter, renderer; the text pin (splitter
    // pin 2) then joins the subtitle filter's second input.
    ASSERT_EQ(graph.ConnectPins(videoDecoder, 0, subtitles, 0), hr::S_OK);
    ASSERT_EQ(graph.ConnectPins(subtitles, 0, graph.FindFilter(QStringLiteral("VideoRenderer")), 0), hr::S_OK);
    ASSERT_EQ(graph.ConnectPins(splitter, 2, subtitles, 1), hr::S_OK);
    ASSERT_EQ(graph.RenderPin(splitter, 1), hr::S_OK);
    // avdec_ is the prefix of the libav decoder elements, so the name shows a real decoder was
    // chosen.
    EXPECT_TRUE(videoDecoder->DecoderName().startsWith(u"avdec_")) << videoDecoder->DecoderName().toStdString();
    EXPECT_TRUE(audioDecoder->DecoderName().startsWith(u"avdec_")) << "the audio pin used the decoder already in the graph";
    EXPECT_EQ(graph.FindFilter(QStringLiteral("Audio Decoder")), nullptr);

    // The cue "Hello" shows from 0.2 s to 3 s: the lower middle of the picture differs from the
    // same frame of a graph without the subtitle stream.
    const auto frameAt = [](TMediaGraph& g, qint64 ms) {
        // Pauses, notes the frame count, seeks and waits up to 5 s for a new frame, so the image
        // returned is the one decoded after the seek rather than a stale one.
        g.Pause();
        QTest::qWait(200);
        const quint64 frames = g.VideoRenderer().FramesRendered();
        g.SetPositionMs(ms);
        QElapsedTimer timer;
        timer.start();
        while (g.VideoRenderer().FramesRendered() == frames && timer.elapsed() < 5000) QTest::qWait(10);
        return g.VideoRenderer().CurrentImage();
    };
    const QImage withCue = frameAt(graph, 1000);
    // A second graph renders only the video pin of the same file, giving the frame at 1 s without
    // any cue drawn.
    TMediaGraph plain;
    TSplitterFilter* plainSplitter = AddSplitter(plain);
    ASSERT_EQ(plain.LoadSource(plainSplitter, MultiStreamMkv()), hr::S_OK);
    ASSERT_EQ(plain.RenderPin(plainSplitter, 0), hr::S_OK);
    const QImage withoutCue = frameAt(plain, 1000);
    ASSERT_FALSE(withCue.isNull());
    ASSERT_EQ(withCue.size(), withoutCue.size());
    int differing = 0;
    // Only the lower middle is compared: rows from 3/4 of the height down and columns from 1/4 to
    // 3/4 of the width, for 320x240 the rows 180 to 239 and columns 80 to 239, 9600 pixels of
    // which more than 40 must differ.
    for (int y = withCue.height() * 3 / 4; y < withCue.height(); ++y)
        for (int x = withCue.width() / 4; x < withCue.width() * 3 / 4; ++x)
            differing += withCue.pixel(x, y) != withoutCue.pixel(x, y);
    EXPECT_GT(differing, 40) << "the cue's text was drawn into the picture";

    // Running to the end after the seeks checks that the subtitle chain still completes.
    QSignalSpy complete(&graph, &TMediaGraph::graphComplete);
    ASSERT_EQ(graph.Run(), hr::S_OK);
    ASSERT_TRUE(WaitFor(complete, 15000));
}

TEST(MediaGraph, SystemDefaultDecodersAreChosenByRank)
{
    TMediaGraph graph;
    TSplitterFilter* splitter = AddSplitter(graph);
    ASSERT_EQ(graph.LoadSource(splitter, TwoSecondMp3()), hr::S_OK);
    ASSERT_EQ(graph.RenderPin(splitter, 0), hr::S_OK);
    // With only the splitter in the graph, RenderPin chose a decoder itself, named Audio Decoder.
    auto* decoder = dynamic_cast<TDecoderFilter*>(graph.FindFilter(QStringLiteral("Audio Decoder")));
    ASSERT_NE(decoder, nullptr);
    EXPECT_FALSE(decoder->DecoderName().isEmpty());
    // A lookup by class id finds nothing, so the chosen decoder is not the class the previous test
    // added by hand.
    EXPECT_EQ(graph.FindFilter(filter_class::kAudioDecoder), nullptr);
}

TEST(MediaGraph, IncompatiblePinsRefuseToConnect)
{
    TMediaGraph graph;
    TSplitterFilter* splitter = AddSplitter(graph);
    ASSERT_EQ(graph.LoadSource(splitter, TwoSecondMp3()), hr::S_OK);
    auto* renderer = graph.FindFilter(QStringLiteral("VideoRenderer"));
    // An audio pin into the video renderer is refused, and so is pin 5, past the single output;
    // both give the same code.
    EXPECT_EQ(graph.ConnectPins(splitter, 0, renderer, 0), hr::VFW_E_CANNOT_CONNECT);
    EXPECT_EQ(graph.ConnectPins(splitter, 5, renderer, 0), hr::VFW_E_CANNOT_CONNECT);
    // Pins the numeric value of the code, which ErrorDescription also prints.
    EXPECT_EQ(uint32_t(hr::VFW_E_CANNOT_CONNECT), 0x80040217u);
    // A refused connection leaves no pin connected.
    EXPECT_FALSE(renderer->HasConnectedPin());
}

TEST(MediaGraph, BadFilesFailWithoutACrash)
{
    QTemporaryDir dir;
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    };
    // 64 KiB of pseudo-random bytes from a fixed seed, so every run feeds the same noise; it is
    // filled as 16384 32-bit words.
    QByteArray noise(64 * 1024, Qt::Uninitialized);
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    QFile mkv(MultiStreamMkv());
    ASSERT_TRUE(mkv.open(QIODevice::ReadOnly));
    // Five inputs: an empty file, noise named as mp3 and as mkv, the first tenth of a valid mkv,
    // and a path where no file exists.
    const QStringList files{write("empty.mp3", {}), write("noise.mp3", noise), write("noise.mkv", noise),
                            write("cut.mkv", mkv.read(mkv.size() / 10)), dir.filePath("missing.mp3")};
    for (const QString& file : files) {
        TMediaGraph graph;
        TSplitterFilter* splitter = AddSplitter(graph);
        QSignalSpy reported(&graph, &TMediaGraph::errorOccurred);
        QElapsedTimer timer;
        timer.start();
        const HResult loaded = graph.LoadSource(splitter, file);
        // Each load, successful or not, must return within 5 s.
        EXPECT_LT(timer.elapsed(), 5000) << file.toStdString();
        if (hr::Succeeded(loaded)) {
            // A truncated file may open; playing it must end, by completion or an error.
            for (int pin = 0; pin < splitter->PinCount(TPinDirection::Output); ++pin) graph.RenderPin(splitter, pin);
            QSignalSpy complete(&graph, &TMediaGraph::graphComplete);
            QSignalSpy failed(&graph, &TMediaGraph::errorOccurred);
            graph.Run();
            QElapsedTimer playing;
            playing.start();
            while (complete.isEmpty() && failed.isEmpty() && playing.elapsed() < 10000) QTest::qWait(20);
            // Fails only if neither signal arrived within the 10 s.
            EXPECT_FALSE(complete.isEmpty() && failed.isEmpty()) << file.toStdString();
        } else {
            // Every failure code must come with a description.
            EXPECT_FALSE(ErrorDescription(loaded).isEmpty());
            // The load's result tells the failure; the elements' own errors are not told again.
            QTest::qWait(100);
            // The 100 ms wait lets any queued error signal arrive before the count is taken.
            EXPECT_EQ(reported.count(), 0) << file.toStdString();
        }
    }
    TMediaGraph graph;
    // A negative result is a failure code.
    EXPECT_LT(graph.RenderFile(dir.filePath("noise.mp3")), 0);
    EXPECT_EQ(graph.Filters().size(), 1) << "a failed whole-file render leaves only the video renderer";
}

TEST(MediaGraph, SeekRateAndWholeFileRendering)
{
    // 720x576 shown at 16:9, so the pixels are not square and the native size differs from the
    // aspect ratio.
    const QString file = Media().Make("clip.mp4", {"-f", "lavfi", "-i", "testsrc=size=720x576:rate=25:d=4", "-f", "lavfi", "-i",
                                                   "sine=f=440:d=4", "-c:v", "libx264", "-preset", "ultrafast", "-aspect", "16:9",
                                                   "-c:a", "aac"});
    TMediaGraph graph;
    ASSERT_EQ(graph.RenderFile(file), hr::S_OK);
    EXPECT_TRUE(graph.VideoRenderer().HasConnectedInput());
    ASSERT_EQ(graph.Pause(), hr::S_OK);
    // Fixed waits stand in for WaitForState here; the seek is checked within 100 ms.
    QTest::qWait(300);
    ASSERT_EQ(graph.SetPositionMs(2500), hr::S_OK);
    QTest::qWait(200);
    EXPECT_NEAR(double(graph.PositionMs()), 2500.0, 100.0);
    ASSERT_EQ(graph.Run(), hr::S_OK);
    ASSERT_EQ(graph.SetRate(2.0), hr::S_OK);
    EXPECT_EQ(graph.Rate(), 2.0);
    QSignalSpy complete(&graph, &TMediaGraph::graphComplete);
    ASSERT_TRUE(WaitFor(complete, 10000));
    EXPECT_EQ(graph.VideoRenderer().NativeSize(), QSize(720, 576));
    EXPECT_EQ(graph.VideoRenderer().AspectRatio(), QSize(16, 9));
    // A rate of zero is refused with E_INVALIDARG.
    EXPECT_EQ(graph.SetRate(0.0), hr::E_INVALIDARG);

    // ClearGraph keeps the video renderer, which a new graph also has, and removes everything
    // else.
    graph.ClearGraph();
    ASSERT_EQ(graph.Filters().size(), 1);
    EXPECT_EQ(graph.Filters().first().name, QStringLiteral("VideoRenderer"));
}

TEST(MediaGraph, ErrorDescriptionFormats)
{
    // A known code gives a sentence followed by the code in hex; an unknown code gives only its
    // hex, with 0x and uppercase digits.
    EXPECT_EQ(ErrorDescription(hr::VFW_E_CANNOT_CONNECT),
              QStringLiteral("No combination of intermediate filters could be found to make the connection. (0x80040217)"));
    EXPECT_EQ(ErrorDescription(hr::VFW_E_CODEC_NOT_FOUND), QStringLiteral("Cannot play back the file: the format is not supported. (0x8000402E)"));
    EXPECT_EQ(ErrorDescription(HResult(0x8123ABCDu)), QStringLiteral("0x8123ABCD"));
}

// The gain that takes back the converter's level-keeping scaling of a mix: a stereo pair mixed to
// mono was halved, 5.1 mixed to stereo was scaled by more; layouts that are not mixed, and a mono
// stream spread over two channels, were not scaled at all.
TEST(MixGain, TheConvertersScalingOfAMixIsTakenBack)
{
    // GStreamer must be initialised before caps and audio info are used; no graph is built here to
    // do it.
    gst_init_check(nullptr, nullptr, nullptr);
    // Builds audio info for F32LE at 48 kHz, interleaved, with the given channel count and mask.
    const auto info = [](int channels, guint64 mask) {
        GstAudioInfo audio;
        gst_audio_info_init(&audio);
        GstCaps* caps = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "F32LE", "rate", G_TYPE_INT, 48000, "channels", G_TYPE_INT, channels,
                                            "layout", G_TYPE_STRING, "interleaved", nullptr);
        // One channel without a mask is mono.
        if (mask) gst_caps_set_simple(caps, "channel-mask", GST_TYPE_BITMASK, mask, nullptr);
        EXPECT_TRUE(gst_audio_info_from_caps(&audio, caps)) << channels;
        gst_caps_unref(caps);
        return audio;
    };
    const guint64 stereo = 0x3;
    const guint64 surround = 0x3f; // front left and right, centre, LFE, rear left and right
    // Stereo mixed to mono was halved, so the gain is 2; stereo kept as stereo is not mixed and
    // stays at 1.
    EXPECT_NEAR(UnnormalisedMixGain(info(2, stereo), 1), 2.0, 1e-6);
    EXPECT_NEAR(UnnormalisedMixGain(info(2, stereo), 2), 1.0, 1e-6);
    // Mono spread over two channels and mono kept as mono both stay at 1.
    EXPECT_NEAR(UnnormalisedMixGain(info(1, 0), 2), 1.0, 1e-6);
    EXPECT_NEAR(UnnormalisedMixGain(info(1, 0), 1), 1.0, 1e-6);
    // 5.1 to stereo was scaled by more than the halving, so its gain lies above 1.5 and below a
    // bound of 5.
    const double fiveOne = UnnormalisedMixGain(info(6, surround), 2);
    EXPECT_GT(fiveOne, 1.5);
    EXPECT_LT(fiveOne, 5.0);
    EXPECT_GT(UnnormalisedMixGain(info(6, surround), 1), fiveOne) << "mono takes every channel";
    EXPECT_EQ(UnnormalisedMixGain(info(2, stereo), 0), 1.0) << "as decoded: no mix";
}
