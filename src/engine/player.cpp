/*
 * Drives one media graph for local files and network streams, and keeps the view's controls and
 * menus in step with it. PlayFile picks a route: the Bass source, a splitter with our decoders and
 * subtitle chain, or the graph's whole-file rendering. Each route ends in StartPlayback and
 * MediumBegan, which publish the controls. Failures go through Fail, which closes and reports, or
 * waits for a sound output. Streams are opened by a TPlayUrlThread whose callbacks arrive through
 * the IPlayUrlHost methods and are checked with CurrentOpening against the serial StartUrlWorker
 * handed out. Closing goes through CloseMedium, wrapped by CloseClear and CloseClearNotCenter.
 */
#include "engine/player.h"

#include "engine/address_scheme.h"
#include "engine/companion_files.h"
#include "engine/decoder_information.h"
#include "engine/filter_menu.h"
#include "engine/stream_menus.h"
#include "engine/audio_processing_filter.h"
#include "engine/folder_navigation.h"
#include "engine/media_extensions.h"
#include "engine/playback_rate.h"
#include "engine/replay_gain.h"
#include "engine/player_playlist.h"
#include "engine/player_view.h"
#include "platform/graph/audio_joint.h"
#include "platform/graph/decoder_filter.h"
#include "platform/graph/element_filter.h"
#include "platform/graph/error_description.h"
#include "platform/graph/filter_class_ids.h"
#include "platform/graph/media_graph.h"
#include "platform/graph/splitter_filter.h"
#include "platform/graph/video_renderer_filter.h"
#include "platform/store/local_name.h"
#include "platform/store/options.h"
#include "platform/store/settings_store.h"
#include "platform/texts/text_helpers.h"
#include "source/bass_source.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <algorithm>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

Q_LOGGING_CATEGORY(lcPlayer, "ondarix.player")

const QString kGlobal = QStringLiteral("Global");
// Only a splitter added under this name gives stream and chapter menus and companion files; the
// companions' splitters carry other names.
const QString kSplitterName = QStringLiteral("LAV Splitter Source");
// AddSourceAudioItem looks for a local Bass source by this name; a stream's source goes under
// kBassUrlSourceName, which SetStreamSplit and StreamSplit look for.
const QString kBassFileSourceName = QStringLiteral("Bass File Source");
const QString kBassUrlSourceName = QStringLiteral("Bass URL Source");
// The result a failed rendering of a stream reports, whatever the graph said.
constexpr HResult kStreamRenderFailed = HResult(2);
const QString kSubtitleName = QStringLiteral("DirectVobSub");
// How long the start waits for the graph to have its first buffers, so the duration is known.
constexpr int kStartWaitMs = 3000;
constexpr int kStreamFormatWaitMs = 250;

// Every setting read here is in the kGlobal section.
QString Setting(const char* key) { return ReadSetting(kGlobal, QString::fromLatin1(key)); }

// "1" (also when not set) chooses our FFmpeg decoders, "0" lets the graph pick by rank.
bool OwnDecoder(const TOption& option) { return ReadOption(option) == u"1"; }

// The network time-out: 1000 to 10000 ms in steps of 1000, 5000 otherwise.
int NetworkTimeOutMs()
{
    bool ok = false;
    const int ms = Setting("TimeOut").toInt(&ok);
    // Example: "3000" gives 3000, while "2500", "0", "20000" or a non-number give 5000.
    return ok && ms >= 1000 && ms <= 10000 && ms % 1000 == 0 ? ms : 5000;
}

// "0x" and eight hexadecimal digits.
QString HexCode(std::uint32_t code) { return QStringLiteral("0x") + QStringLiteral("%1").arg(code, 8, 16, QLatin1Char('0')).toUpper(); }

// Only the exact text "True" turns folder playback on; any other text, or no setting, leaves it
// off.
bool PlayFilesInFolder() { return Setting("PlayFolder") == u"True"; }

// The jump of JumpLeft and JumpRight in milliseconds: the "Jump" setting when it is a positive
// number, 5000 when it is missing, not a number, zero or negative.
qint64 JumpSize()
{
    bool ok = false;
    const qint64 jump = Setting("Jump").toLongLong(&ok);
    return ok && jump > 0 ? jump : 5000;
}

// Whether the first byte can be read: a file that may not be opened is not of an unknown type.
bool Readable(const QString& fileName)
{
    const int fd = ::open(LocalNameBytes(fileName).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char first = 0;
    // A read of zero bytes also counts, so an empty file passes on to the graph; only a failed
    // open or read stops here.
    const bool read = ::read(fd, &first, 1) >= 0;
    ::close(fd);
    return read;
}

// Passed to IsBassOnlyExtension, so whether an extension takes the Bass route can depend on
// whether the "SoundFontPath" setting names a local file.
bool SoundFontAvailable()
{
    const QString path = Setting("SoundFontPath");
    return IsLocalFile(path);
}

// A playlist with no rows: fPlaylist starts here, so calls through it need no null check, and its
// PlayingIndex of -1 makes the row steps below find no row.
class TEmptyPlaylist : public IPlayerPlaylist {
public:
    int Count() const override { return 0; }
    int PlayingIndex() const override { return -1; }
    QString FullPath(int) const override { return {}; }
    void SetDuration(int, const QString&) override {}
    void PlayRow(int) override {}
    void SetPlayingRow(int) override {}
    void ReplaceByFile(const QString&) override {}
    void ClearPlayingRow() override {}
    void RefreshPreviousNext() override {}
};

TEmptyPlaylist gEmptyPlaylist;

} // namespace

// The graph is owned here for the player's whole life; its signals drive the end of a medium, the
// loss of the sound output and the joint watch.
TPlayer::TPlayer(IPlayerView& view, QObject* parent)
    : QObject(parent), fView(view), fPlaylist(&gEmptyPlaylist), fGraph(std::make_unique<TMediaGraph>())
{
    connect(fGraph.get(), &TMediaGraph::graphComplete, this, &TPlayer::GraphComplete);
    connect(fGraph.get(), &TMediaGraph::graphPaused, this, [this] { fPausedSeen = true; });
    connect(fGraph.get(), &TMediaGraph::soundOutputLost, this, &TPlayer::SoundOutputLost);
    // Buffering is shown only while a URL worker exists; for a local file the signal changes
    // nothing.
    connect(fGraph.get(), &TMediaGraph::bufferingData, this, [this](bool buffering, int) {
        if (buffering && fPlayUrlThread) fView.ShowStreamCaption("SBuffering");
    });
    // Each look at the position sets the time of the next one.
    fJointTimer.setSingleShot(true);
    connect(&fJointTimer, &QTimer::timeout, this, &TPlayer::JointTick);
    connect(fGraph.get(), &TMediaGraph::positionSet, this, &TPlayer::LookForJointSoon);
    // The end comes only while playing: paused or stopped, nothing looks for it.
    connect(fGraph.get(), &TMediaGraph::stateChanged, this, &TPlayer::WatchForJoint);
}

// Releasing the worker clears its host, so no step still queued for it can reach this player once
// it is gone.
TPlayer::~TPlayer() { ReleaseUrlWorker(); }

// While nothing is open, the Play button is enabled exactly when a remembered file can be resumed;
// with a medium loaded the flag is only stored for PlayClick.
void TPlayer::SetResume(bool resume)
{
    fResume = resume;
    if (fMediaLoaded) return;
    // The remembered file can be resumed by Play while nothing is open.
    fControls.playPause = resume;
    fControls.playShowsPause = false;
    Publish();
}

void TPlayer::Publish() { fView.ApplyControls(fControls); }

// ---- opening -------------------------------------------------------------------------------

void TPlayer::PlayFile(const QString& fileName)
{
    try {
        // A new opening ends any pending resume and forgets a file that was waiting for a sound
        // output; fFileName is set first because Fail and AwaitSoundOutput report it.
        fResume = false;
        fAwaited = {};
        fFileName = fileName;
        if (!IsLocalFile(fileName)) {
            // A missing file marks its playlist row with "(!)" before the player closes; an
            // unreadable one only shows its message.
            if (const int row = fPlaylist->PlayingIndex(); row >= 0) fPlaylist->SetDuration(row, QStringLiteral("(!)"));
            CloseClearNotCenter();
            fView.ShowMessage("SFileNotFound", ReadableName(fileName), TMessageIcon::Information);
            return;
        }
        if (!Readable(fileName)) {
            CloseClearNotCenter();
            fView.ShowMessage("SFileNotReadable", ReadableName(fileName), TMessageIcon::Information);
            return;
        }
        fView.StopRecording();
        // A station still connecting loses to the file: its worker is let go with the close.
        if (fMediaLoaded || fStreamPlaying || fPlayUrlThread) CloseClear();
        // The DSP filter is made before the route is chosen and stays owned here until one route
        // adds it, so a failed splitter load can still hand it to the Bass or the whole-file
        // route.
        std::unique_ptr<TElementFilter> dsp = MakeDSPFilterFilter();
        if (!dsp) return Fail("SRenderFailed", hr::E_FAIL, TMessageIcon::Information);

        const QString ext = FileExtension(fileName);
        // Extensions that only the Bass source plays skip the splitter altogether.
        if (IsBassOnlyExtension(ext, SoundFontAvailable())) return PlayThroughBassSource(std::move(dsp), fileName, ext);

        auto* splitter = static_cast<TSplitterFilter*>(
            fGraph->AddFilter(std::make_unique<TSplitterFilter>(TSplitterFilter::TMode::Parse), kSplitterName));
        if (!splitter) return Fail("SReinstall", hr::E_FAIL, TMessageIcon::Error);
        // The splitter parsed the file, so the graph is built pin by pin; if a pin fails,
        // everything is cleared and the file is rendered whole instead.
        if (hr::Succeeded(fGraph->LoadSource(splitter, fileName))) {
            fGraph->AddFilter(std::move(dsp), kDSPFilterName);
            bool fallBack = false;
            // A false return has already closed and reported through Refuse.
            if (!BuildSplitterGraph(splitter, fallBack)) return;
            if (fallBack) {
                fGraph->ClearGraph();
                if (!RenderWholeFile(fileName)) return;
            }
            return StartPlayback(fileName);
        }
        // The splitter could not read the file; it goes with the rest of the graph before the Bass
        // fallback or the graph's own rendering is tried.
        fGraph->ClearGraph();
        if (IsBassFallbackExtension(ext)) return PlayThroughBassSource(std::move(dsp), fileName, ext);
        fGraph->AddFilter(std::move(dsp), kDSPFilterName);
        const HResult rendered = fGraph->RenderFile(fileName);
        if (hr::Failed(rendered)) return Fail("SRenderFailed", rendered, TMessageIcon::Information);
        StartPlayback(fileName);
    } catch (const std::exception& e) {
        // Any exception while opening ends as an ordinary rendering failure, after a log line.
        qCWarning(lcPlayer) << "opening" << fileName << "failed:" << e.what();
        Fail("SRenderFailed", hr::E_FAIL, TMessageIcon::Information);
    } catch (...) {
        qCWarning(lcPlayer) << "opening" << fileName << "failed";
        Fail("SRenderFailed", hr::E_FAIL, TMessageIcon::Information);
    }
}

// Runs after a failed pin: the cleared graph lost the first DSP filter, so a fresh one is made.
// Returns false only after Refuse has closed and reported.
bool TPlayer::RenderWholeFile(const QString& fileName)
{
    std::unique_ptr<TElementFilter> dsp = MakeDSPFilterFilter();
    if (!dsp) return Refuse("SRenderFailed", hr::E_FAIL, TMessageIcon::Information);
    fGraph->AddFilter(std::move(dsp), kDSPFilterName);
    const HResult rendered = fGraph->RenderFile(fileName);
    if (hr::Failed(rendered)) return Refuse("SRenderFailed", rendered, TMessageIcon::Information);
    return true;
}

// The Bass route: the DSP filter, then the source, loaded and rendered from its output pin 0; any
// failure closes and reports through Fail.
void TPlayer::PlayThroughBassSource(std::unique_ptr<TElementFilter> dsp, const QString& fileName, const QString& ext)
{
    fGraph->AddFilter(std::move(dsp), kDSPFilterName);
    auto owned = std::make_unique<TBassSource>();
    // The raw pointer is kept because ownership passes to the graph in AddFilter, while Load and
    // RenderPin below still need the filter.
    TBassSource* source = owned.get();
    auto* control = static_cast<IQxBassSource*>(source->QueryInterface(IQxBassSource::kIID));
    // Only an extension listed in BassMidiExtensions gets the sound font path, and only when the
    // source answers to IQxBassSource.
    const bool midi = std::find(std::begin(BassMidiExtensions), std::end(BassMidiExtensions), ext.toStdU16String()) != std::end(BassMidiExtensions);
    if (midi && control) control->SetSoundFontsPath(Setting("SoundFontPath"));
    if (!fGraph->AddFilter(std::move(owned), kBassFileSourceName)) return Fail("SRenderFailed", hr::E_FAIL, TMessageIcon::Information);
    if (const HResult loaded = source->Load(fileName); hr::Failed(loaded)) return Fail("SRenderFailed", loaded, TMessageIcon::Information);
    if (const HResult rendered = fGraph->RenderPin(source, 0); hr::Failed(rendered))
        return Fail("SRenderFailed", rendered, TMessageIcon::Information);
    StartPlayback(fileName);
}

// Adds our decoders when their options ask for them, then connects the splitter's outputs by their
// count. Returns false only after Refuse; true with fallBack set asks PlayFile to render the whole
// file instead.
bool TPlayer::BuildSplitterGraph(TSplitterFilter* splitter, bool& fallBack)
{
    const auto addDecoder = [this](const QUuid& classId, TFilterRole role, const QString& name) -> TGraphFilter* {
        return fGraph->AddFilter(std::make_unique<TDecoderFilter>(classId, role, true), name);
    };
    TGraphFilter* videoDecoder = nullptr;
    // A decoder that cannot be added ends the opening with SReinstall and the error icon. The
    // video decoder is kept for BuildSubtitleChain, which connects it to the splitter itself.
    if (OwnDecoder(option::LAVVideoDecoder)) {
        videoDecoder = addDecoder(filter_class::kVideoDecoder, TFilterRole::VideoDecoder, QStringLiteral("LAV Video Decoder"));
        if (!videoDecoder) return Refuse("SReinstall", hr::E_FAIL, TMessageIcon::Error);
    }
    if (OwnDecoder(option::LAVAudioDecoder) &&
        !addDecoder(filter_class::kAudioDecoder, TFilterRole::AudioDecoder, QStringLiteral("LAV Audio Decoder")))
        return Refuse("SReinstall", hr::E_FAIL, TMessageIcon::Error);

    const auto render = [this, splitter](int pin) { return fGraph->RenderPin(splitter, pin); };
    switch (splitter->PinCount(TPinDirection::Output)) {
    case 1:
    case 2:
        // The loop ends at the first failed pin. Example: with two pins where pin 1 fails, pin 0
        // is already rendered and fallBack is set.
        for (int pin = 0; pin < splitter->PinCount(TPinDirection::Output) && !fallBack; ++pin) {
            const HResult result = render(pin);
            // Without a sound output the whole-file rendering cannot do better.
            if (result == hr::VFW_E_NO_AUDIO_HARDWARE) return Refuse("SRenderFailed", result, TMessageIcon::Information);
            fallBack = hr::Failed(result);
        }
        return true;
    // Three pins: video, audio and subtitles. The subtitle filter is used only when the
    // DirectVobSub setting is not "0" and the graph accepts the filter.
    case 3: {
        // Pin 2 is the subtitle stream; with the option off it stays unconnected.
        if (Setting("DirectVobSub") != u"0" && fGraph->AddFilter(MakeSubtitleFilter(), kSubtitleName))
            return BuildSubtitleChain(splitter, videoDecoder);
        for (const int pin : {0, 1}) {
            if (const HResult result = render(pin); hr::Failed(result))
                return Refuse("SRenderFailed", result, TMessageIcon::Information);
        }
        return true;
    }
    // No output pin, or more than three: nothing is connected here and playback starts with what
    // the graph holds.
    default:
        return true;
    }
}

// Joins splitter pin 0 to the video decoder, the subtitle filter's input 0 and the renderer, and
// splitter pin 2 to the subtitle input 1, then renders the audio pin. Without our video decoder,
// or when the splitter won't connect to it, the graph's own rendering is used in the fixed order
// below.
bool TPlayer::BuildSubtitleChain(TSplitterFilter* splitter, TGraphFilter* videoDecoder)
{
    TGraphFilter* subtitles = fGraph->FindFilter(kSubtitleName);
    TGraphFilter* renderer = &fGraph->VideoRenderer();
    const auto fail = [this](HResult result, TMessageIcon icon) { return Refuse("SRenderFailed", result, icon); };
    // Rendering finds the subtitle filter on the way to the renderer; the subtitle pin is
    // offered to it after the video and again after the audio, and may find nothing to join.
    const auto renderInOrder = [&] {
        for (const int pin : {0, 2, 1, 2}) {
            const HResult result = fGraph->RenderPin(splitter, pin);
            // Failures of the subtitle pin (2) are ignored; a failed video or audio pin ends the
            // opening.
            if (pin != 2 && hr::Failed(result)) return fail(result, TMessageIcon::Information);
        }
        return true;
    };
    if (!videoDecoder || hr::Failed(fGraph->ConnectPins(splitter, 0, videoDecoder, 0))) return renderInOrder();
    // When the subtitle filter refuses the decoded video, the video goes straight to the renderer
    // and the subtitle pin is left unconnected.
    if (hr::Failed(fGraph->ConnectPins(videoDecoder, 0, subtitles, 0))) {
        if (const HResult result = fGraph->ConnectPins(videoDecoder, 0, renderer, 0); hr::Failed(result))
            return fail(result, TMessageIcon::Error);
    } else {
        // The filter's output goes to the renderer first, then the subtitle stream into the
        // filter's second input.
        if (const HResult result = fGraph->ConnectPins(subtitles, 0, renderer, 0); hr::Failed(result)) return fail(result, TMessageIcon::Error);
        if (const HResult result = fGraph->ConnectPins(splitter, 2, subtitles, 1); hr::Failed(result)) return fail(result, TMessageIcon::Error);
    }
    if (const HResult result = fGraph->RenderPin(splitter, 1); hr::Failed(result)) return fail(result, TMessageIcon::Information);
    return true;
}

// Filters are removed from the last added back to the first; the video renderer is never removed.
void TPlayer::RemoveUnconnectedFilters()
{
    const auto filters = fGraph->Filters();
    for (auto it = filters.rbegin(); it != filters.rend(); ++it)
        if (it->filter != &fGraph->VideoRenderer() && !it->filter->HasConnectedPin()) fGraph->RemoveFilter(it->filter);
}

void TPlayer::StartPlayback(const QString& fileName)
{
    // Video counts as shown when the renderer's input is connected after building; colour control
    // needs every property of the video processor.
    const bool video = fGraph->VideoRenderer().HasConnectedInput();
    const bool colorControl = video && fGraph->VideoRenderer().Processor().Capabilities() == TVideoProcessor::kAllProperties;
    // The replay gain is read before the audio chain is configured; companion audio changes the
    // graph, so the chain is configured again when any was added.
    fReplayGain = StoredReplayGainFactor(fileName);
    fVisual = ConfigureAudioChain(*fGraph, fView.BoostChecked(), fView.Equalizer(), fReplayGain);
    BuildStreamMenus();
    if (AddCompanionFiles(fileName, video)) fVisual = ConfigureAudioChain(*fGraph, fView.BoostChecked(), fView.Equalizer(), fReplayGain);

    // Every medium starts at normal speed, whatever rate the last one had.
    fRate = 1.0;
    fGraph->SetRate(1.0);
    RemoveUnconnectedFilters();
    // The level is in force before the first sample leaves for the sound server; a start
    // further in is silent until it is there.
    if (fStartAtMs > 0) fGraph->SetVolume(0);
    else ApplyVolume();
    HResult result = fStartPaused ? fGraph->Pause() : fGraph->Run();
    if (hr::Succeeded(result)) result = fGraph->WaitForState(kStartWaitMs);
    // Example: RestoreFile of a paused file at 90000 ms: the graph pauses, waits up to 3000 ms,
    // seeks to 90000, waits again, and only then gets its volume back.
    if (hr::Succeeded(result) && fStartAtMs > 0) {
        fGraph->SetPositionMs(fStartAtMs);
        fGraph->WaitForState(kStartWaitMs);
        ApplyVolume();
    }
    // A graph that cannot run is a file that cannot be played, not a playing one.
    if (hr::Failed(result)) return Fail("SRenderFailed", result, TMessageIcon::Information);
    // The picture's size and the sound card's format are known once the first buffers arrived.
    fView.ShowMediumLayout(video);
    MediumBegan(fileName, video, colorControl);
}

// Runs once the graph has reached its first state: fills the audio hint, the playlist duration and
// the controls, then remembers the file and starts the joint watch.
void TPlayer::MediumBegan(const QString& fileName, bool video, bool colorControl)
{
    AddSourceAudioItem(fileName);
    // The hint names the first audio menu entry, if any; on the Bass route that is the entry
    // AddSourceAudioItem just added.
    fView.ShowAudioDecoderHint(BuildAudioDecoderHint(*fGraph, fMenus.audio.isEmpty() ? QString() : fMenus.audio.first().caption));
    fMediaLoaded = true;
    // The row gets whole seconds: 125900 ms is written as 125 seconds.
    if (const int row = fPlaylist->PlayingIndex(); row >= 0)
        fPlaylist->SetDuration(row, FormatSeconds(quint32(fGraph->DurationMs() / 1000)));

    fControls.displayTimer = true;
    fControls.seekBar = true;
    fControls.playPause = true;
    // A file started paused, as RestoreFile may ask, shows the play picture.
    fControls.playShowsPause = fGraph->State() == TGraphState::Running;
    fControls.playPauseChecked = true;
    fControls.stop = true;
    fControls.stopChecked = false;
    fControls.mediaCommands = true;
    fControls.rates = true;
    fControls.frameless = true;
    fControls.videoCommands = video;
    fControls.colorControl = colorControl;
    fControls.record = false;
    Publish();
    fMenus.filters = BuildFiltersMenu(*fGraph, false);
    PublishMenus();
    // The aspect ratio is adjusted only when our video decoder is among the graph's filters.
    if (video && std::any_of(fMenus.filters.begin(), fMenus.filters.end(), [](const TMenuEntry& e) { return e.caption == u"LAV Video Decoder"; }))
        fView.AdjustAspectRatio(true);
    fPlaylist->RefreshPreviousNext();

    fView.MediumStarted(fileName);
    fView.ShowNowPlaying(fileName, video);
    // PlayClick compares this stored name with the playlist rows when it resumes.
    WriteSetting(kGlobal, QStringLiteral("RecentFile"), StorableLocalName(fileName));
    // Cleared so the new medium can be joined to what follows it.
    fJointTried = false;
    WatchForJoint();
}

void TPlayer::Fail(TTextName title, HResult code, TMessageIcon icon)
{
    // A file that would play but for the sound output waits for it.
    if (code == hr::VFW_E_NO_AUDIO_HARDWARE) return AwaitSoundOutput(fFileName, fStartAtMs);
    // Every other failure closes everything, the URL worker included, and shows the text for the
    // code.
    CloseClearNotCenter();
    fView.ShowMessage(title, ErrorDescription(code), icon);
}

// Fail for the builders that return bool: always false, so callers can write return Refuse(...).
bool TPlayer::Refuse(TTextName title, HResult code, TMessageIcon icon)
{
    Fail(title, code, icon);
    return false;
}

// ---- closing -------------------------------------------------------------------------------

void TPlayer::CloseMedium()
{
    // Read before CloseDvd, so the rewind below still knows whether a DVD was open.
    const bool dvd = fDvdMode;
    // A joint not made yet is called off; it goes once the graph has stopped the streams it holds.
    fJointTimer.stop();
    if (fJoint) fJoint->Cancel();
    fJoinedFile = {};
    CloseDvd();
    fStreamPlaying = false;
    fControls.streamPlaying = false;
    fGraph->VideoRenderer().Processor().Reset();
    fControls.displayTimer = false;
    // A loaded file is rewound before the graph is cleared; a DVD is not.
    if (fMediaLoaded && !dvd) fGraph->SetPositionMs(0);
    fGraph->ClearGraph();
    fJoint.reset();
    fMediaLoaded = false;
    fLastPositionMs = 0;
    fVisual = nullptr;
    fView.ShowTimes(0, 0);
    fView.ClearMediumDisplay();
    // Menus are cleared and shown here, but the controls are only set; the callers Publish once
    // with their own Record state.
    fMenus = {};
    fView.ShowMenus(fMenus);
    DisableTransport();
    fControls.videoCommands = false;
    fControls.frameless = false;
    fControls.colorControl = false;
}

// Leaves the display timer, rates, Record and the video controls to the caller.
void TPlayer::DisableTransport()
{
    fControls.seekBar = false;
    fControls.playPause = false;
    fControls.playShowsPause = false;
    fControls.playPauseChecked = false;
    fControls.stop = false;
    fControls.stopChecked = false;
    fControls.previous = false;
    fControls.next = false;
    fControls.mediaCommands = false;
}

// Closes for a new opening: the worker goes, the medium closes and Record is disabled; the playing
// row, the layout and a file waiting for sound stay as they are.
void TPlayer::CloseClear()
{
    ReleaseUrlWorker();
    CloseMedium();
    fControls.record = false;
    Publish();
}

// Closes the given file only when it is the loaded one, and returns what RestoreFile needs to
// bring it back; the position is read before the close rewinds it.
std::optional<TPlayer::TReleasedFile> TPlayer::ReleaseFile(const QString& fileName)
{
    if (!fMediaLoaded || fFileName != fileName) return std::nullopt;
    TReleasedFile released{fFileName, fGraph->State(), PositionMs()};
    CloseClear();
    return released;
}

void TPlayer::RestoreFile(const TReleasedFile& released)
{
    // A paused or stopped file comes back without a sound: it starts paused at its place.
    fStartAtMs = released.positionMs;
    // fStartAtMs and fStartPaused carry the place into PlayFile and StartPlayback and are cleared
    // right after, so later openings start normally.
    fStartPaused = released.state != TGraphState::Running;
    PlayFile(released.fileName);
    fStartAtMs = 0;
    fStartPaused = false;
    // A stopped file comes back paused at its place, then Stop puts it into the stopped state.
    if (released.state == TGraphState::Stopped) Stop();
}

// Closes to the idle view: recording stops, the worker goes, and CloseNotCenter does the rest.
void TPlayer::CloseClearNotCenter()
{
    fView.StopRecording();
    ReleaseUrlWorker();
    CloseNotCenter();
}

// Unlike CloseClear, this enables Record, disables the rates, and drops the playing row and any
// file waiting for a sound output.
void TPlayer::CloseNotCenter()
{
    fAwaited = {};
    CloseMedium();
    fControls.record = true;
    fControls.rates = false;
    Publish();
    fPlaylist->ClearPlayingRow();
    fView.ShowIdleLayout();
}

void TPlayer::SoundOutputLost()
{
    // One loss, one message: the graph is cleared at once, so nothing else of it reports.
    if (!fMediaLoaded) return;
    // When the graph reads 0 after the loss, the last position PositionMs saw is used instead.
    const qint64 position = fGraph->PositionMs();
    AwaitSoundOutput(fFileName, position > 0 ? position : fLastPositionMs);
}

// Closes the medium but keeps the file and place in fAwaited; the next Play reopens it through
// ResumeAwaitedFile.
void TPlayer::AwaitSoundOutput(const QString& fileName, qint64 positionMs)
{
    qCWarning(lcPlayer) << "no sound output for" << fileName << "at" << positionMs << "ms";
    CloseMedium();
    fAwaited = {fileName, positionMs};
    // Play stays on offer, showing its "play" picture; its row stays the playing one.
    fControls.playPause = true;
    fControls.record = true;
    Publish();
    fView.ShowMessage("SNoSoundOutput", ErrorDescription(hr::VFW_E_NO_AUDIO_HARDWARE), TMessageIcon::Information);
}

void TPlayer::ResumeAwaitedFile()
{
    // fAwaited is emptied before the reopening, so a new loss of the output can store the file
    // again.
    const TAwaited awaited = std::exchange(fAwaited, {});
    fStartAtMs = awaited.positionMs;
    PlayFile(awaited.file);
    fStartAtMs = 0;
}

// ---- transport -----------------------------------------------------------------------------

void TPlayer::PlayPauseCommand()
{
    // With a medium loaded, the button's picture is taken from the graph's state; with nothing
    // loaded, the command acts only on a resumable or waiting file.
    if (fMediaLoaded) fControls.playShowsPause = fGraph->State() == TGraphState::Running;
    else if (!fResume && fAwaited.file.isEmpty()) return;
    PlayClick();
}

// Play and Pause share one button: playShowsPause decides which one a click does.
void TPlayer::PlayClick()
{
    if (fResume) {
        fResume = false;
        // The remembered file is looked for in the playlist; a found row is played through the
        // playlist.
        const QString recent = LocalNameFromStored(Setting("RecentFile"));
        for (int row = 0; !recent.isEmpty() && row < fPlaylist->Count(); ++row) {
            if (fPlaylist->FullPath(row) == recent) return fPlaylist->PlayRow(row);
        }
        // Not found and nothing running: Play is disabled and the missing name shown. With a
        // running graph the click goes on as an ordinary one.
        if (fGraph->State() != TGraphState::Running) {
            fControls.playPause = false;
            Publish();
            fView.ShowMessage("SFileNotFound", recent, TMessageIcon::Information);
            return;
        }
    }
    if (!fMediaLoaded && !fAwaited.file.isEmpty()) return ResumeAwaitedFile();
    if (!fMediaLoaded) return;
    if (!fControls.playShowsPause) {
        const qint64 duration = DurationMs();
        const bool stopped = fGraph->State() == TGraphState::Stopped;
        // A file standing at its end starts again from the top.
        if (!fDvdMode && duration > 0 && fGraph->PositionMs() >= duration) fGraph->SetPositionMs(0);
        fGraph->Run();
        // A stopped DVD starts again at its title menu.
        if (fDvdMode && stopped) {
            fGraph->WaitForState(kStartWaitMs);
            DvdMenuCommand(TDvdMenu::Title);
        }
        ApplyVolume();
        fControls.displayTimer = true;
        fControls.seekBar = true;
        fControls.stop = true;
        fControls.playShowsPause = true;
    } else {
        // DvdScan(0) ends any scan before pausing.
        if (fDvdMode) DvdScan(0);
        fGraph->Pause();
        // Silent at once: the sink may still hold a moment of sound.
        fGraph->SetVolume(0);
        fControls.playShowsPause = false;
    }
    fControls.playPauseChecked = true;
    fControls.stopChecked = false;
    Publish();
}

void TPlayer::Stop()
{
    // Nothing to do without a medium or when already stopped; ReopenBeforeJoint may take the stop
    // over.
    if (!fMediaLoaded || fGraph->State() == TGraphState::Stopped) return;
    if (ReopenBeforeJoint(0, TGraphState::Stopped)) return;
    if (fDvdMode) DvdScan(0);
    fGraph->Stop();
    // A DVD has no seek position after a stop, so the bar is disabled and the times cleared; a
    // file goes back to its start.
    if (fDvdMode) {
        fControls.seekBar = false;
        fView.ShowTimes(0, 0);
    } else {
        fGraph->SetPositionMs(0);
    }
    fControls.playPauseChecked = false;
    fControls.stopChecked = true;
    fControls.playShowsPause = false;
    Publish();
    // The first track and chapter are marked again; the menus are republished only when Check
    // returns true for either.
    const bool tracks = fMenus.Check(TMenuKind::Tracks, 0);
    const bool chapters = fMenus.Check(TMenuKind::Chapters, 0);
    if (tracks || chapters) PublishMenus();
}

void TPlayer::Previous()
{
    // A DVD's previous and next are its chapters.
    if (fDvdMode) {
        DvdScan(0);
        if (fNavigator) fNavigator->PreviousChapter();
        return;
    }
    // Cue-sheet tracks come before playlist rows; StepTrack answers true whenever tracks are
    // listed.
    if (StepTrack(-1)) return;
    const int row = fPlaylist->PlayingIndex();
    if (row > 0) return fPlaylist->PlayRow(row - 1);
    // Only the first row with folder playback on goes to the folder's previous file, which is
    // handed to ReplaceByFile before it is played.
    if (row != 0 || !PlayFilesInFolder()) return;
    const QString current = fPlaylist->FullPath(0);
    if (const auto file = PreviousFileInFolder(QFileInfo(current).absolutePath(), current)) {
        fPlaylist->ReplaceByFile(*file);
        PlayFile(*file);
    }
}

void TPlayer::Next()
{
    if (fDvdMode) {
        DvdScan(0);
        if (fNavigator) fNavigator->NextChapter();
        return;
    }
    if (StepTrack(+1)) return;
    const int row = fPlaylist->PlayingIndex();
    // Example: 3 rows, playing row 1, gives row 2. With no playing row (-1) and some rows, row 0
    // plays; an empty playlist ends at the row < 0 test.
    if (row < fPlaylist->Count() - 1) return fPlaylist->PlayRow(row + 1);
    if (row < 0 || !PlayFilesInFolder()) return;
    const QString current = fPlaylist->FullPath(row);
    if (const auto file = NextFileInFolder(QFileInfo(current).absolutePath(), current)) {
        fPlaylist->ReplaceByFile(*file);
        PlayFile(*file);
    }
}

qint64 TPlayer::PositionMs() const
{
    if (!fMediaLoaded) return 0;
    // A DVD's position comes from the navigator and is 0 before a title is chosen.
    if (fDvdMode) return fNavigator && fDvdSelection.title > 0 ? fNavigator->Location().timeMs : 0;
    // The joined file is not heard yet: this one stands at its end.
    if (JointInFlight()) return fJointDurationMs;
    // Kept for SoundOutputLost, which needs a position when the graph has none left.
    fLastPositionMs = fGraph->PositionMs();
    return fLastPositionMs;
}
qint64 TPlayer::DurationMs() const
{
    if (fDvdMode) return fNavigator && fDvdSelection.title > 0 ? fNavigator->Location().totalMs : 0;
    if (JointInFlight()) return fJointDurationMs;
    return fMediaLoaded ? fGraph->DurationMs() : 0;
}

void TPlayer::SeekTo(qint64 positionMs)
{
    if (!fMediaLoaded) return;
    if (fDvdMode) {
        DvdScan(0);
        // DVD seeks are clamped to the title's length and played by the navigator.
        if (fNavigator && fDvdSelection.title > 0) fNavigator->PlayAtTime(std::clamp<qint64>(positionMs, 0, DurationMs()));
        return;
    }
    const qint64 target = std::clamp<qint64>(positionMs, 0, DurationMs());
    // ReopenBeforeJoint gets the target and the state to keep; when it returns true, the graph is
    // left alone.
    if (ReopenBeforeJoint(target, fGraph->State())) return;
    fGraph->SetPositionMs(target);
}

// Example with the default jump of 5000 ms: at 12000 ms the position becomes 7000; at 3000 ms it
// becomes 0 and the file is paused there.
void TPlayer::JumpLeft()
{
    if (!fMediaLoaded) return;
    if (fDvdMode) return SeekTo(PositionMs() - JumpSize());
    const qint64 position = PositionMs();
    const qint64 jump = JumpSize();
    if (ReopenBeforeJoint(jump < position ? position - jump : 0, jump < position ? fGraph->State() : TGraphState::Paused)) return;
    if (jump < position) return void(fGraph->SetPositionMs(position - jump));
    fGraph->SetPositionMs(0);
    // playShowsPause true makes PlayClick take its pause branch.
    fControls.playShowsPause = true;
    PlayClick();
}

void TPlayer::JumpRight()
{
    if (!fMediaLoaded) return;
    if (fDvdMode) return SeekTo(PositionMs() + JumpSize());
    // Example: duration 60000, position 57000, jump 5000: 62000 is past the end, so the file goes
    // to 60000 and pauses.
    if (ReopenBeforeJoint(DurationMs(), TGraphState::Paused)) return;
    const qint64 position = fGraph->PositionMs();
    const qint64 duration = fGraph->DurationMs();
    if (position + JumpSize() < duration) return void(fGraph->SetPositionMs(position + JumpSize()));
    fGraph->SetPositionMs(duration);
    fControls.playShowsPause = true;
    PlayClick();
}

void TPlayer::StepForward()
{
    // Only a video with its display timer on can step.
    if (!fMediaLoaded || !fControls.displayTimer || !fGraph->VideoRenderer().HasConnectedInput()) return;
    // Paused first: a step while running would be lost in the next frames.
    if (fControls.playShowsPause) PlayClick();
    fGraph->StepFrame();
}

void TPlayer::StepBackward()
{
    // Pauses first, then moves back one frame as FrameDurationMs gives it, never below 0.
    if (!fMediaLoaded || fDvdMode) return;
    fControls.playShowsPause = true;
    PlayClick();
    const qint64 frame = FrameDurationMs();
    const qint64 position = fGraph->PositionMs();
    fGraph->SetPositionMs(frame < position ? position - frame : 0);
}

// One frame in whole milliseconds from the renderer input's framerate: 25/1 gives 40 and
// 30000/1001 gives 33; a missing or zero framerate gives 0.
qint64 TPlayer::FrameDurationMs() const
{
    GstCaps* caps = fGraph->VideoRenderer().PinCaps(TPinDirection::Input, 0);
    if (!caps) return 0;
    int numerator = 0;
    int denominator = 0;
    const bool known = gst_caps_get_size(caps) > 0 &&
                       gst_structure_get_fraction(gst_caps_get_structure(caps, 0), "framerate", &numerator, &denominator) && numerator > 0;
    gst_caps_unref(caps);
    return known ? qint64(1000) * denominator / numerator : 0;
}

// The graph takes 0 to 10000: level 37 gives 3700, and a mute gives 0.
void TPlayer::ApplyVolume() { fGraph->SetVolume(fMuted ? 0 : fVolumeLevel * 100); }

void TPlayer::SetVolumeLevel(int level)
{
    // Out-of-range levels are clamped: 120 gives 100.
    fVolumeLevel = std::clamp(level, 0, 100);
    // Moving the gauge ends a mute: the picture follows the level again.
    fMuted = false;
    if (fMediaLoaded || fStreamPlaying) ApplyVolume();
    fView.ShowVolume(fVolumeLevel, fMuted);
}

// Sets the stored level and mute without touching the graph or the view; the next ApplyVolume uses
// them.
void TPlayer::RestoreVolume(int level, bool muted)
{
    fVolumeLevel = std::clamp(level, 0, 100);
    fMuted = muted;
}

void TPlayer::StepVolume(int delta)
{
    // Example: at 98, +5 gives 100; at 100, +5 gives 100 again and nothing changes.
    const int level = std::clamp(fVolumeLevel + delta, 0, 100);
    if (level != fVolumeLevel) SetVolumeLevel(level);
}

void TPlayer::ToggleMute()
{
    // Mute can be turned on only above level 0; at level 0 the toggle always leaves it off.
    fMuted = !fMuted && fVolumeLevel > 0;
    if (fMediaLoaded || fStreamPlaying) ApplyVolume();
    fView.ShowVolume(fVolumeLevel, fMuted);
}

void TPlayer::IncreaseRate()
{
    // On a DVD the rate commands scan instead.
    if (fDvdMode) return DvdScan(kDvdScanSpeed);
    // Example: 0.9 gives 1.0 and is applied; 4.0 gives 4.5, past kMaxRate, so 4.0 is stored and
    // the graph keeps its rate. Without a medium only the stored rate moves.
    const TRateStep step = IncreasedRate(fRate);
    fRate = step.stored;
    if (step.appliesToGraph && fMediaLoaded) fGraph->SetRate(fRate);
    LookForJointSoon();
}

void TPlayer::DecreaseRate()
{
    if (fDvdMode) return DvdScan(-kDvdScanSpeed);
    // Example: 1.5 gives 1.0, 1.0 gives 0.9, and 0.2 gives 0.1, below kMinRate, so 0.2 stays
    // without a change to the graph.
    const TRateStep step = DecreasedRate(fRate);
    fRate = step.stored;
    if (step.appliesToGraph && fMediaLoaded) fGraph->SetRate(fRate);
    LookForJointSoon();
}

void TPlayer::ResetRate()
{
    if (fDvdMode) return DvdScan(0);
    fRate = 1.0;
    if (fMediaLoaded) fGraph->SetRate(fRate);
    LookForJointSoon();
}

// The boost is applied together with the current replay gain factor.
void TPlayer::SetBoost(bool on) { ApplyBoost(*fGraph, on, fReplayGain); }

void TPlayer::SetEqualizerBands(const TEqualizerAmps& amps) { ApplyEqualizerBands(*fGraph, amps); }

void TPlayer::SetEqualizer(const TEqualizerState& state)
{
    // The bands first, so the first buffer filtered after switching on has them.
    if (ApplyEqualizerBands(*fGraph, state.amps)) EnableEqualizer(*fGraph, state.enabled);
}

void TPlayer::SetPreviousNextEnabled(bool previous, bool next)
{
    // The playlist's answer is kept so SetTracks can recompute the buttons later.
    fPlaylistPrevious = previous;
    fPlaylistNext = next;
    // A DVD steps through its chapters, whatever the playlist holds.
    if (fDvdMode) return;
    // A cue sheet's tracks keep both on, even in a one-row playlist.
    const bool tracks = !fMenus.tracks.isEmpty();
    // Both need a loaded medium: with nothing open they stay off whatever the playlist says.
    fControls.previous = (previous || tracks) && fMediaLoaded;
    fControls.next = (next || tracks) && fMediaLoaded;
    Publish();
}

// ---- menus ---------------------------------------------------------------------------------

TSplitterFilter* TPlayer::Splitter() const
{
    // Found by class, so FilterName must still be compared wherever only the main splitter counts.
    return static_cast<TSplitterFilter*>(fGraph->FindFilter(filter_class::kSplitterSource));
}

void TPlayer::PublishMenus() { fView.ShowMenus(fMenus); }

void TPlayer::BuildStreamMenus()
{
    // Menus are rebuilt from nothing; streams come only from the main splitter, with subtitles
    // listed when the DirectVobSub option is not "0".
    fMenus = {};
    if (const TSplitterFilter* splitter = Splitter(); splitter && fGraph->FilterName(splitter) == kSplitterName) {
        ::BuildStreamMenus(*splitter, ReadOption(option::DirectVobSub) != u"0", fMenus);
        fMenus.chapters = BuildChapterMenu(*splitter);
    }
}

void TPlayer::AddSourceAudioItem(const QString& fileName)
{
    // Only a Bass file source gives this item; on the other routes the audio menu comes from the
    // splitter.
    auto* source = dynamic_cast<TBassSource*>(fGraph->FindFilter(kBassFileSourceName));
    if (!source) return;
    const QString* extension = nullptr;
    int rate = 0;
    int channels = 0;
    if (hr::Failed(source->GetExtension(&extension)) || !extension) return;
    source->GetSampleRate(&rate);
    source->GetChannels(&channels);
    struct stat file {};
    // The file's size in bytes goes into the caption; 0 when stat fails.
    const qint64 bytes = ::stat(LocalNameBytes(fileName).constData(), &file) == 0 ? qint64(file.st_size) : 0;
    fMenus.audio.append({SourceAudioCaption(*extension, rate, channels, fGraph->DurationMs(), bytes), true});
}

// ---- companion files -----------------------------------------------------------------------

bool TPlayer::AddCompanionFiles(const QString& fileName, bool video)
{
    // A ".mxf" file in a path containing "VIDEO", with no audio menu of its own, gets its camera
    // card's separate audio tracks instead of other companions.
    if (FileExtension(fileName) == u".mxf" && fMenus.audio.isEmpty() && QFileInfo(fileName).absolutePath().contains(u"VIDEO"))
        return AddMxfAudioTracks(fileName);
    TSplitterFilter* splitter = Splitter();
    if (!splitter || fGraph->FilterName(splitter) != kSplitterName) return false;
    // External subtitles only for video with no subtitle menu; external audio only when the audio
    // menu is empty. The result tells StartPlayback whether audio was added, so it configures the
    // audio chain again.
    if (ReadOption(option::ExtSubtitles) == u"1" && fMenus.subtitles.isEmpty() && video) AddExternalSubtitles(splitter, fileName);
    return ReadOption(option::ExtAudio) == u"1" && fMenus.audio.isEmpty() && AddExternalAudio(fileName);
}

namespace {

// The first audio stream of a companion splitter and its position in the splitter's list.
std::optional<std::pair<int, TSplitterFilter::TStreamInfo>> FirstAudioStream(const TSplitterFilter& splitter)
{
    // Audio streams are recognized by kind and by "A:" in their name; the index counts every
    // stream, not only audio ones.
    for (int i = 0; i < splitter.StreamCount(); ++i)
        if (auto info = splitter.StreamInfo(i); info.kind == TStreamKind::Audio && info.name.contains(u"A:")) return std::pair{i, info};
    return std::nullopt;
}

int AudioPin(const TSplitterFilter& splitter)
{
    // The pin whose pad is named "audio", or -1 when there is none.
    for (int pin = 0; pin < splitter.PinCount(TPinDirection::Output); ++pin)
        if (std::string_view(GST_PAD_NAME(splitter.Pin(TPinDirection::Output, pin))) == "audio") return pin;
    return -1;
}

} // namespace

// Loads the companion subtitle file in its own splitter, feeds it into a second subtitle filter's
// input 1, and rebuilds the main chains so the video passes that filter.
void TPlayer::AddExternalSubtitles(TSplitterFilter* splitter, const QString& fileName)
{
    const QString subtitleFile = FindCompanionSubtitle(fileName);
    if (subtitleFile.isEmpty()) return;
    TGraphFilter* subtitles = fGraph->AddFilter(MakeSubtitleFilter(), QStringLiteral("DirectVobSub Ext"));
    auto* source = subtitles ? static_cast<TSplitterFilter*>(fGraph->AddFilter(std::make_unique<TSplitterFilter>(TSplitterFilter::TMode::Parse),
                                                                                  QStringLiteral("Subtitle Source Ext")))
                             : nullptr;
    // Whatever was added is removed again when the file cannot be loaded or has no output pin.
    if (!source || hr::Failed(fGraph->LoadSource(source, subtitleFile)) || source->PinCount(TPinDirection::Output) < 1) {
        qCInfo(lcPlayer).noquote() << "the subtitle file" << subtitleFile << "cannot be read";
        if (source) fGraph->RemoveFilter(source);
        if (subtitles) fGraph->RemoveFilter(subtitles);
        return;
    }
    // The video goes through the subtitle filter now: the chains are built again around it.
    fGraph->DisconnectAll();
    const int pins = splitter->PinCount(TPinDirection::Output);
    // The audio is rendered again only when pin 1 is named "audio".
    const bool audioPin = pins > 1 && std::string_view(GST_PAD_NAME(splitter->Pin(TPinDirection::Output, 1))) == "audio";
    HResult result = fGraph->ConnectPins(source, 0, subtitles, 1);
    if (hr::Succeeded(result)) result = fGraph->RenderPin(splitter, 0);
    if (hr::Succeeded(result) && audioPin) result = fGraph->RenderPin(splitter, 1);
    // Success is counted only when the subtitle filter's input 0 is linked as well.
    if (hr::Succeeded(result) && subtitles->HasConnectedPin() && gst_pad_is_linked(subtitles->Pin(TPinDirection::Input, 0))) {
        fMenus.subtitles.append({QFileInfo(subtitleFile).fileName(), true});
        return;
    }
    // The file plays as it was built, without the companion.
    qCInfo(lcPlayer).noquote() << "the subtitle file" << subtitleFile << "cannot be shown:" << Qt::hex << std::uint32_t(result);
    // Every link is dropped, both added filters go, and pins 0 and 1 are rendered again as before.
    fGraph->DisconnectAll();
    fGraph->RemoveFilter(source);
    fGraph->RemoveFilter(subtitles);
    fGraph->RenderPin(splitter, 0);
    if (audioPin) fGraph->RenderPin(splitter, 1);
}

// Plays a companion audio file through its own splitter and our audio decoder beside the video;
// true makes StartPlayback configure the audio chain again.
bool TPlayer::AddExternalAudio(const QString& fileName)
{
    const QString audioFile = FindCompanionAudio(fileName);
    if (audioFile.isEmpty()) return false;
    auto* companion = static_cast<TSplitterFilter*>(
        fGraph->AddFilter(std::make_unique<TSplitterFilter>(TSplitterFilter::TMode::Parse), QStringLiteral("LAV Splitter Source Ext")));
    if (!companion) return false;
    TGraphFilter* decoder = nullptr;
    const int pin = hr::Succeeded(fGraph->LoadSource(companion, audioFile)) ? AudioPin(*companion) : -1;
    if (pin >= 0)
        decoder = fGraph->AddFilter(std::make_unique<TDecoderFilter>(filter_class::kAudioDecoder, TFilterRole::AudioDecoder, true),
                                    QStringLiteral("LAV Audio Decoder Ext"));
    if (!decoder || hr::Failed(fGraph->ConnectPins(companion, pin, decoder, 0)) || hr::Failed(fGraph->RenderPin(decoder, 0))) {
        // Silent: the video plays without it; what was added goes with the unconnected filters.
        qCInfo(lcPlayer).noquote() << "the audio file" << audioFile << "cannot be played with the video";
        return false;
    }
    if (const auto stream = FirstAudioStream(*companion)) {
        // The caption is the stream name without its "A:" marker; companionAudio makes
        // ChooseMenuItem address the companion splitter.
        fMenus.audio.append({CaptionText(stream->second.name).remove(QStringLiteral("A:")).trimmed(), stream->second.enabled});
        fMenus.companionAudio = true;
    }
    return true;
}

// Each camera card track gets a numbered splitter and decoder; a track that fails is logged and
// skipped while the others still play. True when at least one track plays.
bool TPlayer::AddMxfAudioTracks(const QString& fileName)
{
    bool added = false;
    const QStringList tracks = FindMxfAudioTracks(fileName);
    for (int k = 0; k < tracks.size(); ++k) {
        auto* track = static_cast<TSplitterFilter*>(fGraph->AddFilter(std::make_unique<TSplitterFilter>(TSplitterFilter::TMode::Parse),
                                                                      QStringLiteral("LAV Splitter Source (%1)").arg(k)));
        // pin stays -1 when the filter could not be added, the file not loaded or no audio pad
        // found, and then no decoder is added.
        const int pin = track && hr::Succeeded(fGraph->LoadSource(track, tracks[k])) ? AudioPin(*track) : -1;
        TGraphFilter* decoder =
            pin < 0 ? nullptr
                    : fGraph->AddFilter(std::make_unique<TDecoderFilter>(filter_class::kAudioDecoder, TFilterRole::AudioDecoder, true),
                                        QStringLiteral("LAV Audio Decoder (%1)").arg(k));
        if (!decoder || hr::Failed(fGraph->ConnectPins(track, pin, decoder, 0)) || hr::Failed(fGraph->RenderPin(decoder, 0))) {
            qCInfo(lcPlayer).noquote() << "the camera card's audio track" << tracks[k] << "cannot be played";
            continue;
        }
        added = true;
        // Listed for information: every track plays at once.
        if (const auto stream = FirstAudioStream(*track))
            fMenus.audio.append({CaptionText(stream->second.name).remove(QStringLiteral("A:")).trimmed(), false, false});
    }
    return added;
}

void TPlayer::ChooseMenuItem(TMenuKind kind, int position)
{
    // Filters items are not handled here, and positions outside the menu are ignored.
    if (kind == TMenuKind::Filters || position < 0 || position >= fMenus.Of(kind).size()) return;
    if (kind == TMenuKind::Chapters || kind == TMenuKind::Tracks) return SeekToCaption(kind, position);
    if (!fMediaLoaded) return;
    // A companion's audio items are its own streams: their positions need no offset.
    TSplitterFilter* splitter = kind == TMenuKind::Audio && fMenus.companionAudio
                                    ? dynamic_cast<TSplitterFilter*>(fGraph->FindFilter(QStringLiteral("LAV Splitter Source Ext")))
                                    : Splitter();
    if (!splitter) return;
    // Editions follow every stream, listed or not (subtitles are not listed with their option off).
    const int number = kind == TMenuKind::Editions     ? splitter->StreamCount() - int(fMenus.editions.size()) + position
                       : kind == TMenuKind::Audio && fMenus.companionAudio ? FirstAudioStream(*splitter).value_or(std::pair{0, TSplitterFilter::TStreamInfo{}}).first + position
                                                                          : StreamNumber(fMenus, kind, position);
    const HResult selected = splitter->EnableStream(number);
    // A refused selection keeps the old mark.
    if (hr::Failed(selected)) {
        qCWarning(lcPlayer) << "selecting item" << position << "of menu" << int(kind) << "failed:" << Qt::hex << std::uint32_t(selected);
        return;
    }
    fMenus.Check(kind, position);
    // Each edition has its own chapters, so the chapter menu is rebuilt.
    if (kind == TMenuKind::Editions) fMenus.chapters = BuildChapterMenu(*splitter);
    PublishMenus();
}

void TPlayer::SeekToCaption(TMenuKind kind, int position)
{
    const TMenuEntry& entry = fMenus.Of(kind)[position];
    // The start is read from the caption text; the flag tells a chapter caption from a track
    // caption.
    const qint64 start = CaptionStartMs(entry.caption, kind == TMenuKind::Chapters);
    // A time the caption cannot give (a chapter 100 hours in) is no jump.
    if (start < 0 || !fMediaLoaded) return;
    fMenus.Check(kind, position);
    // A start past the end goes to the end.
    fGraph->SetPositionMs(std::min(start, fGraph->DurationMs()));
    if (kind == TMenuKind::Tracks) fView.ShowMarqueeText(CaptionTitle(entry.caption));
    PublishMenus();
}

// Ignored without a loaded medium. The first track is marked and its title shown; the buttons are
// recomputed because listed tracks keep both on.
void TPlayer::SetTracks(const QList<TMenuEntry>& tracks)
{
    if (!fMediaLoaded) return;
    fMenus.tracks = tracks;
    if (!tracks.isEmpty()) {
        fMenus.Check(TMenuKind::Tracks, 0);
        fView.ShowMarqueeText(CaptionTitle(tracks.first().caption));
    }
    PublishMenus();
    SetPreviousNextEnabled(fPlaylistPrevious, fPlaylistNext);
}

// Returns false only when no track is listed, so Previous and Next fall through to the playlist.
// Example: on the last of 4 tracks, +1 targets 4, outside the list, so nothing moves, yet true
// keeps the playlist from stepping.
bool TPlayer::StepTrack(int direction)
{
    if (!fMediaLoaded || fMenus.tracks.isEmpty()) return false;
    const auto& tracks = fMenus.tracks;
    const auto checked = std::find_if(tracks.begin(), tracks.end(), [](const TMenuEntry& e) { return e.checked; });
    // No marked track: true, and nothing moves.
    if (checked == tracks.end()) return true;
    const int target = int(checked - tracks.begin()) + direction;
    if (target >= 0 && target < tracks.size()) SeekToCaption(TMenuKind::Tracks, target);
    return true;
}

// Moves the track and chapter marks to the entries at positionMs, each only when it changed, and
// publishes once for both.
void TPlayer::FollowPosition(qint64 positionMs)
{
    bool changed = false;
    if (const int track = EntryAtPosition(fMenus.tracks, positionMs, false); track >= 0 && !fMenus.tracks[track].checked) {
        fMenus.Check(TMenuKind::Tracks, track);
        fView.ShowMarqueeText(CaptionTitle(fMenus.tracks[track].caption));
        changed = true;
    }
    if (const int chapter = EntryAtPosition(fMenus.chapters, positionMs, true); chapter >= 0 && !fMenus.chapters[chapter].checked) {
        fMenus.Check(TMenuKind::Chapters, chapter);
        changed = true;
    }
    if (changed) PublishMenus();
}

// ---- end of the medium ---------------------------------------------------------------------

void TPlayer::RestartFromTop()
{
    // playShowsPause false makes PlayClick take its play branch.
    fGraph->SetPositionMs(0);
    fControls.playShowsPause = false;
    PlayClick();
}

void TPlayer::GraphComplete()
{
    // A DVD's navigator decides itself what follows a title.
    if (fDvdMode) return;
    // Only a local file follows the repeat mode; a stream's end is the stream's.
    if (!fControls.seekBar) {
        if (fStreamPlaying) StreamClosedByServer();
        return;
    }
    const int row = fPlaylist->PlayingIndex();
    const int count = fPlaylist->Count();
    const TRepeatMode mode = fView.RepeatMode();
    // Example: 3 rows, playing row 1, no repeat: row 2. At row 2 with Playlist repeat: row 0. One
    // row with Playlist repeat restarts it; at the last row without repeat, PlayAfterLastRow
    // decides.
    if (mode == TRepeatMode::File) return RestartFromTop();
    if (row < count - 1) return fPlaylist->PlayRow(row + 1);
    if (mode == TRepeatMode::Playlist) {
        if (count == 1) return RestartFromTop();
        if (count > 1) fPlaylist->PlayRow(0);
        return;
    }
    PlayAfterLastRow();
}

void TPlayer::PlayAfterLastRow()
{
    // Without a current row there is no folder to continue in.
    const int row = fPlaylist->PlayingIndex();
    // Without folder playback, or without a playing row, the file stops.
    if (!PlayFilesInFolder() || row < 0) return Stop();
    const QString current = fPlaylist->FullPath(row);
    if (const auto file = NextFileInFolder(QFileInfo(current).absolutePath(), current)) {
        fPlaylist->ReplaceByFile(*file);
        return PlayFile(*file);
    }
    // The folder's last file: the picture stays at its end, paused.
    fControls.playShowsPause = true;
    PlayClick();
}

// ---- network streams -----------------------------------------------------------------------

void TPlayer::PlayURL(const QString& fileName)
{
    // Anything but a stream address is ignored. A loaded medium or stream is closed to the idle
    // view; otherwise the play button is disabled and only the previous worker goes.
    if (!IsStreamAddress(fileName)) return;
    if (fMediaLoaded || fStreamPlaying) {
        CloseClearNotCenter();
    } else {
        fControls.playPause = false;
        fControls.playShowsPause = false;
        Publish();
        ReleaseUrlWorker();
    }
    StartUrlWorker(fileName);
}

void TPlayer::StartUrlWorker(const QString& address)
{
    fStreamAddress = address;
    // Each opening takes a new serial; the host answers calls of any other serial as stale, so an
    // older worker changes nothing.
    fPlayUrlThread = new TPlayUrlThread(*this, ++fUrlSerial, address, NetworkTimeOutMs(), ReadOption(option::SplitRecInet) != u"0");
    fPlayUrlThread->start();
}

IQxBassSource* TPlayer::StreamSource() const
{
    // Only while a stream plays, found by the Bass source class.
    if (!fStreamPlaying) return nullptr;
    TGraphFilter* source = fGraph->FindFilter(filter_class::kBassSource);
    return source ? static_cast<IQxBassSource*>(source->QueryInterface(IQxBassSource::kIID)) : nullptr;
}

void TPlayer::ReleaseUrlWorker()
{
    // The serial moves on even without a worker, so any call still queued with the old serial is
    // stale.
    ++fUrlSerial;
    if (TPlayUrlThread* worker = std::exchange(fPlayUrlThread, nullptr)) worker->Release();
}

bool TPlayer::ShowConnecting(int serial)
{
    // A stale opening gets false, and the worker ends without loading.
    if (!CurrentOpening(serial)) return false;
    fView.ShowStreamCaption("SConnecting");
    fControls.record = false;
    Publish();
    return true;
}

void TPlayer::StreamInfo(int serial, int kind, const QString& text)
{
    if (CurrentOpening(serial)) fView.ShowStreamInfo(kind, text);
}

bool TPlayer::StartStreamPlayback(int serial, std::unique_ptr<TBassSource>& source)
{
    if (!CurrentOpening(serial)) return false;
    // The raw pointer is taken before ownership moves to the graph; the worker keeps watching the
    // same filter for its titles.
    TBassSource* bass = source.get();
    if (!fGraph->AddFilter(std::move(source), kBassUrlSourceName)) {
        // Each failed step reports through ReportFailure with this serial, and false tells the
        // worker that the source was not taken.
        ReportFailure(serial, hr::E_FAIL);
        return false;
    }
    std::unique_ptr<TElementFilter> dsp = MakeDSPFilterFilter();
    if (!dsp || !fGraph->AddFilter(std::move(dsp), kDSPFilterName)) {
        ReportFailure(serial, hr::E_FAIL);
        return false;
    }
    if (const HResult rendered = fGraph->RenderPin(bass, 0); hr::Failed(rendered)) {
        qCWarning(lcPlayer) << "rendering the stream failed:" << Qt::hex << std::uint32_t(rendered);
        // A failed rendering is reported as kStreamRenderFailed whatever the graph said; the
        // graph's code goes only to the log.
        ReportFailure(serial, kStreamRenderFailed);
        return false;
    }
    fResume = false;
    // A stream has no stored replay gain, so its factor is 1.
    fReplayGain = 1.0;
    fVisual = ConfigureAudioChain(*fGraph, fView.BoostChecked(), fView.Equalizer());
    fRate = 1.0;
    fGraph->SetRate(1.0);
    RemoveUnconnectedFilters();
    ApplyVolume();
    if (const HResult run = fGraph->Run(); hr::Failed(run)) {
        ReportFailure(serial, run);
        return false;
    }
    // The sound card's format is agreed with the first buffers, which the pre-buffered source
    // has ready: a short wait, so the decoder hint names it.
    fGraph->WaitForState(kStreamFormatWaitMs);
    fView.ShowMediumLayout(false);
    fView.ShowAudioDecoderHint(BuildAudioDecoderHint(*fGraph, QString()));
    fStreamPlaying = true;
    // The controls start from their defaults, then Stop, Record and streamPlaying are turned on;
    // no seek bar is given.
    fControls = {};
    fControls.stop = true;
    fControls.record = true;
    fControls.streamPlaying = true;
    Publish();
    fMenus.filters = BuildFiltersMenu(*fGraph, true);
    PublishMenus();
    fView.StreamPlaybackStarted();
    // From now on Release stops the worker and waits for it.
    fPlayUrlThread->SetPlaying();
    return true;
}

void TPlayer::ResetUiAfterFailure() { CloseNotCenter(); }

void TPlayer::StreamFailure(TTextName title, const QString& text, const QString& why)
{
    // The address is read before the reset, while the worker is still known.
    const QString address = fPlayUrlThread ? fPlayUrlThread->FFileName() : QString();
    qCWarning(lcPlayer).noquote() << "opening" << address << "failed:" << why << text;
    ResetUiAfterFailure();
    fView.ShowMessage(title, text, TMessageIcon::Information);
}

void TPlayer::LoadFailed(int serial, HResult result)
{
    if (!CurrentOpening(serial)) return;
    // The offset from E_FAIL picks the message; any other offset is shown as eight hex digits, for
    // example 255 gives "0x000000FF".
    const std::uint32_t code = std::uint32_t(result) - std::uint32_t(hr::E_FAIL);
    switch (code) {
    case 20: return StreamFailure("SNotUrl", QStringLiteral("0x00000014"), QStringLiteral("not a valid address"));
    case 32: return StreamFailure("SNoNet", QStringLiteral("0x00000020"), QStringLiteral("no connection"));
    case 40: return StreamFailure("STimeout", QStringLiteral("0x00000028"), QStringLiteral("time-out"));
    default: return StreamFailure("SRenderURLFailed", HexCode(code), QStringLiteral("cannot render"));
    }
}

void TPlayer::ReportFailure(int serial, HResult result)
{
    if (CurrentOpening(serial)) StreamFailure("SRenderURLFailed", HexCode(std::uint32_t(result)), QStringLiteral("cannot build"));
}

void TPlayer::StreamClosedByServer()
{
    QString address;
    // The address is read from the source before the close removes it; an empty one offers no
    // reconnection.
    if (auto* source = static_cast<TBassSource*>(fGraph->FindFilter(filter_class::kBassSource))) {
        const QString* url = nullptr;
        if (source->GetUrlFileName(&url) == hr::S_OK && url) address = *url;
    }
    qCWarning(lcPlayer).noquote() << "the server closed the stream" << address;
    CloseClearNotCenter();
    // A yes reopens the same address with a new worker and serial.
    if (fView.AskYesNo("SFileClosedNET", "SReconnect") && !address.isEmpty()) StartUrlWorker(address);
}

void TPlayer::SetStreamSplit(bool split)
{
    // Only a stream's URL source is changed; without one nothing happens.
    TGraphFilter* filter = fGraph->FindFilter(kBassUrlSourceName);
    auto* source = filter ? static_cast<IQxBassSource*>(filter->QueryInterface(IQxBassSource::kIID)) : nullptr;
    if (source) source->SetSplitStreamOnNewTag(QxBool(split));
}

std::optional<bool> TPlayer::StreamSplit() const
{
    TGraphFilter* filter = fGraph->FindFilter(kBassUrlSourceName);
    auto* source = filter ? static_cast<IQxBassSource*>(filter->QueryInterface(IQxBassSource::kIID)) : nullptr;
    TQxBool split = 0;
    // nullopt when no stream source exists or the query fails.
    if (!source || hr::Failed(source->GetSplitStreamOnNewTag(&split))) return std::nullopt;
    return split != 0;
}
