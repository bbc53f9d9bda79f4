/*
 * Drives a TPlayer through a TPlayerRig on media files generated for each test, then checks what
 * the recording view, the fake playlist and the media graph show. Most tests change settings or
 * view fields before PlayRow, because the player reads them while it builds the graph for a file.
 * Tests that measure sound at the test sound server through TSinkMonitor skip themselves when no
 * such server exists. The pure helpers IncreasedRate, DecreasedRate and AudioDecoderHint are
 * checked against tables of cases. TScopedHiddenTypeFinders changes the global GStreamer registry
 * only for as long as it lives.
 */
#include "engine/player.h"

#include "dsp/element/iqx_dsp_filter_interface.h"
#include "dsp/iqx_equalizer.h"
#include "engine/decoder_information.h"
#include "engine/audio_processing_filter.h"
#include "engine/playback_rate.h"
#include "engine/player_rig.h"
#include "platform/graph/media_graph.h"
#include "platform/graph/graph_filter.h"
#include "platform/graph/video_renderer_filter.h"
#include "platform/store/settings_store.h"
#include "source/test_media.h"
#include "support/media_fixtures.h"
#include "support/private_sound_server.h"
#include "support/sink_monitor.h"
#include "support/temp_env.h"

#include <QElapsedTimer>
#include <cmath>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gst/gst.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

TMediaFixtures& Media() { return TMediaFixtures::Instance(); }

// The default length of 0.6 s keeps each row short; the repeat tests wait for several completions
// one after another.
QString ShortMp3(const QString& name, int frequency, double seconds = 0.6)
{
    return Media().Tone(name, frequency, seconds, {"-c:a", "libmp3lame"});
}

// Control fields not set here keep the defaults of TPlayerControls, so Previous and Next stay off,
// as they should with a single row.
TPlayerControls Playing()
{
    TPlayerControls c;
    c.playPause = c.playShowsPause = c.playPauseChecked = true;
    c.stop = true;
    c.seekBar = c.displayTimer = true;
    c.mediaCommands = c.rates = c.frameless = true;
    c.record = false;
    return c;
}

// What every failure and Close leave: nothing may run but opening and recording.
const TPlayerControls kIdle{};

} // namespace

TEST(Player, Mp3StartsPlayingThroughTheDspFilterWithTheChainAndEveryControlOfPlayback)
{
    TPlayerRig rig;
    // With Boost reported as checked, the amplifier at index 0 of the DSP chain has to be enabled.
    rig.view.boost = true;
    const QString file = ShortMp3("start.mp3", 440, 2.0);
    rig.playlist.SetRows({file});
    rig.playlist.PlayRow(0);

    ASSERT_TRUE(rig.player.MediaLoaded()) << rig.view.messages.join(u'|').toStdString();
    EXPECT_TRUE(rig.view.messages.isEmpty());
    EXPECT_EQ(rig.view.controls, Playing()) << "one row: neither Previous nor Next";
    EXPECT_EQ(rig.view.layout, QStringLiteral("audio"));
    // A 2.0 s tone shows as "00:00:02", in hours, minutes and seconds.
    EXPECT_EQ(rig.playlist.durations[0], QStringLiteral("00:00:02"));
    EXPECT_EQ(rig.view.started, QStringList{file});
    EXPECT_EQ(ReadSetting("Global", "RecentFile"), file);
    EXPECT_EQ(rig.player.PlaybackRate(), 1.0);
    EXPECT_EQ(rig.Graph().State(), TGraphState::Running);
    EXPECT_NE(rig.player.Visual(), nullptr);
    // Our own decoder feeds the DSP filter, as the option is not set; the Audio item is its input.
    ASSERT_EQ(rig.view.menus.audio.size(), 1);
    // The hint's Input line must equal the caption of the only Audio menu item, so the hint and
    // the menu name the same stream.
    EXPECT_TRUE(rig.view.decoderHint.startsWith(QStringLiteral("Audio Decoder: LAV Audio Decoder\r\nInput: ") + rig.view.menus.audio[0].caption +
                                                QStringLiteral("\r\nOutput: PCM, 44100Hz - ")))
        << rig.view.decoderHint.toStdString();

    // The chain is amplifier then equalizer, the amplifier doubling with Boost on.
    TGraphFilter* dsp = rig.Graph().FindFilter(kDSPFilterName);
    ASSERT_NE(dsp, nullptr);
    ASSERT_TRUE(dsp->HasConnectedPin());
    // The returned pointer is cast blindly; asking with kControl is what makes the cast valid.
    auto* control = static_cast<IQxDSPFilterInterface*>(dsp->QueryInterface(dsp_filter_ids::kControl));
    ASSERT_NE(control, nullptr);
    std::int32_t count = 0;
    control->get_FilterCount(&count);
    ASSERT_EQ(count, 2);
    std::uint8_t types[2]{};
    control->get_FilterType(0, &types[0]);
    control->get_FilterType(1, &types[1]);
    EXPECT_EQ(types[0], 1) << "amplifier first";
    EXPECT_EQ(types[1], 2) << "equalizer second";
    // Must be read after get_FilterType: index 0 has already been checked to be the amplifier.
    TQxBool enabled = 0;
    control->get_EnableFilter(0, &enabled);
    EXPECT_NE(enabled, 0);
    // Decoders chosen by the graph: no unconnected filter is left behind.
    for (const auto& entry : rig.Graph().Filters())
        EXPECT_TRUE(entry.filter == &rig.Graph().VideoRenderer() || entry.filter->HasConnectedPin()) << entry.name.toStdString();
}

TEST(Player, ANewMediumAndClosingEndADeviceRecordingFirst)
{
    TPlayerRig rig;
    const QString file = ShortMp3("record_stop.mp3", 440, 2.0);
    rig.playlist.SetRows({file});
    rig.playlist.PlayRow(0);
    ASSERT_TRUE(rig.player.MediaLoaded());
    EXPECT_GE(rig.view.recordingStops, 1);
    // The file's name is added to started only after the stop, so 0 here means the recording ended
    // before the first file started.
    EXPECT_EQ(rig.view.startedWhenStopped, 0) << "the recording ended before the file started";
    const int stops = rig.view.recordingStops;
    rig.player.CloseClearNotCenter();
    // Closing stops the recording exactly once more.
    EXPECT_EQ(rig.view.recordingStops, stops + 1);
}

TEST(Player, FailuresCloseTheMediumAndLeaveEveryControlIdle)
{
    TPlayerRig rig;
    const QString corrupt = Media().Path("corrupt.mp4");
    {
        QFile file(corrupt);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 4096 copies of one byte: no container can be recognised, so building the graph fails and
        // "SRenderFailed" is reported.
        file.write(QByteArray(4096, '\x5a'));
    }
    const QString missing = Media().Path("gone.mp3");
    const QString good = ShortMp3("before.mp3", 440, 2.0);
    // Unreadable for anyone: the process's own memory reads as an error at offset 0. A file
    // without read permission is unreadable too, except for root.
    const QString unreadable = QStringLiteral("/proc/self/mem");
    const QString forbidden = Media().Path("forbidden.mp3");
    QFile::copy(good, forbidden);
    // Leaves only write permission, so the open fails for anyone except root; that case is skipped
    // when the effective user is root.
    QFile::setPermissions(forbidden, QFileDevice::WriteOwner);
    const struct {
        QString file;
        QString message;
        QString duration;
        // True by default; only the permission case sets it from geteuid().
        bool applies = true;
    } cases[] = {
        {missing, QStringLiteral("SFileNotFound: ") + missing, QStringLiteral("(!)")},
        {unreadable, QStringLiteral("SFileNotReadable: ") + unreadable, QString()},
        {forbidden, QStringLiteral("SFileNotReadable: ") + forbidden, QString(), geteuid() != 0},
        {corrupt, QStringLiteral("SRenderFailed: "), QString()},
    };
    for (const auto& c : cases) {
        if (!c.applies) continue;
        rig.view.messages.clear();
        // The good file loads first, so each failure has to close a medium that is playing, not
        // merely fail from idle.
        rig.playlist.SetRows({good, c.file});
        rig.playlist.PlayRow(0);
        ASSERT_TRUE(rig.player.MediaLoaded());
        rig.playlist.PlayRow(1);

        EXPECT_FALSE(rig.player.MediaLoaded()) << c.file.toStdString();
        ASSERT_EQ(rig.view.messages.size(), 1) << c.file.toStdString();
        EXPECT_TRUE(rig.view.messages[0].startsWith(c.message)) << rig.view.messages[0].toStdString();
        EXPECT_EQ(rig.view.controls, kIdle) << c.file.toStdString();
        EXPECT_EQ(rig.view.layout, QStringLiteral("idle"));
        EXPECT_EQ(rig.playlist.playing, -1) << "no row is current";
        EXPECT_EQ(rig.playlist.durations[1], c.duration);
        // Every filter of the failed medium is gone and only the renderer stays.
        EXPECT_EQ(rig.Graph().Filters().size(), 1) << "only the video renderer stays";
    }
    // messages is cleared for each case, so index 0 holds the message of the last case that ran:
    // the corrupt file, whose text carries the code in hexadecimal.
    EXPECT_TRUE(rig.view.messages[0].contains(u"0x")) << "the code's description follows the title";
}

TEST(Player, ModulesAndMidiPlayThroughOurOwnDecoderAndNeverTouchTheSplitter)
{
    // Only the MIDI case stores this path as SoundFontPath; the module cases store an empty value.
    const QString soundFont = QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2");
    const struct {
        QString file;
        QString soundFont;
        bool plays;
    } cases[] = {
        // libopenmpt reads the module whatever its extension says.
        {test_media::Write(QStringLiteral("square.xm"), test_media::SquareWaveModule()), {}, true},
        {test_media::Write(QStringLiteral("note.mid"), test_media::OneNoteMidi()), soundFont, true},
        // A module name on something else fails in our decoder; the splitter is never asked.
        {[] {
             const QString module = Media().Path("tune.it");
             // An MP3 under a module extension is sent to our decoder by its name, and that
             // decoder fails on it.
             QFile::copy(ShortMp3("module_inside.mp3", 440), module);
             return module;
         }(),
         {}, false},
    };
    for (const auto& c : cases) {
        // Each case gets its own rig, created before the setting is written, so one case's
        // SoundFontPath does not carry over to the next.
        TPlayerRig rig;
        WriteSetting(QStringLiteral("Global"), QStringLiteral("SoundFontPath"), c.soundFont);
        rig.playlist.SetRows({c.file});
        rig.playlist.PlayRow(0);
        EXPECT_EQ(rig.player.MediaLoaded(), c.plays) << c.file.toStdString();
        // No case may create the splitter, not even the one that fails.
        EXPECT_EQ(rig.Graph().FindFilter(QStringLiteral("LAV Splitter Source")), nullptr) << c.file.toStdString();
        if (c.plays) {
            EXPECT_NE(rig.Graph().FindFilter(QStringLiteral("Bass File Source")), nullptr) << c.file.toStdString();
            EXPECT_TRUE(rig.view.messages.isEmpty()) << rig.view.messages.join(u'|').toStdString();
        } else {
            ASSERT_EQ(rig.view.messages.size(), 1);
            EXPECT_TRUE(rig.view.messages[0].startsWith(u"SRenderFailed: "));
            EXPECT_EQ(rig.view.controls, kIdle);
        }
    }
}

// Takes GStreamer's type finders for one media type out of the registry while it lives, as on a
// system without that plug-in: the splitter then cannot identify such files.
class TScopedHiddenTypeFinders
{
public:
    // Takes a reference to every matching factory before removing it from the registry, so the
    // object outlives the removal and the destructor can add it back.
    explicit TScopedHiddenTypeFinders(const char* mediaType)
    {
        GstRegistry* registry = gst_registry_get();
        GList* finders = gst_registry_get_feature_list(registry, GST_TYPE_TYPE_FIND_FACTORY);
        for (GList* item = finders; item; item = item->next) {
            auto* factory = GST_TYPE_FIND_FACTORY(item->data);
            GstCaps* caps = gst_type_find_factory_get_caps(factory);
            // Only the first structure of each finder's caps is compared with the media type.
            if (caps && gst_structure_has_name(gst_caps_get_structure(caps, 0), mediaType)) {
                fHidden.push_back(GST_PLUGIN_FEATURE(gst_object_ref(factory)));
                gst_registry_remove_feature(registry, fHidden.back());
            }
        }
        // Frees the list and the references it held; the hidden factories keep the ones taken
        // above.
        gst_plugin_feature_list_free(finders);
    }
    ~TScopedHiddenTypeFinders()
    {
        // Adds each hidden factory back to the registry, then drops the reference the constructor
        // took.
        for (GstPluginFeature* feature : fHidden) {
            gst_registry_add_feature(gst_registry_get(), feature);
            gst_object_unref(feature);
        }
    }
    // False when no finder for the type is registered; the test asserts on this so that it cannot
    // pass without anything having been hidden.
    bool Any() const { return !fHidden.empty(); }

private:
    std::vector<GstPluginFeature*> fHidden;
};

TEST(Player, FlacTheSplitterCannotIdentifyFallsBackToOurDecoderAndIsHeard)
{
    const QString flac = Media().Tone(QStringLiteral("refused.flac"), 440, 3.0, {"-c:a", "flac"});
    TPlayerRig rig;
    // Declared after the rig, so it is destroyed first and the finders are back in the registry
    // before the rig is torn down.
    TScopedHiddenTypeFinders hidden("audio/x-flac");
    ASSERT_TRUE(hidden.Any());
    TSinkMonitor monitor;
    monitor.Start();
    rig.playlist.SetRows({flac});
    rig.playlist.PlayRow(0);
    ASSERT_TRUE(rig.player.MediaLoaded()) << rig.view.messages.join(u'|').toStdString();
    EXPECT_TRUE(rig.view.messages.isEmpty()) << rig.view.messages.join(u'|').toStdString();
    EXPECT_EQ(rig.Graph().FindFilter(QStringLiteral("LAV Splitter Source")), nullptr);
    EXPECT_NE(rig.Graph().FindFilter(QStringLiteral("Bass File Source")), nullptr);
    WaitUntil([&] { return rig.Graph().PositionMs() > 1500; });
    const TSinkMonitor::TMeasure heard = monitor.Stop(0.5);
    EXPECT_GT(heard.rms, 0.05);
    // The sound reaching the server must be the 440 Hz tone, within 20 Hz, and not silence or
    // noise.
    EXPECT_NEAR(heard.frequency, 440, 20);
}

TEST(Player, EveryNewMediumTakesTheEqualizerWindowsStateAndChangesApplyWhilePlaying)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    // 110 Hz lies in bins 3 ... 8 (band "170"), which "Full Treble" lowers by 6 dB (Amp -30).
    const QString tone = Media().Tone(QStringLiteral("eq_110.wav"), 110, 8.0);
    ASSERT_FALSE(tone.isEmpty());
    const TEqualizerAmps fullTreble{-30, -30, -30, -12, 6, 30, 48, 48, 48, 54};
    TPlayerRig rig;
    // Full volume and no mute, so the levels compared below differ only through the equalizer.
    rig.player.RestoreVolume(100, false);
    rig.view.equalizer = {true, fullTreble};
    TSinkMonitor on;
    on.Start();
    rig.playlist.SetRows({tone});
    rig.playlist.PlayRow(0);
    ASSERT_TRUE(rig.player.MediaLoaded()) << rig.view.messages.join(u'|').toStdString();

    auto* control = static_cast<IQxDSPFilterInterface*>(rig.Graph().FindFilter(kDSPFilterName)->QueryInterface(dsp_filter_ids::kControl));
    std::shared_ptr<void> item;
    // Index 1 is the equalizer, the second filter of the chain, as the first test checks.
    ASSERT_EQ(control->get_FilterInterface(1, &item), S_OK);
    auto* equalizer = static_cast<IQxEqualizer*>(item.get());
    TQxBool enabled = 0;
    equalizer->get_Enabled(&enabled);
    EXPECT_NE(enabled, 0);
    for (int band = 0; band < kEqualizerBandCount; ++band) {
        // Both the first and the last bin of each band must hold that band's amp, which checks the
        // band's bounds at both ends.
        for (int bin : {kEqualizerBandBins[band].first, kEqualizerBandBins[band].last}) {
            std::int8_t value = 0;
            equalizer->get_Band(0, bin, &value);
            EXPECT_EQ(value, fullTreble[band]) << "band " << band << " bin " << bin;
        }
    }

    WaitUntil([&] { return rig.Graph().PositionMs() > 2000; });
    const double lowered = on.StopSteadyDb();
    // Turning the equalizer off keeps its amps; it is turned back on below with the same set.
    rig.player.SetEqualizer({false, fullTreble});
    TSinkMonitor off;
    off.Start();
    // What the sound server holds already was filtered before the change.
    WaitUntil([&] { return rig.Graph().PositionMs() > 4000; });
    const double flat = off.StopSteadyDb(0.6);
    ASSERT_GT(flat, -40.0);
    // The level with the equalizer on, minus the level with it off, must be -6 dB, within half a
    // decibel.
    EXPECT_NEAR(lowered - flat, -6.0, 0.5) << lowered << " dB against " << flat;

    // On again, and the bands moved while it plays: +6 dB instead of -6. The kernel is short, so
    // a band's neighbours reach into it: all of them move.
    rig.player.SetEqualizer({true, fullTreble});
    TEqualizerAmps raisedAmps;
    raisedAmps.fill(30);
    // An amp of 30 in every band is the mirror of the -30 that gave -6 dB, so +6 dB is expected.
    rig.player.SetEqualizerBands(raisedAmps);
    TSinkMonitor raised;
    raised.Start();
    WaitUntil([&] { return rig.Graph().PositionMs() > 6500; });
    // Compared with the flat level, not with the lowered one, so the rise measured here is 6 dB
    // and not 12.
    EXPECT_NEAR(raised.StopSteadyDb(0.6) - flat, 6.0, 0.5);
}

TEST(Player, VideoWithSubtitlesBuildsTheSubtitleChainOrLeavesThePinUnconnected)
{
    const QString srt = Media().Path("player_cues.srt");
    {
        QFile file(srt);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("1\n00:00:00,100 --> 00:00:01,500\nHello\n\n");
    }
    const QString mkv = Media().Make("player_subs.mkv", {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:d=2", "-f", "lavfi", "-i",
                                                         "sine=f=440:d=2", "-i", srt, "-map", "0", "-map", "1", "-map", "2", "-c:v",
                                                         "libx264", "-preset", "ultrafast", "-c:a", "aac", "-c:s", "srt"});
    ASSERT_FALSE(mkv.isEmpty());
    const struct {
        const char* subtitles;
        const char* videoDecoder;
        bool subtitleFilter;
    } cases[] = {{"0", "1", false}, {"1", "1", true}, {"1", "0", true}, {"1", "", true}};
    for (const auto& c : cases) {
        TPlayerRig rig;
        WriteSetting("Global", "DirectVobSub", c.subtitles);
        // "1" and not set: our FFmpeg decoder; "0": the graph picks by rank.
        WriteSetting("Global", "LAVVideoDecoder", c.videoDecoder);
        rig.playlist.SetRows({mkv});
        rig.playlist.PlayRow(0);
        ASSERT_TRUE(rig.player.MediaLoaded()) << rig.view.messages.join(u'|').toStdString() << " subtitles " << c.subtitles
                                              << ", decoder " << c.videoDecoder;
        EXPECT_EQ(rig.view.layout, QStringLiteral("video"));
        EXPECT_TRUE(rig.view.controls.videoCommands);
        EXPECT_TRUE(rig.Graph().VideoRenderer().HasConnectedInput());
        EXPECT_EQ(rig.Graph().FindFilter(QStringLiteral("DirectVobSub")) != nullptr, c.subtitleFilter)
            << "subtitles " << c.subtitles << ", decoder " << c.videoDecoder;
        // An empty setting starts with '\0', which is not '0', so an unset decoder setting expects
        // our decoder just as "1" does.
        EXPECT_EQ(rig.Graph().FindFilter(QStringLiteral("LAV Video Decoder")) != nullptr, *c.videoDecoder != '0');
        EXPECT_NE(rig.Graph().FindFilter(QStringLiteral("LAV Audio Decoder")), nullptr) << "LAVAudioDecoder is not set";
    }
}

TEST(Player, RateStepsStopAtTheirLimitsWhileTheGraphKeepsItsLastRate)
{
    TPlayerRig rig;
    rig.playlist.SetRows({ShortMp3("rate.mp3", 440, 2.0)});
    rig.playlist.PlayRow(0);
    ASSERT_TRUE(rig.player.MediaLoaded());
    // Steps of 0.1 lead from 1.0 down to 0.2 in eight steps; the ninth is refused.
    for (int i = 0; i < 9; ++i) rig.player.DecreaseRate();
    EXPECT_EQ(rig.player.PlaybackRate(), 0.2);
    EXPECT_EQ(rig.Graph().Rate(), 0.2) << "the ninth step was refused, the eighth applied";
    rig.player.IncreaseRate();
    EXPECT_EQ(rig.player.PlaybackRate(), 0.3);
    // From 0.3, seven steps reach 1.0 and six steps of 0.5 reach 4.0, so twenty steps are enough
    // to hit the upper limit.
    for (int i = 0; i < 20; ++i) rig.player.IncreaseRate();
    EXPECT_EQ(rig.player.PlaybackRate(), 4.0);
    EXPECT_EQ(rig.Graph().Rate(), 4.0);
    // The graph's rate is checked so that the reset is known to reach the graph and not only the
    // stored rate.
    rig.player.ResetRate();
    EXPECT_EQ(rig.Graph().Rate(), 1.0);

    const struct {
        double from;
        TRateStep up;
        TRateStep down;
    } steps[] = {
        {1.0, {1.5, true}, {0.9, true}}, {0.2, {0.3, true}, {0.2, false}}, {0.9, {1.0, true}, {0.8, true}},
        {4.0, {4.0, false}, {3.5, true}}, {3.5, {4.0, true}, {3.0, true}}, {1.5, {2.0, true}, {1.0, true}},
    };
    for (const auto& s : steps) {
        const TRateStep up = IncreasedRate(s.from);
        const TRateStep down = DecreasedRate(s.from);
        EXPECT_EQ(up.stored, s.up.stored) << s.from;
        EXPECT_EQ(up.appliesToGraph, s.up.appliesToGraph) << s.from;
        EXPECT_EQ(down.stored, s.down.stored) << s.from;
        EXPECT_EQ(down.appliesToGraph, s.down.appliesToGraph) << s.from;
    }
}

TEST(Player, TransportPausesResumesStopsJumpsAndSetsTheVolume)
{
    TPlayerRig rig;
    rig.playlist.SetRows({ShortMp3("transport.mp3", 440, 3.0)});
    rig.playlist.PlayRow(0);
    ASSERT_TRUE(rig.player.MediaLoaded());
    TMediaGraph& graph = rig.Graph();

    rig.player.PlayPauseCommand();
    EXPECT_EQ(graph.State(), TGraphState::Paused);
    EXPECT_FALSE(rig.view.controls.playShowsPause);
    // Pausing silences the graph; resuming brings back 10000, the graph's volume for level 100, so
    // each level is worth 100.
    EXPECT_EQ(graph.Volume(), 0) << "silent while paused";
    rig.player.PlayPauseCommand();
    EXPECT_EQ(graph.State(), TGraphState::Running);
    EXPECT_EQ(graph.Volume(), 10000);

    rig.player.SetVolumeLevel(40);
    EXPECT_EQ(graph.Volume(), 4000);
    rig.player.ToggleMute();
    EXPECT_EQ(graph.Volume(), 0);
    EXPECT_TRUE(rig.view.muted);
    rig.player.ToggleMute();
    EXPECT_EQ(graph.Volume(), 4000);
    // From 40, a step of +100 stops at 100, and -5 then gives 95, which is 9500 on the graph.
    rig.player.StepVolume(+100);
    EXPECT_EQ(rig.player.VolumeLevel(), 100);
    rig.player.StepVolume(-5);
    EXPECT_EQ(graph.Volume(), 9500);

    // Within a jump of the end: to the end, paused.
    rig.player.SeekTo(1000);
    // At 1000 ms in a 3000 ms file the jump runs past the end, so the player lands on the end and
    // pauses.
    rig.player.JumpRight();
    graph.WaitForState(3000);
    EXPECT_EQ(graph.State(), TGraphState::Paused);
    EXPECT_FALSE(rig.view.controls.playShowsPause);
    EXPECT_NEAR(double(graph.PositionMs()), double(graph.DurationMs()), 100.0);
    // Play at the end starts again from the top.
    rig.player.PlayClick();
    graph.WaitForState(3000);
    EXPECT_LT(graph.PositionMs(), 1000);

    rig.player.Stop();
    graph.WaitForState(3000);
    EXPECT_EQ(graph.State(), TGraphState::Stopped);
    // Stop rewinds to 0 but keeps the medium loaded, so the display goes on showing that position.
    EXPECT_EQ(graph.PositionMs(), 0);
    EXPECT_TRUE(rig.view.controls.stopChecked);
    EXPECT_FALSE(rig.view.controls.playPauseChecked);
    EXPECT_TRUE(rig.view.controls.displayTimer) << "the display keeps showing position 0";
    EXPECT_TRUE(rig.player.MediaLoaded());
}

TEST(Player, VolumeMuteAndBoostAreInForceFromTheFirstSampleOfEveryFile)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    // Loud, so a moment at full volume stands out from the stored level.
    const QString loud = Media().Make("loud.mp3", {"-f", "lavfi", "-i", "aevalsrc=0.4*sin(2*PI*440*t):s=44100:d=0.8", "-c:a", "libmp3lame"});
    ASSERT_FALSE(loud.isEmpty());
    const struct {
        const char* what;
        int level;
        bool muted;
        bool boost;
        double peak; // what reaches the sound server
    } cases[] = {
        {"level 10", 10, false, false, 0.04},
        {"level 10 with Boost", 10, false, true, 0.08},
        {"muted", 40, true, false, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh player for each: the first file after start is the one that was heard too loud.
        TPlayerRig rig;
        rig.player.RestoreVolume(c.level, c.muted);
        rig.view.boost = c.boost;
        TSinkMonitor monitor;
        monitor.Start();
        // The monitor starts before playback so that it catches the very first samples, where the
        // too loud moment used to occur.
        QTest::qWait(300);
        rig.playlist.SetRows({loud, loud});
        rig.playlist.PlayRow(0);
        ASSERT_TRUE(rig.player.MediaLoaded()) << rig.view.messages.join(u'|').toStdString();
        QTest::qWait(300);
        // The next file too, opened while this one still sounds.
        rig.playlist.PlayRow(1);
        ASSERT_TRUE(rig.player.MediaLoaded());
        WaitUntil([&] { return rig.Graph().PositionMs() > 600; }, 3000);
        QTest::qWait(300);
        const TSinkMonitor::TMeasure heard = monitor.Stop();
        if (c.peak == 0.0) {
            EXPECT_LT(heard.peak, 0.002);
        } else {
            // A 25 percent margin either side: for level 10, the peak has to lie between 0.03 and
            // 0.05.
            EXPECT_LT(heard.peak, c.peak * 1.25) << "never louder than the stored level";
            EXPECT_GT(heard.peak, c.peak * 0.75) << "heard at the stored level";
        }
    }
}

TEST(Player, EndOfMediaFollowsTheRepeatMode)
{
    const QStringList rows{ShortMp3("row0.mp3", 300), ShortMp3("row1.mp3", 500), ShortMp3("row2.mp3", 700)};
    const struct {
        TRepeatMode mode;
        int startRow;
        int playlistCount;
        int ends;                // completion events awaited
        QList<int> expectedRows; // rows played after the first, by completion events
        bool stopsAtTheEnd;
    } cases[] = {
        {TRepeatMode::Off, 0, 3, 3, {1, 2}, true},
        {TRepeatMode::Playlist, 1, 3, 2, {2, 0}, false},
        {TRepeatMode::Playlist, 0, 1, 2, {}, false},
        {TRepeatMode::File, 1, 3, 2, {}, false},
    };
    for (const auto& c : cases) {
        TPlayerRig rig;
        // Each end is a completion here; joined files are the gapless tests'.
        WriteSetting("Global", "Gapless", "0");
        rig.view.repeat = c.mode;
        rig.playlist.SetRows(rows.mid(0, c.playlistCount));
        rig.playlist.PlayRow(c.startRow);
        ASSERT_TRUE(rig.player.MediaLoaded());
        // The spy is attached once and still sees completions of later files, so the test relies
        // on the same graph object lasting from file to file.
        QSignalSpy complete(&rig.Graph(), &TMediaGraph::graphComplete);
        // Each row lasts 0.6 s.
        ASSERT_TRUE(WaitUntil([&] { return complete.size() >= c.ends; })) << "mode " << int(c.mode);
        // The row played first, the start row, is dropped from the list.
        QList<int> after = rig.playlist.playedRows.mid(1);
        EXPECT_EQ(after, c.expectedRows) << "mode " << int(c.mode);
        if (c.stopsAtTheEnd) {
            EXPECT_TRUE(rig.view.controls.stopChecked);
            EXPECT_EQ(rig.Graph().State(), TGraphState::Stopped);
        } else {
            EXPECT_EQ(rig.Graph().State(), TGraphState::Running) << "mode " << int(c.mode);
            EXPECT_TRUE(rig.player.MediaLoaded());
        }
    }
}

TEST(Player, RepeatOffAfterTheLastRowGoesOnInTheFolderWhenAskedAndPausesAtItsEnd)
{
    TPlayerRig rig;
    // With PlayFolder on, the end of the last row goes on to the next file in the same folder.
    WriteSetting("Global", "PlayFolder", "True");
    WriteSetting("Global", "Gapless", "0");
    QTemporaryDir folder;
    const QString first = folder.filePath("a.mp3");
    const QString second = folder.filePath("b.mp3");
    ASSERT_TRUE(QFile::copy(ShortMp3("folder_a.mp3", 300), first));
    ASSERT_TRUE(QFile::copy(ShortMp3("folder_b.mp3", 500), second));
    rig.playlist.SetRows({first});
    rig.playlist.PlayRow(0);
    QSignalSpy complete(&rig.Graph(), &TMediaGraph::graphComplete);
    // Two completions: the first file, then the folder's second and last file.
    ASSERT_TRUE(WaitUntil([&] { return complete.size() >= 2; }));
    // The playlist became the folder's next file alone, and at the folder's end the player
    // holds the last picture, paused.
    EXPECT_EQ(rig.view.started, (QStringList{first, second}));
    // The playlist was replaced by that single next file and not extended.
    EXPECT_EQ(rig.playlist.rows, QStringList{second});
    EXPECT_EQ(rig.playlist.playing, 0);
    // At the folder's end the player pauses, holding the last picture, instead of stopping.
    EXPECT_EQ(rig.Graph().State(), TGraphState::Paused);
    EXPECT_FALSE(rig.view.controls.stopChecked);
    EXPECT_TRUE(rig.player.MediaLoaded());
}

TEST(AudioDecoderHint, NamesTheDecoderTheInputAndWhatReachesTheSoundCard)
{
    const struct {
        TAudioOutputFormat format;
        const char* input;
        const char* hint;
    } cases[] = {
        {{48000, 32, 6, true}, "", "Audio Decoder: dec\r\nOutput: PCM, 48000Hz - 32 Bit Float - 6 Channels"},
        {{44100, 16, 1, false}, "", "Audio Decoder: dec\r\nOutput: PCM, 44100Hz - 16 Bit Integer - 1 Channel"},
        {{48000, 16, 2, false, true}, "A: English (ac3)", "Audio Decoder: dec\r\nInput: A: English (ac3)\r\nOutput: PCM, 48000Hz - 16 Bit Integer - 2 Channels - SPDIF"},
        {{48000, 16, 2, false, false, true}, "", "Audio Decoder: dec\r\nOutput: PCM, 48000Hz - 16 Bit Integer - 2 Channels - DTS"},
    };
    for (const auto& c : cases) EXPECT_EQ(AudioDecoderHint("dec", c.input, c.format), QString::fromLatin1(c.hint));
}

TEST(Player, FrameStepsMoveOneFrameAndLeaveThePicturePaused)
{
    TPlayerRig rig;
    const QString clip = Media().Make("steps.mp4", {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:d=4", "-f", "lavfi", "-i",
                                                    "sine=f=440:d=4", "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac"});
    rig.playlist.SetRows({clip});
    rig.playlist.PlayRow(0);
    ASSERT_TRUE(rig.player.MediaLoaded());
    TMediaGraph& graph = rig.Graph();
    // Seeks to 2000 ms and pauses there, so each step starts from a known place.
    rig.player.SeekTo(2000);
    rig.player.PlayPauseCommand();
    ASSERT_EQ(graph.WaitForState(3000), hr::S_OK);
    const qint64 before = graph.PositionMs();

    rig.player.StepBackward();
    graph.WaitForState(3000);
    EXPECT_EQ(graph.State(), TGraphState::Paused);
    // At 25 frames per second one frame lasts 40 ms, so one step back lands 40 ms before the old
    // place, within 5 ms.
    EXPECT_NEAR(double(graph.PositionMs()), double(before - 40), 5.0) << "one frame of 25 per second";

    // The forward step is detected by the renderer's frame count rather than by the position.
    const quint64 frames = graph.VideoRenderer().FramesRendered();
    rig.player.StepForward();
    EXPECT_TRUE(WaitUntil([&] { return graph.VideoRenderer().FramesRendered() > frames; }, 3000)) << "the next frame came";
    EXPECT_EQ(graph.State(), TGraphState::Paused);
    EXPECT_FALSE(rig.view.controls.playShowsPause);
}

TEST(Player, WithoutASoundServerPlayWaitsAndResumesWhereTheSoundStoppedOnceItIsBack)
{
    const QString song = ShortMp3("server.mp3", 440, 8.0);
    // The private server is not started yet, so the player has no sound output when it opens the
    // file.
    TPrivateSoundServer server;
    TPlayerRig rig;
    rig.playlist.SetRows({song});

    // No sound server at all: one message instead of a silent running clock, and Play on offer.
    rig.playlist.PlayRow(0);
    EXPECT_FALSE(rig.player.MediaLoaded());
    ASSERT_EQ(rig.view.messages.size(), 1);
    EXPECT_TRUE(rig.view.messages[0].startsWith(u"SNoSoundOutput: ")) << rig.view.messages[0].toStdString();
    EXPECT_TRUE(rig.view.controls.playPause);
    EXPECT_FALSE(rig.view.controls.playShowsPause);
    // The row stays current and the player remembers the file, so Play can open it again later.
    EXPECT_EQ(rig.playlist.playing, 0) << "the row stays the playing one";
    EXPECT_EQ(rig.player.AwaitedFile(), song);

    ASSERT_TRUE(server.Start());
    rig.player.PlayPauseCommand();
    ASSERT_TRUE(rig.player.MediaLoaded()) << rig.view.messages.join(u'|').toStdString();
    EXPECT_EQ(rig.Graph().State(), TGraphState::Running);
    ASSERT_TRUE(WaitUntil([&] { return rig.player.PositionMs() > 2000; }));

    // The server goes away while the file plays: said once, and Play works.
    ASSERT_TRUE(server.Stop());
    // Waits for the second message, then a further 500 ms to make sure the loss is reported only
    // once.
    ASSERT_TRUE(WaitUntil([&] { return rig.view.messages.size() > 1; }, 5000));
    QTest::qWait(500);
    ASSERT_EQ(rig.view.messages.size(), 2) << rig.view.messages.join(u'|').toStdString();
    EXPECT_TRUE(rig.view.messages[1].startsWith(u"SNoSoundOutput: "));
    EXPECT_FALSE(rig.player.MediaLoaded());
    EXPECT_TRUE(rig.view.controls.playPause);
    EXPECT_FALSE(rig.view.controls.playShowsPause) << "the Play picture, not the pause picture";
    EXPECT_FALSE(rig.view.controls.displayTimer) << "no clock runs without sound";
    // The remembered place lies past the 2000 ms played before the server went away.
    const qint64 stopped = rig.player.AwaitedPositionMs();
    EXPECT_GE(stopped, 2000);
    EXPECT_LT(stopped, 4000);

    // Play while it is still away says so again and keeps the place.
    rig.player.PlayPauseCommand();
    // A third message, and the remembered place does not move.
    EXPECT_EQ(rig.view.messages.size(), 3);
    EXPECT_EQ(rig.player.AwaitedPositionMs(), stopped);

    // Back: Play goes on from there, and it is heard.
    ASSERT_TRUE(server.Start());
    TSinkMonitor monitor;
    monitor.Start();
    // A moment for the new server to settle: a seek in the first moments of its first stream stalls.
    QTest::qWait(1000);
    rig.player.PlayPauseCommand();
    ASSERT_TRUE(rig.player.MediaLoaded()) << rig.view.messages.join(u'|').toStdString();
    EXPECT_TRUE(rig.view.controls.playShowsPause);
    EXPECT_EQ(rig.playlist.playing, 0);
    // Play resumes within 400 ms of the place where the sound stopped.
    EXPECT_NEAR(double(rig.player.PositionMs()), double(stopped), 400.0);
    // A loaded machine may take a while to sound again: measure once the place moves on.
    EXPECT_TRUE(WaitUntil([&] { return rig.player.PositionMs() > stopped + 1500; }, 10000));
    const TSinkMonitor::TMeasure heard = monitor.StopLast(1.0);
    EXPECT_NEAR(heard.frequency, 440.0, 40.0);
    // Resuming adds no further message.
    EXPECT_EQ(rig.view.messages.size(), 3);
}
