// The player's DVD playback: opening a DVD-Video folder, following the navigator through its
// menus and titles, the DVD menus' handlers and the state a DVD bookmark keeps.
#include "engine/player.h"

#include "engine/audio_processing_filter.h"
#include "engine/player_playlist.h"
#include "engine/player_view.h"
#include "platform/graph/audio_renderer_filter.h"
#include "platform/graph/dvd_volume.h"
#include "platform/graph/element_filter.h"
#include "platform/graph/error_description.h"
#include "platform/graph/media_graph.h"
#include "platform/graph/video_renderer_filter.h"
#include "platform/store/local_name.h"

#include <QDir>
#include <QLoggingCategory>
#include <exception>

namespace {

Q_LOGGING_CATEGORY(lcDvd, "ondarix.dvd")

const QString kNavigatorName = QStringLiteral("DVD Navigator");
const QString kVideoDecoderName = QStringLiteral("LAV Video Decoder");
const QString kAudioDecoderName = QStringLiteral("LAV Audio Decoder");
const QString kAudioRendererName = QStringLiteral("DirectSound Audio Renderer");
// How often the navigator's place is looked at: the DVD events.
constexpr int kDvdEventMs = 200;
// How long the start waits for the first menu or title picture.
constexpr int kDvdStartWaitMs = 5000;
constexpr int kAllRegions = 0xff;
// Audio formats no decoder of the graph takes: SDDS and the ones without a name.
constexpr int kSddsAudio = 7;
constexpr int kOtherAudio = 8;
// How often a fast forward or backward moves on.
constexpr int kDvdScanStepMs = 250;

QString HexText(HResult code) { return QStringLiteral("0x%1").arg(std::uint32_t(code), 0, 16); }

} // namespace

void TPlayer::PlayDVD(const QString& folder)
{
    try {
        fResume = false;
        fAwaited = {};
        fView.StopRecording();
        if (fMediaLoaded || fStreamPlaying || fPlayUrlThread) CloseClearNotCenter();
        fDvdPath = folder;
        if (!BuildDvdGraph(folder)) return;
        fMediaLoaded = true;
        fDvdMode = true;
        fDvdSelection = {};
        fControls = {};
        fControls.frameless = true;
        fControls.videoCommands = true;
        fControls.record = false;
        fControls.displayTimer = true;
        Publish();
        fView.ShowMediumLayout(true);
        fView.DvdPlaybackStarted();
        DvdMenuDomain();
        connect(fGraph.get(), &TMediaGraph::errorOccurred, this, &TPlayer::DvdGraphError, Qt::UniqueConnection);
        connect(fGraph.get(), &TMediaGraph::videoSizeChanged, this, &TPlayer::DvdVideoSizeChanged, Qt::UniqueConnection);
        if (!fDvdTimer.isActive()) {
            connect(&fDvdTimer, &QTimer::timeout, this, &TPlayer::DvdTimerTick, Qt::UniqueConnection);
            fDvdTimer.start(kDvdEventMs);
        }
        DvdTimerTick();
    } catch (const std::exception& e) {
        qCWarning(lcDvd) << "opening the DVD" << folder << "failed:" << e.what();
        DvdFailCode(hr::E_FAIL);
    }
}

bool TPlayer::BuildDvdGraph(const QString& folder)
{
    // A drive or folder whose DVD lies in VIDEO_TS is read there on the second attempt.
    std::optional<TDvdVolumeInfo> volume = ReadDvdVolume(folder);
    QString volumeFolder = folder;
    if (!volume) {
        volumeFolder = QDir(folder).filePath(QStringLiteral("VIDEO_TS"));
        if (IsLocalFolder(volumeFolder)) volume = ReadDvdVolume(volumeFolder);
    }
    if (!volume) return DvdFailCode(hr::VFW_E_DVD_INVALID_DISC), false;
    // A disc for no region at all is not played; the navigator itself plays every region.
    if ((volume->prohibitedRegions & kAllRegions) == kAllRegions) {
        qCWarning(lcDvd) << "the DVD" << folder << "is authored for no region";
        CloseClearNotCenter();
        fView.ShowMessage("SDVDErrorInvalidDiscRegion", QString(), TMessageIcon::Error);
        return false;
    }
    fDvdVolume = std::move(*volume);

    fNavigator = static_cast<TDvdNavigatorFilter*>(fGraph->AddFilter(TDvdNavigatorFilter::Make(volumeFolder), kNavigatorName));
    if (!fNavigator) return DvdFailCode(hr::E_UNEXPECTED), false;
    TGraphFilter* video = fGraph->AddFilter(MakeDvdVideoFilter(), kVideoDecoderName);
    TGraphFilter* audio = fGraph->AddFilter(MakeDvdAudioFilter(), kAudioDecoderName);
    if (!video || !audio) {
        CloseClearNotCenter();
        fView.ShowMessage("SReinstall", ErrorDescription(hr::E_FAIL), TMessageIcon::Error);
        return false;
    }
    auto renderer = std::make_unique<TAudioRendererFilter>();
    if (!renderer->HasOutput()) return DvdFailCode(hr::VFW_E_NO_AUDIO_HARDWARE), false;
    TGraphFilter* sound = fGraph->AddFilter(std::move(renderer), kAudioRendererName);
    TGraphFilter* dsp = fGraph->AddFilter(MakeDSPFilterFilter(), kDSPFilterName);
    if (!sound) return DvdFailCode(hr::E_FAIL), false;
    if (!dsp) return DvdFailCode(hr::E_FAIL, TMessageIcon::Information), false;

    struct TLink {
        TGraphFilter* from;
        int output;
        TGraphFilter* to;
        int input;
    };
    const TLink links[] = {
        {fNavigator, 0, video, 0}, {fNavigator, 2, video, 1}, {video, 0, &fGraph->VideoRenderer(), 0},
        {fNavigator, 1, audio, 0}, {audio, 0, dsp, 0},        {dsp, 0, sound, 0},
    };
    for (const TLink& link : links) {
        if (const HResult result = fGraph->ConnectPins(link.from, link.output, link.to, link.input); hr::Failed(result))
            return DvdFailCode(result), false;
    }
    fVisual = ConfigureAudioChain(*fGraph, fView.BoostChecked(), fView.Equalizer());
    fRate = 1.0;
    ApplyVolume();
    HResult result = fGraph->Run();
    if (hr::Succeeded(result)) result = fGraph->WaitForState(kDvdStartWaitMs);
    // A damaged disc that never shows a picture is not playing.
    if (result != hr::S_OK) return DvdFailCode(hr::Failed(result) ? result : hr::VFW_E_TIMEOUT), false;
    return true;
}

void TPlayer::DvdFailCode(HResult code) { DvdFailCode(code, TMessageIcon::Error); }

void TPlayer::DvdFailCode(HResult code, TMessageIcon icon)
{
    qCWarning(lcDvd) << "the DVD" << fDvdPath << "cannot be played:" << HexText(code);
    CloseClearNotCenter();
    fView.ShowMessage("SRenderDVDFailed", ErrorDescription(code), icon);
}

void TPlayer::DvdGraphError(HResult, const QString& text)
{
    // The navigator stops at a block it cannot read or an element that fails: the disc is
    // closed, once, whatever else the failing pipeline reports after it.
    if (!fDvdMode) return;
    qCWarning(lcDvd) << "the DVD" << fDvdPath << "failed while playing:" << text;
    CloseClearNotCenter();
    fView.ShowMessage("SDVDErrorUnexpected", QString(), TMessageIcon::Error);
}

void TPlayer::DvdVideoSizeChanged()
{
    // A menu and a title may differ in size: the window follows the picture.
    if (fDvdMode) fView.ShowMediumLayout(true);
}

void TPlayer::WarnOfAudioFormat()
{
    const int title = fDvdSelection.title;
    if (title < 1 || size_t(title) > fDvdVolume.titles.size()) return;
    const std::vector<TDvdAudioAttributes>& audio = fDvdVolume.titles[size_t(title - 1)].audio;
    const int stream = fDvdSelection.audio;
    if (stream < 0 || size_t(stream) >= audio.size()) return;
    const int format = audio[size_t(stream)].format;
    if (format != kSddsAudio && format != kOtherAudio) return;
    qCWarning(lcDvd) << "audio stream" << stream << "of title" << title << "has format" << format << ", which no decoder takes";
    fView.ShowMessage("SDVDWarningFormatNotSupported", QString(), TMessageIcon::Warning);
}

void TPlayer::CloseDvd()
{
    fDvdTimer.stop();
    DvdScan(0);
    fDvdMode = false;
    fNavigator = nullptr;
    fDvdVolume = {};
    fDvdSelection = {};
    fPendingDvdState.reset();
    if (fDvdMenus != TDvdMenus{}) {
        fDvdMenus = {};
        fView.ShowDvdMenus(fDvdMenus);
    }
}

std::optional<TDvdNavigatorLocation> TPlayer::DvdLocation() const
{
    if (!fDvdMode || !fNavigator) return std::nullopt;
    return fNavigator->Location();
}

// ---- the DVD events -------------------------------------------------------------------------

void TPlayer::DvdTimerTick()
{
    if (!fDvdMode || !fNavigator) return;
    const TDvdNavigatorLocation location = fNavigator->Location();
    if (location.title != fDvdSelection.title) {
        // The navigator reads well ahead of the picture; right after a scan's seek it may have
        // read past the title's end into what follows. The scan's next seek brings it back.
        if (fDvdScanSpeed != 0) return;
        fDvdSelection.title = location.title;
        fDvdSelection.chapter = location.chapter;
        // A new title starts with the disc's own streams, at normal speed.
        DvdScan(0);
        FollowDiscStreams();
        if (location.title == 0) DvdMenuDomain();
        else DvdTitleChange();
    } else if (location.title > 0 && location.chapter > 0 && location.chapter != fDvdSelection.chapter) {
        // Chapter start: its item takes the mark.
        fDvdSelection.chapter = location.chapter;
        PublishDvdMenus();
    } else if (location.title > 0 && FollowDiscSubpictures()) {
        PublishDvdMenus();
    }
    ApplyPendingDvdState();
}

void TPlayer::FollowDiscStreams()
{
    fNavigator->FollowDiscAudio();
    fNavigator->FollowDiscSubpictures();
    fDvdSelection.audio = 0;
    fDvdSelection.angle = 1;
    FollowDiscSubpictures();
}

bool TPlayer::FollowDiscSubpictures()
{
    // Until one is chosen the menus show the subpictures the disc chose.
    if (fNavigator->SubpictureChosen()) return false;
    const auto shown = fNavigator->ShownSubpicture();
    if (!shown || (shown->first == fDvdSelection.subpicture && shown->second == fDvdSelection.subpicturesOn)) return false;
    fDvdSelection.subpicture = shown->first;
    fDvdSelection.subpicturesOn = shown->second;
    return true;
}

void TPlayer::DvdTitleChange()
{
    ApplyVolume();
    fControls.seekBar = true;
    fControls.displayTimer = true;
    fControls.playPause = true;
    fControls.playShowsPause = fGraph->State() == TGraphState::Running;
    fControls.playPauseChecked = true;
    fControls.stop = true;
    fControls.stopChecked = false;
    fControls.previous = true;
    fControls.next = true;
    fControls.mediaCommands = true;
    fControls.rates = true;
    Publish();
    PublishDvdMenus();
    WarnOfAudioFormat();
}

void TPlayer::DvdMenuDomain()
{
    // A disc menu: the transport waits until a title plays again.
    if (fGraph->State() != TGraphState::Running) fGraph->Run();
    DisableTransport();
    fControls.rates = false;
    Publish();
    fView.ShowTimes(0, 0);
    PublishDvdMenus();
}

void TPlayer::PublishDvdMenus()
{
    fDvdMenus = fDvdSelection.title > 0 ? DvdTitleMenus(fDvdVolume, fDvdSelection) : DvdMenuDomainMenus(fDvdVolume);
    fView.ShowDvdMenus(fDvdMenus);
}

// ---- fast forward and backward -------------------------------------------------------------

void TPlayer::DvdScan(double speed)
{
    const bool scanning = speed != 0 && fDvdMode && fNavigator && fDvdSelection.title > 0;
    const bool wasScanning = fDvdScanSpeed != 0;
    fDvdScanSpeed = scanning ? speed : 0;
    fRate = scanning ? speed : 1.0;
    if (!scanning) {
        fDvdScanTimer.stop();
        // The sound comes back with the normal speed.
        if (wasScanning && fMediaLoaded) ApplyVolume();
        return;
    }
    if (fGraph->State() == TGraphState::Paused) PlayClick();
    fDvdScanFromMs = PositionMs();
    fDvdScanTotalMs = DurationMs();
    fDvdScanClock.start();
    // Scraps of sound at every step would only crackle.
    fGraph->SetVolume(0);
    connect(&fDvdScanTimer, &QTimer::timeout, this, &TPlayer::DvdScanTick, Qt::UniqueConnection);
    fDvdScanTimer.start(kDvdScanStepMs);
}

void TPlayer::DvdScanTick()
{
    if (fDvdScanSpeed == 0 || !fNavigator) return DvdScan(0);
    const qint64 target = fDvdScanFromMs + qint64(fDvdScanSpeed * double(fDvdScanClock.elapsed()));
    // At the start of the title the scan ends and the title plays on; at its end the title
    // ends as it would. A time is sought in what the navigator reads, which may already lie
    // past the title's end (a menu, whose start is no place in the title): the title is sought
    // first then, and its start is the title itself.
    const int title = fDvdSelection.title;
    if (target <= 0) {
        fNavigator->PlayTitle(title);
        return DvdScan(0);
    }
    if (fDvdScanTotalMs > 0 && target >= fDvdScanTotalMs) return DvdScan(0);
    if (fNavigator->Location().title != title) fNavigator->PlayTitle(title);
    fNavigator->PlayAtTime(target);
}

// ---- the DVD menus' handlers ------------------------------------------------------------------

void TPlayer::DvdTitleClick(int position)
{
    if (!fDvdMode || !fNavigator) return;
    if (const HResult result = fNavigator->PlayTitle(position + 1); hr::Failed(result)) {
        fView.ShowMessage("SRenderDVDFailed", HexText(result), TMessageIcon::Information);
        return PublishDvdMenus();
    }
    fDvdSelection.title = position + 1;
    fDvdSelection.chapter = 1;
    FollowDiscStreams();
    DvdTitleChange();
}

void TPlayer::DvdChapterClick(int position)
{
    if (!fDvdMode || !fNavigator || fDvdSelection.title < 1) return;
    DvdScan(0);
    if (hr::Succeeded(fNavigator->PlayChapter(position + 1))) {
        fDvdSelection.chapter = position + 1;
        PublishDvdMenus();
    }
}

void TPlayer::DvdAudioClick(int position)
{
    if (!fDvdMode || !fNavigator || fDvdSelection.title < 1) return;
    if (hr::Succeeded(fNavigator->SelectAudio(position))) fDvdSelection.audio = position;
    PublishDvdMenus();
    WarnOfAudioFormat();
}

void TPlayer::DvdSubtitleClick(int stream)
{
    if (!fDvdMode || !fNavigator || fDvdSelection.title < 1) return;
    if (hr::Succeeded(fNavigator->SelectSubpicture(stream, true))) {
        fDvdSelection.subpicture = stream;
        fDvdSelection.subpicturesOn = true;
    }
    PublishDvdMenus();
}

void TPlayer::DvdSubtitlesEnabledClick()
{
    if (!fDvdMode || !fNavigator || fDvdSelection.title < 1) return;
    if (hr::Succeeded(fNavigator->SelectSubpicture(fDvdSelection.subpicture, !fDvdSelection.subpicturesOn)))
        fDvdSelection.subpicturesOn = !fDvdSelection.subpicturesOn;
    PublishDvdMenus();
}

void TPlayer::DvdAngleClick(int position)
{
    if (!fDvdMode || !fNavigator || fDvdSelection.title < 1) return;
    if (hr::Succeeded(fNavigator->SelectAngle(position + 1))) fDvdSelection.angle = position + 1;
    PublishDvdMenus();
}

void TPlayer::DvdMenuCommand(TDvdMenu menu)
{
    if (!fDvdMode || !fNavigator) return;
    if (const HResult result = fNavigator->ShowMenu(menu); hr::Failed(result))
        fView.ShowMessage("SRenderDVDFailed", HexText(result), TMessageIcon::Information);
}

void TPlayer::DvdMouseMove(QPointF point)
{
    if (fDvdMode && fNavigator && fDvdSelection.title == 0) fNavigator->MouseMove(point.x(), point.y());
}

void TPlayer::DvdMouseClick(QPointF point)
{
    if (fDvdMode && fNavigator && fDvdSelection.title == 0) fNavigator->MouseClick(point.x(), point.y());
}

// ---- bookmarks --------------------------------------------------------------------------------

std::optional<TDvdBookmarkState> TPlayer::DvdState() const
{
    if (!fDvdMode || !fNavigator) return std::nullopt;
    const TDvdNavigatorLocation location = fNavigator->Location();
    if (location.title < 1) return std::nullopt;
    TDvdBookmarkState state;
    state.title = location.title;
    state.chapter = std::max(location.chapter, 1);
    state.timeMs = location.timeMs;
    state.audio = fDvdSelection.audio;
    state.subpicture = fDvdSelection.subpicture;
    state.subpicturesOn = fDvdSelection.subpicturesOn;
    state.angle = fDvdSelection.angle;
    return state;
}

HResult TPlayer::RestoreDvdState(const TDvdBookmarkState& state)
{
    if (!fDvdMode || !fNavigator) return hr::VFW_E_WRONG_STATE;
    if (state.title < 1 || size_t(state.title) > fDvdVolume.titles.size()) return hr::VFW_E_DVD_INVALID_DISC;
    if (const HResult result = fNavigator->PlayTitle(state.title); hr::Failed(result)) return result;
    if (fGraph->State() != TGraphState::Running) fGraph->Run();
    // The time and the streams follow once the navigator is in the title.
    fPendingDvdState = state;
    fPendingTimeSought = false;
    return hr::S_OK;
}

void TPlayer::ApplyPendingDvdState()
{
    if (!fPendingDvdState || fDvdSelection.title != fPendingDvdState->title) return;
    const TDvdBookmarkState state = *fPendingDvdState;
    if (!fPendingTimeSought) {
        fPendingTimeSought = true;
        if (state.timeMs > 0) fNavigator->PlayAtTime(state.timeMs);
        return;
    }
    fPendingDvdState.reset();
    if (state.audio > 0) fNavigator->SelectAudio(state.audio);
    fDvdSelection.audio = state.audio;
    if (hr::Succeeded(fNavigator->SelectSubpicture(state.subpicture, state.subpicturesOn))) {
        fDvdSelection.subpicture = state.subpicture;
        fDvdSelection.subpicturesOn = state.subpicturesOn;
    }
    if (state.angle > 1 && hr::Succeeded(fNavigator->SelectAngle(state.angle))) fDvdSelection.angle = state.angle;
    PublishDvdMenus();
}
