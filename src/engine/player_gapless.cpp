#include "engine/player.h"

#include "engine/audio_processing_filter.h"
#include "engine/folder_navigation.h"
#include "engine/media_extensions.h"
#include "engine/player_playlist.h"
#include "engine/player_view.h"
#include "engine/replay_gain.h"
#include "platform/graph/audio_joint.h"
#include "platform/graph/audio_renderer_filter.h"
#include "platform/graph/decoder_filter.h"
#include "platform/graph/filter_class_ids.h"
#include "platform/graph/media_graph.h"
#include "platform/graph/splitter_filter.h"
#include "platform/graph/video_renderer_filter.h"
#include "platform/store/local_name.h"
#include "platform/store/options.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <algorithm>
#include <string_view>

// Gapless playback: the file that plays next is opened a little before the end of this one and
// waits, decoded up to its first buffer, beside the running chain. At the end of this file the
// media graph's joint hands the chain to it (on the streaming thread, so nothing is lost while
// the UI thread is busy); once its first sample is heard, it becomes the playing file.

namespace {

Q_LOGGING_CATEGORY(lcGapless, "ondarix.player.gapless")

const QString kSplitterName = QStringLiteral("LAV Splitter Source");
const QString kNextSplitterName = QStringLiteral("LAV Splitter Source (next)");
const QString kNextDecoderName = QStringLiteral("Audio Decoder (next)");
// How long before the end the next file is opened: enough for a loaded machine to open it.
constexpr qint64 kJoinAheadMs = 2000;
// The end is looked for at most this often, and at least this often while its time is far.
constexpr int kJointLookMs = 250;
constexpr int kLongestJointWaitMs = 4000;

bool GaplessOn() { return ReadOption(option::Gapless) != u"0"; }

// A splitter whose only stream is sound.
bool AudioOnly(const TSplitterFilter& splitter)
{
    return splitter.PinCount(TPinDirection::Output) == 1 &&
           std::string_view(GST_PAD_NAME(splitter.Pin(TPinDirection::Output, 0))) == "audio";
}

// The filter whose output feeds the DSP filter.
TGraphFilter* DecoderBeforeDsp(const TMediaGraph& graph)
{
    const TGraphFilter* dsp = graph.FindFilter(kDSPFilterName);
    GstPad* input = dsp ? dsp->Pin(TPinDirection::Input, 0) : nullptr;
    GstPad* peer = input ? gst_pad_get_peer(input) : nullptr;
    if (!peer) return nullptr;
    TGraphFilter* found = nullptr;
    for (const auto& entry : graph.Filters())
        if (entry.filter->Role() == TFilterRole::AudioDecoder && entry.filter->Pin(TPinDirection::Output, 0) == peer) found = entry.filter;
    gst_object_unref(peer);
    return found;
}

} // namespace

void TPlayer::WatchForJoint()
{
    if (fMediaLoaded && fGraph->State() == TGraphState::Running) {
        if (!fJointTimer.isActive()) fJointTimer.start();
        // A file shorter than the look-ahead is joined from its start: its decoder reaches the
        // end a sound buffer ahead of what is heard, sooner than the timer's next tick. Queued,
        // so the graph is not changed from inside its own state change.
        QMetaObject::invokeMethod(this, &TPlayer::JointTick, Qt::QueuedConnection);
    } else {
        fJointTimer.stop();
    }
}

void TPlayer::LookForJointSoon()
{
    // Once the seek has settled: until then the position may still be the one before it. Also
    // after a joint that was called off by the seek, when the timer had stopped looking.
    if (fMediaLoaded && fGraph->State() == TGraphState::Running) fJointTimer.start(kJointLookMs);
}

void TPlayer::LookForJointIn(qint64 mediaMs)
{
    // Half the time it takes to play that far, so a rate changed on the way is caught up with;
    // a seek or a new rate looks again soon (LookForJointSoon).
    const double rate = std::max({fGraph->Rate(), fRate, 1.0});
    const auto wallMs = qint64(double(mediaMs) / rate / 2.0);
    fJointTimer.start(int(std::clamp<qint64>(wallMs, kJointLookMs, kLongestJointWaitMs)));
}

bool TPlayer::JointInFlight() const { return fJoint && fJoint->Joined() && !fJoint->Audible(); }

std::optional<TPlayer::TJoinedFile> TPlayer::FileToJoin() const
{
    const int row = fPlaylist->PlayingIndex();
    const int count = fPlaylist->Count();
    const TRepeatMode mode = fView.RepeatMode();
    // The same file again starts over as it always has.
    if (row < 0 || mode == TRepeatMode::File) return std::nullopt;
    if (row < count - 1) return TJoinedFile{row + 1, fPlaylist->FullPath(row + 1), false};
    if (mode == TRepeatMode::Playlist) {
        if (count > 1) return TJoinedFile{0, fPlaylist->FullPath(0), false};
        return std::nullopt;
    }
    if (ReadOption(option::PlayFolder) != u"True") return std::nullopt;
    const QString current = fPlaylist->FullPath(row);
    if (const auto file = NextFileInFolder(QFileInfo(current).absolutePath(), current)) return TJoinedFile{0, *file, true};
    return std::nullopt;
}

void TPlayer::JointTick()
{
    if (fJoint || fJointTried || !fMediaLoaded || fDvdMode || fStreamPlaying || fGraph->State() != TGraphState::Running) return;
    const qint64 duration = fGraph->DurationMs();
    const qint64 beforeLookAhead = duration - fGraph->PositionMs() - kJoinAheadMs;
    if (duration <= 0 || beforeLookAhead > 0) return LookForJointIn(duration > 0 ? beforeLookAhead : 0);
    fJointTried = true;
    if (!GaplessOn()) return;
    try {
        PrepareJoint();
    } catch (const std::exception& e) {
        qCWarning(lcGapless) << "opening the next file failed:" << e.what();
        DropJoint();
    }
}

void TPlayer::PrepareJoint()
{
    // Only a local audio file the splitter plays alone joins; video, DVD, streams and our own
    // decoding layer end as they always have.
    auto* splitter = dynamic_cast<TSplitterFilter*>(fGraph->FindFilter(kSplitterName));
    TGraphFilter* decoder = DecoderBeforeDsp(*fGraph);
    auto* renderer = dynamic_cast<TAudioRendererFilter*>(fGraph->FindFilter(filter_class::kAudioRenderer));
    if (!splitter || !AudioOnly(*splitter) || !decoder || !renderer || fGraph->VideoRenderer().HasConnectedInput()) return;
    const std::optional<TJoinedFile> next = FileToJoin();
    if (!next || !IsLocalFile(next->path) || IsBassOnlyExtension(FileExtension(next->path), true)) return;

    auto* nextSplitter = static_cast<TSplitterFilter*>(
        fGraph->AddFilter(std::make_unique<TSplitterFilter>(TSplitterFilter::TMode::Parse), kNextSplitterName));
    if (!nextSplitter || hr::Failed(fGraph->LoadSource(nextSplitter, next->path)) || !AudioOnly(*nextSplitter)) return DropJoint();
    const bool ffmpegOnly = decoder->ClassId() == filter_class::kAudioDecoder;
    auto owned = std::make_unique<TDecoderFilter>(decoder->ClassId(), TFilterRole::AudioDecoder, ffmpegOnly);
    // It negotiates before it is joined: in a format the DSP filter takes, with the mixer's channels.
    if (const auto* current = dynamic_cast<const TDecoderFilter*>(decoder)) owned->SetOutputChannels(current->OutputChannels());
    GstPad* chainInput = fGraph->FindFilter(kDSPFilterName)->Pin(TPinDirection::Input, 0);
    GstCaps* accepted = gst_pad_query_caps(chainInput, nullptr);
    owned->LimitOutput(accepted);
    gst_caps_unref(accepted);
    TGraphFilter* nextDecoder = fGraph->AddFilter(std::move(owned), kNextDecoderName);
    if (!nextDecoder || hr::Failed(fGraph->ConnectPins(nextSplitter, 0, nextDecoder, 0))) return DropJoint();
    fJoint = fGraph->PrepareJoint(decoder, nextDecoder);
    if (!fJoint) return DropJoint();
    connect(fJoint.get(), &TAudioJoint::audible, this, &TPlayer::JointHeard);
    // Its levelling starts with its first sample.
    fJointReplayGain = StoredReplayGainFactor(next->path);
    if (fJointReplayGain != fReplayGain) fJoint->SetJoinAction(AmplifierChange(*fGraph, fView.BoostChecked(), fJointReplayGain));
    fJoinedFile = *next;
    fJointDurationMs = fGraph->DurationMs();
    fJointDecoderName = fGraph->FilterName(decoder);
    // Another rate or channel count is converted to what the sound server plays now.
    renderer->HoldFormat();
    // It decodes up to its first buffer, which waits at the joint.
    nextSplitter->Starting();
    qCInfo(lcGapless).noquote() << "joining" << next->path;
}

void TPlayer::DropJoint()
{
    // The next file's streams stop while it is held (a released buffer would find no way on).
    if (fJoint) fJoint->Cancel();
    for (const QString& name : {kNextDecoderName, kNextSplitterName})
        if (TGraphFilter* filter = fGraph->FindFilter(name)) fGraph->RemoveFilter(filter);
    fJoint.reset();
    fJoinedFile = {};
}

bool TPlayer::ReopenBeforeJoint(qint64 positionMs, TGraphState state)
{
    if (!fJoint) return false;
    if (fJoint->Cancel()) {
        DropJoint();
        // Near the end again, the next file is opened again.
        fJointTried = false;
        return false;
    }
    if (fJoint->Audible()) return false;
    qCInfo(lcGapless) << "the joined file goes: the playing one opens again at" << positionMs << "ms";
    RestoreFile({fFileName, state, positionMs});
    return true;
}

void TPlayer::JointHeard()
{
    const TJoinedFile joined = std::exchange(fJoinedFile, {});
    fJoint.reset();
    // The file that ended goes; the joined one takes its filters' names.
    TGraphFilter* nextSplitter = fGraph->FindFilter(kNextSplitterName);
    TGraphFilter* nextDecoder = fGraph->FindFilter(kNextDecoderName);
    for (const QString& name : {fJointDecoderName, kSplitterName})
        if (TGraphFilter* filter = fGraph->FindFilter(name)) fGraph->RemoveFilter(filter);
    fGraph->RenameFilter(nextSplitter, kSplitterName);
    fGraph->RenameFilter(nextDecoder, fJointDecoderName);

    fFileName = joined.path;
    fView.StopRecording();
    if (joined.folder) fPlaylist->ReplaceByFile(joined.path);
    else fPlaylist->SetPlayingRow(joined.row);
    fReplayGain = fJointReplayGain;
    // Boost may have changed since the joint.
    ApplyBoost(*fGraph, fView.BoostChecked(), fReplayGain);
    fRate = 1.0;
    fLastPositionMs = 0;
    fView.ClearMediumDisplay();
    BuildStreamMenus();
    MediumBegan(joined.path, false, false);
}
