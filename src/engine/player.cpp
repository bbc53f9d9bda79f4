#include "engine/player.h"

#include "engine/address_scheme.h"
#include "engine/decoder_information.h"
#include "engine/audio_processing_filter.h"
#include "engine/folder_navigation.h"
#include "engine/media_extensions.h"
#include "engine/playback_rate.h"
#include "engine/replay_gain.h"
#include "engine/player_playlist.h"
#include "engine/player_view.h"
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
#include <exception>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {

Q_LOGGING_CATEGORY(lcPlayer, "ondarix.player")

const QString kGlobal = QStringLiteral("Global");
const QString kSplitterName = QStringLiteral("LAV Splitter Source");
const QString kBassFileSourceName = QStringLiteral("Bass File Source");
const QString kBassUrlSourceName = QStringLiteral("Bass URL Source");
// The result a failed rendering of a stream reports, whatever the graph said.
constexpr HResult kStreamRenderFailed = HResult(2);
const QString kSubtitleName = QStringLiteral("DirectVobSub");
// How long the start waits for the graph to have its first buffers, so the duration is known.
constexpr int kStartWaitMs = 3000;

QString Setting(const char* key) { return ReadSetting(kGlobal, QString::fromLatin1(key)); }

// "1" (also when not set) chooses our FFmpeg decoders, "0" lets the graph pick by rank.
bool OwnDecoder(const TOption& option) { return ReadOption(option) == u"1"; }

// The network time-out: 1000 to 10000 ms in steps of 1000, 5000 otherwise.
int NetworkTimeOutMs()
{
    bool ok = false;
    const int ms = Setting("TimeOut").toInt(&ok);
    return ok && ms >= 1000 && ms <= 10000 && ms % 1000 == 0 ? ms : 5000;
}

// "0x" and eight hexadecimal digits.
QString HexCode(std::uint32_t code) { return QStringLiteral("0x") + QStringLiteral("%1").arg(code, 8, 16, QLatin1Char('0')).toUpper(); }

bool PlayFilesInFolder() { return Setting("PlayFolder") == u"True"; }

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
    const bool read = ::read(fd, &first, 1) >= 0;
    ::close(fd);
    return read;
}

bool SoundFontAvailable()
{
    const QString path = Setting("SoundFontPath");
    return IsLocalFile(path);
}

class TEmptyPlaylist : public IPlayerPlaylist {
public:
    int Count() const override { return 0; }
    int PlayingIndex() const override { return -1; }
    QString FullPath(int) const override { return {}; }
    void SetDuration(int, const QString&) override {}
    void PlayRow(int) override {}
    void ReplaceByFile(const QString&) override {}
    void ClearPlayingRow() override {}
    void RefreshPreviousNext() override {}
};

TEmptyPlaylist gEmptyPlaylist;

} // namespace

TPlayer::TPlayer(IPlayerView& view, QObject* parent)
    : QObject(parent), fView(view), fPlaylist(&gEmptyPlaylist), fGraph(std::make_unique<TMediaGraph>())
{
    connect(fGraph.get(), &TMediaGraph::graphComplete, this, &TPlayer::GraphComplete);
    connect(fGraph.get(), &TMediaGraph::graphPaused, this, [this] { fPausedSeen = true; });
    connect(fGraph.get(), &TMediaGraph::soundOutputLost, this, &TPlayer::SoundOutputLost);
    connect(fGraph.get(), &TMediaGraph::bufferingData, this, [this](bool buffering, int) {
        if (buffering && fPlayUrlThread) fView.ShowStreamCaption("SBuffering");
    });
}

TPlayer::~TPlayer() { ReleaseUrlWorker(); }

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
        fResume = false;
        fAwaited = {};
        fFileName = fileName;
        if (!IsLocalFile(fileName)) {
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
        std::unique_ptr<TElementFilter> dsp = MakeDSPFilterFilter();
        if (!dsp) return Fail("SRenderFailed", hr::E_FAIL, TMessageIcon::Information);

        const QString ext = FileExtension(fileName);
        if (IsBassOnlyExtension(ext, SoundFontAvailable())) return PlayThroughBassSource(std::move(dsp), fileName, ext);

        auto* splitter = static_cast<TSplitterFilter*>(
            fGraph->AddFilter(std::make_unique<TSplitterFilter>(TSplitterFilter::TMode::Parse), kSplitterName));
        if (!splitter) return Fail("SReinstall", hr::E_FAIL, TMessageIcon::Error);
        if (hr::Succeeded(fGraph->LoadSource(splitter, fileName))) {
            fGraph->AddFilter(std::move(dsp), kDSPFilterName);
            bool fallBack = false;
            if (!BuildSplitterGraph(splitter, fallBack)) return;
            if (fallBack) {
                fGraph->ClearGraph();
                if (!RenderWholeFile(fileName)) return;
            }
            return StartPlayback(fileName);
        }
        fGraph->ClearGraph();
        if (IsBassFallbackExtension(ext)) return PlayThroughBassSource(std::move(dsp), fileName, ext);
        fGraph->AddFilter(std::move(dsp), kDSPFilterName);
        const HResult rendered = fGraph->RenderFile(fileName);
        if (hr::Failed(rendered)) return Fail("SRenderFailed", rendered, TMessageIcon::Information);
        StartPlayback(fileName);
    } catch (const std::exception& e) {
        qCWarning(lcPlayer) << "opening" << fileName << "failed:" << e.what();
        Fail("SRenderFailed", hr::E_FAIL, TMessageIcon::Information);
    } catch (...) {
        qCWarning(lcPlayer) << "opening" << fileName << "failed";
        Fail("SRenderFailed", hr::E_FAIL, TMessageIcon::Information);
    }
}

bool TPlayer::RenderWholeFile(const QString& fileName)
{
    std::unique_ptr<TElementFilter> dsp = MakeDSPFilterFilter();
    if (!dsp) return Refuse("SRenderFailed", hr::E_FAIL, TMessageIcon::Information);
    fGraph->AddFilter(std::move(dsp), kDSPFilterName);
    const HResult rendered = fGraph->RenderFile(fileName);
    if (hr::Failed(rendered)) return Refuse("SRenderFailed", rendered, TMessageIcon::Information);
    return true;
}

void TPlayer::PlayThroughBassSource(std::unique_ptr<TElementFilter> dsp, const QString& fileName, const QString& ext)
{
    fGraph->AddFilter(std::move(dsp), kDSPFilterName);
    auto owned = std::make_unique<TBassSource>();
    TBassSource* source = owned.get();
    auto* control = static_cast<IQxBassSource*>(source->QueryInterface(IQxBassSource::kIID));
    const bool midi = std::find(std::begin(BassMidiExtensions), std::end(BassMidiExtensions), ext.toStdU16String()) != std::end(BassMidiExtensions);
    if (midi && control) control->SetSoundFontsPath(Setting("SoundFontPath"));
    if (!fGraph->AddFilter(std::move(owned), kBassFileSourceName)) return Fail("SRenderFailed", hr::E_FAIL, TMessageIcon::Information);
    if (const HResult loaded = source->Load(fileName); hr::Failed(loaded)) return Fail("SRenderFailed", loaded, TMessageIcon::Information);
    if (const HResult rendered = fGraph->RenderPin(source, 0); hr::Failed(rendered))
        return Fail("SRenderFailed", rendered, TMessageIcon::Information);
    StartPlayback(fileName);
}

bool TPlayer::BuildSplitterGraph(TSplitterFilter* splitter, bool& fallBack)
{
    const auto addDecoder = [this](const QUuid& classId, TFilterRole role, const QString& name) -> TGraphFilter* {
        return fGraph->AddFilter(std::make_unique<TDecoderFilter>(classId, role, true), name);
    };
    TGraphFilter* videoDecoder = nullptr;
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
        for (int pin = 0; pin < splitter->PinCount(TPinDirection::Output) && !fallBack; ++pin) {
            const HResult result = render(pin);
            // Without a sound output the whole-file rendering cannot do better.
            if (result == hr::VFW_E_NO_AUDIO_HARDWARE) return Refuse("SRenderFailed", result, TMessageIcon::Information);
            fallBack = hr::Failed(result);
        }
        return true;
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
    default:
        return true;
    }
}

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
            if (pin != 2 && hr::Failed(result)) return fail(result, TMessageIcon::Information);
        }
        return true;
    };
    if (!videoDecoder || hr::Failed(fGraph->ConnectPins(splitter, 0, videoDecoder, 0))) return renderInOrder();
    if (hr::Failed(fGraph->ConnectPins(videoDecoder, 0, subtitles, 0))) {
        if (const HResult result = fGraph->ConnectPins(videoDecoder, 0, renderer, 0); hr::Failed(result))
            return fail(result, TMessageIcon::Error);
    } else {
        if (const HResult result = fGraph->ConnectPins(subtitles, 0, renderer, 0); hr::Failed(result)) return fail(result, TMessageIcon::Error);
        if (const HResult result = fGraph->ConnectPins(splitter, 2, subtitles, 1); hr::Failed(result)) return fail(result, TMessageIcon::Error);
    }
    if (const HResult result = fGraph->RenderPin(splitter, 1); hr::Failed(result)) return fail(result, TMessageIcon::Information);
    return true;
}

void TPlayer::RemoveUnconnectedFilters()
{
    const auto filters = fGraph->Filters();
    for (auto it = filters.rbegin(); it != filters.rend(); ++it)
        if (it->filter != &fGraph->VideoRenderer() && !it->filter->HasConnectedPin()) fGraph->RemoveFilter(it->filter);
}

void TPlayer::StartPlayback(const QString& fileName)
{
    const bool video = fGraph->VideoRenderer().HasConnectedInput();
    const bool colorControl = video && fGraph->VideoRenderer().Processor().Capabilities() == TVideoProcessor::kAllProperties;
    fReplayGain = StoredReplayGainFactor(fileName);
    fVisual = ConfigureAudioChain(*fGraph, fView.BoostChecked(), fView.Equalizer(), fReplayGain);

    fRate = 1.0;
    fGraph->SetRate(1.0);
    RemoveUnconnectedFilters();
    // The level is in force before the first sample leaves for the sound server; a start
    // further in is silent until it is there.
    if (fStartAtMs > 0) fGraph->SetVolume(0);
    else ApplyVolume();
    HResult result = fStartPaused ? fGraph->Pause() : fGraph->Run();
    if (hr::Succeeded(result)) result = fGraph->WaitForState(kStartWaitMs);
    if (hr::Succeeded(result) && fStartAtMs > 0) {
        fGraph->SetPositionMs(fStartAtMs);
        fGraph->WaitForState(kStartWaitMs);
        ApplyVolume();
    }
    // A graph that cannot run is a file that cannot be played, not a playing one.
    if (hr::Failed(result)) return Fail("SRenderFailed", result, TMessageIcon::Information);
    // The picture's size and the sound card's format are known once the first buffers arrived.
    fView.ShowMediumLayout(video);
    fView.ShowAudioDecoderHint(BuildAudioDecoderHint(*fGraph, QString()));
    fMediaLoaded = true;
    if (const int row = fPlaylist->PlayingIndex(); row >= 0)
        fPlaylist->SetDuration(row, FormatSeconds(quint32(fGraph->DurationMs() / 1000)));

    fControls.displayTimer = true;
    fControls.seekBar = true;
    fControls.playPause = true;
    fControls.playShowsPause = !fStartPaused;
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
    fPlaylist->RefreshPreviousNext();

    fView.MediumStarted(fileName);
    WriteSetting(kGlobal, QStringLiteral("RecentFile"), StorableLocalName(fileName));
}

void TPlayer::Fail(TTextName title, HResult code, TMessageIcon icon)
{
    // A file that would play but for the sound output waits for it.
    if (code == hr::VFW_E_NO_AUDIO_HARDWARE) return AwaitSoundOutput(fFileName, fStartAtMs);
    CloseClearNotCenter();
    fView.ShowMessage(title, ErrorDescription(code), icon);
}

bool TPlayer::Refuse(TTextName title, HResult code, TMessageIcon icon)
{
    Fail(title, code, icon);
    return false;
}

// ---- closing -------------------------------------------------------------------------------

void TPlayer::CloseMedium()
{
    fStreamPlaying = false;
    fControls.streamPlaying = false;
    fGraph->VideoRenderer().Processor().Reset();
    fControls.displayTimer = false;
    if (fMediaLoaded) fGraph->SetPositionMs(0);
    fGraph->ClearGraph();
    fMediaLoaded = false;
    fLastPositionMs = 0;
    fVisual = nullptr;
    fView.ShowTimes(0, 0);
    fView.ClearMediumDisplay();
    fControls.seekBar = false;
    fControls.playPause = false;
    fControls.playShowsPause = false;
    fControls.playPauseChecked = false;
    fControls.stop = false;
    fControls.stopChecked = false;
    fControls.previous = false;
    fControls.next = false;
    fControls.mediaCommands = false;
    fControls.videoCommands = false;
    fControls.frameless = false;
    fControls.colorControl = false;
}

void TPlayer::CloseClear()
{
    ReleaseUrlWorker();
    CloseMedium();
    fControls.record = false;
    Publish();
}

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
    fStartPaused = released.state != TGraphState::Running;
    PlayFile(released.fileName);
    fStartAtMs = 0;
    fStartPaused = false;
    if (released.state == TGraphState::Stopped) Stop();
}

void TPlayer::CloseClearNotCenter()
{
    fView.StopRecording();
    ReleaseUrlWorker();
    CloseNotCenter();
}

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
    const qint64 position = fGraph->PositionMs();
    AwaitSoundOutput(fFileName, position > 0 ? position : fLastPositionMs);
}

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
    const TAwaited awaited = std::exchange(fAwaited, {});
    fStartAtMs = awaited.positionMs;
    PlayFile(awaited.file);
    fStartAtMs = 0;
}

// ---- transport -----------------------------------------------------------------------------

void TPlayer::PlayPauseCommand()
{
    if (fMediaLoaded) fControls.playShowsPause = fGraph->State() == TGraphState::Running;
    else if (!fResume && fAwaited.file.isEmpty()) return;
    PlayClick();
}

void TPlayer::PlayClick()
{
    if (fResume) {
        fResume = false;
        const QString recent = LocalNameFromStored(Setting("RecentFile"));
        for (int row = 0; !recent.isEmpty() && row < fPlaylist->Count(); ++row) {
            if (fPlaylist->FullPath(row) == recent) return fPlaylist->PlayRow(row);
        }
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
        const qint64 duration = fGraph->DurationMs();
        if (duration > 0 && fGraph->PositionMs() >= duration) fGraph->SetPositionMs(0);
        fGraph->Run();
        ApplyVolume();
        fControls.displayTimer = true;
        fControls.seekBar = true;
        fControls.stop = true;
        fControls.playShowsPause = true;
    } else {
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
    if (!fMediaLoaded || fGraph->State() == TGraphState::Stopped) return;
    fGraph->Stop();
    fGraph->SetPositionMs(0);
    fControls.playPauseChecked = false;
    fControls.stopChecked = true;
    fControls.playShowsPause = false;
    Publish();
}

void TPlayer::Previous()
{
    const int row = fPlaylist->PlayingIndex();
    if (row > 0) return fPlaylist->PlayRow(row - 1);
    if (row != 0 || !PlayFilesInFolder()) return;
    const QString current = fPlaylist->FullPath(0);
    if (const auto file = PreviousFileInFolder(QFileInfo(current).absolutePath(), current)) {
        fPlaylist->ReplaceByFile(*file);
        PlayFile(*file);
    }
}

void TPlayer::Next()
{
    const int row = fPlaylist->PlayingIndex();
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
    fLastPositionMs = fGraph->PositionMs();
    return fLastPositionMs;
}
qint64 TPlayer::DurationMs() const { return fMediaLoaded ? fGraph->DurationMs() : 0; }

void TPlayer::SeekTo(qint64 positionMs)
{
    if (!fMediaLoaded) return;
    fGraph->SetPositionMs(std::clamp<qint64>(positionMs, 0, fGraph->DurationMs()));
}

void TPlayer::JumpLeft()
{
    if (!fMediaLoaded) return;
    const qint64 position = fGraph->PositionMs();
    const qint64 jump = JumpSize();
    if (jump < position) return void(fGraph->SetPositionMs(position - jump));
    fGraph->SetPositionMs(0);
    fControls.playShowsPause = true;
    PlayClick();
}

void TPlayer::JumpRight()
{
    if (!fMediaLoaded) return;
    const qint64 position = fGraph->PositionMs();
    const qint64 duration = fGraph->DurationMs();
    if (position + JumpSize() < duration) return void(fGraph->SetPositionMs(position + JumpSize()));
    fGraph->SetPositionMs(duration);
    fControls.playShowsPause = true;
    PlayClick();
}

void TPlayer::StepForward()
{
    if (!fMediaLoaded || !fControls.displayTimer || !fGraph->VideoRenderer().HasConnectedInput()) return;
    // Paused first: a step while running would be lost in the next frames.
    if (fControls.playShowsPause) PlayClick();
    fGraph->StepFrame();
}

void TPlayer::StepBackward()
{
    if (!fMediaLoaded) return;
    fControls.playShowsPause = true;
    PlayClick();
    const qint64 frame = FrameDurationMs();
    const qint64 position = fGraph->PositionMs();
    fGraph->SetPositionMs(frame < position ? position - frame : 0);
}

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

void TPlayer::ApplyVolume() { fGraph->SetVolume(fMuted ? 0 : fVolumeLevel * 100); }

void TPlayer::SetVolumeLevel(int level)
{
    fVolumeLevel = std::clamp(level, 0, 100);
    // Moving the gauge ends a mute: the picture follows the level again.
    fMuted = false;
    if (fMediaLoaded || fStreamPlaying) ApplyVolume();
    fView.ShowVolume(fVolumeLevel, fMuted);
}

void TPlayer::RestoreVolume(int level, bool muted)
{
    fVolumeLevel = std::clamp(level, 0, 100);
    fMuted = muted;
}

void TPlayer::StepVolume(int delta)
{
    const int level = std::clamp(fVolumeLevel + delta, 0, 100);
    if (level != fVolumeLevel) SetVolumeLevel(level);
}

void TPlayer::ToggleMute()
{
    fMuted = !fMuted && fVolumeLevel > 0;
    if (fMediaLoaded || fStreamPlaying) ApplyVolume();
    fView.ShowVolume(fVolumeLevel, fMuted);
}

void TPlayer::IncreaseRate()
{
    const TRateStep step = IncreasedRate(fRate);
    fRate = step.stored;
    if (step.appliesToGraph && fMediaLoaded) fGraph->SetRate(fRate);
}

void TPlayer::DecreaseRate()
{
    const TRateStep step = DecreasedRate(fRate);
    fRate = step.stored;
    if (step.appliesToGraph && fMediaLoaded) fGraph->SetRate(fRate);
}

void TPlayer::ResetRate()
{
    fRate = 1.0;
    if (fMediaLoaded) fGraph->SetRate(fRate);
}

void TPlayer::SetBoost(bool on) { ApplyBoost(*fGraph, on, fReplayGain); }

void TPlayer::SetEqualizerBands(const TEqualizerAmps& amps) { ApplyEqualizerBands(*fGraph, amps); }

void TPlayer::SetEqualizer(const TEqualizerState& state)
{
    // The bands first, so the first buffer filtered after switching on has them.
    if (ApplyEqualizerBands(*fGraph, state.amps)) EnableEqualizer(*fGraph, state.enabled);
}

void TPlayer::SetPreviousNextEnabled(bool previous, bool next)
{
    fControls.previous = previous && fMediaLoaded;
    fControls.next = next && fMediaLoaded;
    Publish();
}

// ---- end of the medium ---------------------------------------------------------------------

void TPlayer::RestartFromTop()
{
    fGraph->SetPositionMs(0);
    fControls.playShowsPause = false;
    PlayClick();
}

void TPlayer::GraphComplete()
{
    // Only a local file follows the repeat mode; a stream's end is the stream's.
    if (!fControls.seekBar) {
        if (fStreamPlaying) StreamClosedByServer();
        return;
    }
    const int row = fPlaylist->PlayingIndex();
    const int count = fPlaylist->Count();
    const TRepeatMode mode = fView.RepeatMode();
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
    fPlayUrlThread = new TPlayUrlThread(*this, ++fUrlSerial, address, NetworkTimeOutMs(), ReadOption(option::SplitRecInet) != u"0");
    fPlayUrlThread->start();
}

IQxBassSource* TPlayer::StreamSource() const
{
    if (!fStreamPlaying) return nullptr;
    TGraphFilter* source = fGraph->FindFilter(filter_class::kBassSource);
    return source ? static_cast<IQxBassSource*>(source->QueryInterface(IQxBassSource::kIID)) : nullptr;
}

void TPlayer::ReleaseUrlWorker()
{
    ++fUrlSerial;
    if (TPlayUrlThread* worker = std::exchange(fPlayUrlThread, nullptr)) worker->Release();
}

bool TPlayer::ShowConnecting(int serial)
{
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
    TBassSource* bass = source.get();
    if (!fGraph->AddFilter(std::move(source), kBassUrlSourceName)) {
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
        ReportFailure(serial, kStreamRenderFailed);
        return false;
    }
    fResume = false;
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
    fView.ShowMediumLayout(false);
    fView.ShowAudioDecoderHint(BuildAudioDecoderHint(*fGraph, QString()));
    fStreamPlaying = true;
    fControls = {};
    fControls.stop = true;
    fControls.record = true;
    fControls.streamPlaying = true;
    Publish();
    fView.StreamPlaybackStarted();
    fPlayUrlThread->SetPlaying();
    return true;
}

void TPlayer::ResetUiAfterFailure() { CloseNotCenter(); }

void TPlayer::StreamFailure(TTextName title, const QString& text, const QString& why)
{
    const QString address = fPlayUrlThread ? fPlayUrlThread->FFileName() : QString();
    qCWarning(lcPlayer).noquote() << "opening" << address << "failed:" << why << text;
    ResetUiAfterFailure();
    fView.ShowMessage(title, text, TMessageIcon::Information);
}

void TPlayer::LoadFailed(int serial, HResult result)
{
    if (!CurrentOpening(serial)) return;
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
    if (auto* source = static_cast<TBassSource*>(fGraph->FindFilter(filter_class::kBassSource))) {
        const QString* url = nullptr;
        if (source->GetUrlFileName(&url) == hr::S_OK && url) address = *url;
    }
    qCWarning(lcPlayer).noquote() << "the server closed the stream" << address;
    CloseClearNotCenter();
    if (fView.AskYesNo("SFileClosedNET", "SReconnect") && !address.isEmpty()) StartUrlWorker(address);
}

void TPlayer::SetStreamSplit(bool split)
{
    TGraphFilter* filter = fGraph->FindFilter(kBassUrlSourceName);
    auto* source = filter ? static_cast<IQxBassSource*>(filter->QueryInterface(IQxBassSource::kIID)) : nullptr;
    if (source) source->SetSplitStreamOnNewTag(QxBool(split));
}

std::optional<bool> TPlayer::StreamSplit() const
{
    TGraphFilter* filter = fGraph->FindFilter(kBassUrlSourceName);
    auto* source = filter ? static_cast<IQxBassSource*>(filter->QueryInterface(IQxBassSource::kIID)) : nullptr;
    TQxBool split = 0;
    if (!source || hr::Failed(source->GetSplitStreamOnNewTag(&split))) return std::nullopt;
    return split != 0;
}
