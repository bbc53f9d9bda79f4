#pragma once

#include "engine/dvd_bookmark_state.h"
#include "engine/dvd_menus.h"
#include "engine/equalizer_bands.h"
#include "engine/medium_menus.h"
#include "engine/play_url_thread.h"
#include "engine/player_controls.h"
#include "platform/graph/dvd_navigator_filter.h"
#include "platform/graph/result_codes.h"
#include "platform/texts/named_text_table.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>

class IPlayerPlaylist;
class IPlayerView;
class IQxBassSource;
class IQxDSPFilterVisualInterface;
class TAudioJoint;
class TElementFilter;
class TGraphFilter;
class TMediaGraph;
class TSplitterFilter;
class TBassSource;
enum class TMessageIcon;
enum class TGraphState;

// The playback engine for local files: builds the media graph for a file, starts it, runs the
// transport on it, follows it to its end by the repeat mode and tears it down. It keeps the
// engine state (medium loaded, rate, resume flag, paused seen) and publishes what the controls
// offer through the view; it never touches a widget. Everything runs on the UI thread, graph
// events included.
//
// Network streams open on a URL worker (TPlayUrlThread). Each opening has a serial number; a
// worker whose serial is not the current one (the opening was closed, or another medium was
// opened since) is answered "stale" and never reaches the graph or the window.
class TPlayer : public QObject, private IPlayUrlHost {
    Q_OBJECT
public:
    // Until a playlist is set the player steps through an empty one.
    explicit TPlayer(IPlayerView& view, QObject* parent = nullptr);
    ~TPlayer() override;

    TMediaGraph& Graph() const { return *fGraph; }
    // The playlist window is created after the main one; it must outlive the player's use of it.
    void SetPlaylist(IPlayerPlaylist& playlist) { fPlaylist = &playlist; }
    const IPlayerPlaylist& Playlist() const { return *fPlaylist; }

    bool MediaLoaded() const { return fMediaLoaded; }
    // The end of the playing file is looked for, to join the next one to it.
    bool WatchingForJoint() const { return fJointTimer.isActive(); }
    double PlaybackRate() const { return fRate; }
    bool PausedSeen() const { return fPausedSeen; }
    void ClearPausedSeen() { fPausedSeen = false; }
    // The first Play resumes the remembered last file.
    bool Resume() const { return fResume; }
    void SetResume(bool resume);
    const TPlayerControls& Controls() const { return fControls; }
    int VolumeLevel() const { return fVolumeLevel; }
    bool Muted() const { return fMuted; }
    // The visual interface of the playing medium's DSP filter, for the visualisation; null
    // when nothing plays.
    IQxDSPFilterVisualInterface* Visual() const { return fVisual; }

    // Opens and starts a local file; the caller has made its playlist row current. A failure
    // leaves nothing open and tells the user. Without a sound output the file and its position
    // wait for Play, and the row stays current.
    void PlayFile(const QString& fileName);
    // Opens a network address on a URL worker; a text without a stream scheme does nothing.
    void PlayURL(const QString& fileName);
    // A stream plays (the stream timer runs); MediaLoaded stays false for it.
    bool StreamPlaying() const { return fStreamPlaying; }
    // The playing stream's source filter, which records it; null while no stream plays.
    IQxBassSource* StreamSource() const;
    // The address of the stream opened last.
    const QString& StreamAddress() const { return fStreamAddress; }
    // A URL worker exists (connecting or playing).
    bool UrlWorkerExists() const { return fPlayUrlThread != nullptr; }
    // Lets the URL worker go; what it still sends is dropped. Before the graph is torn down.
    void ReleaseUrlWorker();
    // Ends the medium before another is built.
    void CloseClear();

    // Opens a DVD-Video folder (a mount point, a folder holding VIDEO_TS, or VIDEO_TS itself) and
    // plays it from its first menu. A failure leaves nothing open and says why.
    void PlayDVD(const QString& folder);
    bool DvdMode() const { return fDvdMode; }
    // The folder of the DVD opened last.
    const QString& DvdPath() const { return fDvdPath; }
    void SetDvdPath(const QString& folder) { fDvdPath = folder; }
    // Where the DVD is; nothing outside DVD playback.
    std::optional<TDvdNavigatorLocation> DvdLocation() const;
    const TDvdSelection& DvdSelection() const { return fDvdSelection; }
    const TDvdMenus& DvdMenus() const { return fDvdMenus; }
    // The DVD menu items, by their zero-based position in their menu.
    void DvdTitleClick(int position);
    void DvdChapterClick(int position);
    void DvdAudioClick(int position);
    // A subpicture stream by its position among the streams (after "Enabled" and the separator).
    void DvdSubtitleClick(int stream);
    void DvdSubtitlesEnabledClick();
    void DvdAngleClick(int position);
    // Title Menu, Root Menu, ...: failures are told with the code.
    void DvdMenuCommand(TDvdMenu menu);
    // The pointer over the video, in the picture's own pixels.
    void DvdMouseMove(QPointF point);
    void DvdMouseClick(QPointF point);
    // The state a DVD bookmark keeps; nothing while no title plays.
    std::optional<TDvdBookmarkState> DvdState() const;
    // Goes to a saved state on the open DVD: its title, time, audio and subpictures.
    HResult RestoreDvdState(const TDvdBookmarkState& state);

    // How the file a writer needs was playing when it was released.
    struct TReleasedFile {
        QString fileName;
        TGraphState state{};
        qint64 positionMs = 0;
    };
    // Closes the medium when it is `fileName`, so its file can be rewritten, and tells how it
    // played; nothing when another file or none is open. The playlist row stays the playing one.
    std::optional<TReleasedFile> ReleaseFile(const QString& fileName);
    // Opens a released file again at its position: playing, paused or stopped as it was.
    void RestoreFile(const TReleasedFile& released);
    // Ends the medium and returns everything to idle, no playlist row current.
    void CloseClearNotCenter();

    // Play/Pause as the command decides it from the graph's state.
    void PlayPauseCommand();
    // The Play button: plays from its "play" picture, pauses from its "pause" picture.
    void PlayClick();
    void Stop();
    void Previous();
    void Next();
    // The seek bar and the jumps, in milliseconds.
    void SeekTo(qint64 positionMs);
    void JumpLeft();
    void JumpRight();
    // One video frame on or back, paused.
    void StepForward();
    void StepBackward();
    qint64 PositionMs() const;
    qint64 DurationMs() const;

    // Volume 0..100 and mute; the graph hears level x 100, or nothing while muted.
    void SetVolumeLevel(int level);
    // The level and mute the window restored at start; nothing is shown back.
    void RestoreVolume(int level, bool muted);
    void StepVolume(int delta);
    void ToggleMute();

    // On a DVD: fast forward, fast backward, normal speed.
    void IncreaseRate();
    void DecreaseRate();
    void ResetRate();
    static constexpr double kDvdScanSpeed = 8.0;
    void SetBoost(bool on);
    // The equalizer window's bands, and with them its switch, applied at once to the medium that
    // plays; every new medium asks the view for them.
    void SetEqualizerBands(const TEqualizerAmps& amps);
    void SetEqualizer(const TEqualizerState& state);

    // A playing stream's recordings split at each new title from now on, or not.
    void SetStreamSplit(bool split);
    // Whether the playing stream's source splits its recordings; nothing without a stream.
    std::optional<bool> StreamSplit() const;

    // The menus of the open medium: streams, editions, chapters, the tracks of its cue sheet
    // and the graph's filters.
    const TMediumMenus& Menus() const { return fMenus; }
    // A menu item chosen: the stream, edition, chapter or track it names is selected or sought.
    // Filters are the window's (their property pages); nothing happens here for them.
    void ChooseMenuItem(TMenuKind kind, int position);
    // The tracks of the playing file's cue sheet, the first checked; with tracks, Previous and
    // Next step between them.
    void SetTracks(const QList<TMenuEntry>& tracks);
    // The display timer's walk: the track and the chapter being heard get the check mark; a
    // track that changes shows its title in the marquee.
    void FollowPosition(qint64 positionMs);

    // The playlist's answer to RefreshPreviousNext.
    void SetPreviousNextEnabled(bool previous, bool next);
    // End of the medium: what plays next follows the repeat mode.
    void GraphComplete();
    // The sound server went away: the medium closes, says so once and waits for Play, which
    // resumes it where the sound stopped.
    void SoundOutputLost();
    // A file and position waiting for the sound output to come back; empty when none is.
    const QString& AwaitedFile() const { return fAwaited.file; }
    qint64 AwaitedPositionMs() const { return fAwaited.positionMs; }

private:
    // IPlayUrlHost: the worker's steps on the UI thread.
    bool ShowConnecting(int serial) override;
    void StreamInfo(int serial, int kind, const QString& text) override;
    bool StartStreamPlayback(int serial, std::unique_ptr<TBassSource>& source) override;
    void LoadFailed(int serial, HResult result) override;
    void ReportFailure(int serial, HResult result) override;
    bool CurrentOpening(int serial) const { return fPlayUrlThread && serial == fUrlSerial; }
    void StartUrlWorker(const QString& address);
    // A failed opening returns the window to idle; the worker that failed ends by itself.
    void ResetUiAfterFailure();
    void StreamFailure(TTextName title, const QString& text, const QString& why);
    // The server ended the stream: offers to open it again.
    void StreamClosedByServer();
    void CloseNotCenter();
    bool BuildSplitterGraph(TSplitterFilter* splitter, bool& fallBack);
    bool BuildSubtitleChain(TSplitterFilter* splitter, TGraphFilter* videoDecoder);
    bool RenderWholeFile(const QString& fileName);
    // Our own decoding layer: tracker modules, MIDI with a SoundFont, and files the splitter refused.
    void PlayThroughBassSource(std::unique_ptr<TElementFilter> dsp, const QString& fileName, const QString& ext);
    void StartPlayback(const QString& fileName);
    // What follows a file's start once it is heard: controls, menus, row, times, Recent Files.
    void MediumBegan(const QString& fileName, bool video, bool colorControl);
    void RemoveUnconnectedFilters();
    // A failure ends in the idle state and one message; Refuse does so and answers false.
    void Fail(TTextName title, HResult code, TMessageIcon icon);
    bool Refuse(TTextName title, HResult code, TMessageIcon icon);
    void CloseMedium();
    // Seek bar, Play/Pause, Stop, Previous, Next and the media commands off (not yet published).
    void DisableTransport();
    // Closes the medium and keeps the file and position for Play, with one message.
    void AwaitSoundOutput(const QString& fileName, qint64 positionMs);
    void ResumeAwaitedFile();
    void ApplyVolume();
    // The video's frame duration from its format; 0 for still pictures and without video.
    qint64 FrameDurationMs() const;
    void Publish();
    void RestartFromTop();
    // The stream and chapter menus, before the graph runs (the companion files look at them).
    void BuildStreamMenus();
    // Companion files join the graph before it runs; true when its sound changed.
    bool AddCompanionFiles(const QString& fileName, bool video);
    void AddExternalSubtitles(TSplitterFilter* splitter, const QString& fileName);
    bool AddExternalAudio(const QString& fileName);
    bool AddMxfAudioTracks(const QString& fileName);
    // The Audio item describing a file our source filter plays.
    void AddSourceAudioItem(const QString& fileName);
    void PublishMenus();
    // Steps to the neighbouring track of the cue sheet; false without tracks.
    bool StepTrack(int direction);
    void SeekToCaption(TMenuKind kind, int position);
    TSplitterFilter* Splitter() const;
    void PlayAfterLastRow();
    // DVD playback (player_dvd.cpp).
    bool BuildDvdGraph(const QString& folder);
    // Closes what was built and shows why the DVD cannot be played.
    void DvdFailCode(HResult code);
    void DvdFailCode(HResult code, TMessageIcon icon);
    // Follows the navigator: title changes, menus, chapters (the DVD events).
    void DvdTimerTick();
    void DvdTitleChange();
    // Fast forward (speed > 0) and backward (< 0) through the DVD title; 0 ends the scan.
    void DvdScan(double speed);
    void DvdScanTick();
    // A failure of the playing DVD's graph.
    void DvdGraphError(HResult code, const QString& text);
    void DvdVideoSizeChanged();
    // Warns when the title's current audio stream has a format no decoder takes.
    void WarnOfAudioFormat();
    // A new title or a menu: the streams are the disc's own again.
    void FollowDiscStreams();
    // Takes the subpictures the navigator shows into the selection unless the user chose them;
    // whether they changed.
    bool FollowDiscSubpictures();
    void DvdMenuDomain();
    void PublishDvdMenus();
    void ApplyPendingDvdState();
    void CloseDvd();
    // Gapless playback (player_gapless.cpp): near the end of a local audio file, the file to play
    // next is opened and joined to the running chain, and becomes the playing one once heard.
    struct TJoinedFile {
        int row = -1;
        QString path;
        bool folder = false; // the folder's next file, which replaces the playlist
    };
    // The audio file the repeat mode and folder play would open at the end of this one.
    std::optional<TJoinedFile> FileToJoin() const;
    void JointTick();
    void LookForJointIn(qint64 mediaMs);
    void LookForJointSoon();
    // Runs the look for the end while the medium plays, stops it otherwise.
    void WatchForJoint();
    void PrepareJoint();
    void JointHeard();
    // The next file's filters go and the chain ends as it would without them.
    void DropJoint();
    // A transport call while the next file is joined but not heard yet: the current file opens
    // again at `positionMs` as `state`, so the call acts on it as it would without the joint.
    // Before the join the next file is dropped. True when the file was opened again.
    bool ReopenBeforeJoint(qint64 positionMs, TGraphState state);
    // The next file has taken the chain over and is not heard yet.
    bool JointInFlight() const;

    IPlayerView& fView;
    IPlayerPlaylist* fPlaylist;
    std::unique_ptr<TMediaGraph> fGraph;
    IQxDSPFilterVisualInterface* fVisual = nullptr;
    // The medium's loudness levelling (linear; 1 for none), kept for Boost changes.
    double fReplayGain = 1.0;
    TPlayerControls fControls;
    bool fMediaLoaded = false;
    bool fResume = false;
    bool fPausedSeen = false;
    double fRate = 1.0;
    int fVolumeLevel = 100;
    bool fMuted = false;
    // The file being opened or played.
    QString fFileName;
    // Where the next start begins instead of the top (a resume after the sound came back), and
    // whether it waits paused there.
    qint64 fStartAtMs = 0;
    bool fStartPaused = false;
    // The last position the display asked for: the graph may not answer once its sound is gone.
    mutable qint64 fLastPositionMs = 0;
    struct TAwaited {
        QString file;
        qint64 positionMs = 0;
    };
    TAwaited fAwaited;
    TPlayUrlThread* fPlayUrlThread = nullptr;
    // The serial number of the current URL opening; a new opening or a close moves it on.
    int fUrlSerial = 0;
    bool fStreamPlaying = false;

    // DVD playback: the navigator (owned by the graph), the volume's description, the choices
    // made within the title, and a state waiting for its title to play (a bookmark).
    bool fDvdMode = false;
    QString fDvdPath;
    TDvdNavigatorFilter* fNavigator = nullptr;
    TDvdVolumeInfo fDvdVolume;
    TDvdSelection fDvdSelection;
    TDvdMenus fDvdMenus;
    QTimer fDvdTimer;
    // The DVD scan: the navigator plays at normal speed only, so the scan steps through the
    // title by seeks, `fDvdScanSpeed` times as far as the time passed since it began.
    QTimer fDvdScanTimer;
    QElapsedTimer fDvdScanClock;
    double fDvdScanSpeed = 0;
    qint64 fDvdScanFromMs = 0;
    // The title's length as the scan began.
    qint64 fDvdScanTotalMs = 0;
    std::optional<TDvdBookmarkState> fPendingDvdState;
    bool fPendingTimeSought = false;
    TMediumMenus fMenus;
    // What the playlist last allowed for Previous and Next; tracks allow them as well.
    bool fPlaylistPrevious = false;
    bool fPlaylistNext = false;
    QString fStreamAddress;

    std::unique_ptr<TAudioJoint> fJoint;
    TJoinedFile fJoinedFile;
    // The playing file's length, which the display keeps while the joined file is not heard.
    qint64 fJointDurationMs = 0;
    // The joined file's loudness levelling.
    double fJointReplayGain = 1.0;
    // The decoder whose output the joint takes over, by name.
    QString fJointDecoderName;
    // A joint was tried for the playing file (made, or found impossible).
    bool fJointTried = false;
    QTimer fJointTimer;
};
