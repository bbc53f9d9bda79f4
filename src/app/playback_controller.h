#pragma once

#include "app/frame_timer.h"
#include "engine/player_view.h"
#include "platform/desktop/taskbar_progress.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QTimer>

class QAction;
class QMenu;
class TControlPanel;
class TDvdMenuView;
class TEqForm;
class TMainCommands;
class TMediumMenuView;
class TNowPlaying;
class TPlayer;
class TRecentFiles;
class TVideoArea;
class TVideoWindow;
class TVideoOverlays;
class TVisualisation;
enum class TCommandId;

// The main window's side of playback: it owns the player, shows what the player publishes on
// the commands, buttons, gauges, labels and LEDs, sizes the window for each medium, runs the
// 200-ms position display and turns the transport commands and controls into player calls.
// Everything runs on the UI thread.
class TPlaybackController : public QObject, public IPlayerView {
    Q_OBJECT
public:
    TPlaybackController(QWidget& window, TMainCommands& commands, TControlPanel& panel, TVideoArea& videoArea,
                        TRecentFiles& recentFiles);
    ~TPlaybackController() override;

    TPlayer& Player() const { return *fPlayer; }
    TVideoWindow& VideoWindow() const { return *fVideoWindow; }
    TVisualisation& Visualisation() const { return *fVisualisation; }
    TVideoOverlays& Overlays() const { return *fOverlays; }
    // Close File: the idle state, then the designed size, centred.
    void CloseFile();
    // Stores the volume level and the visualisation mode for the next run.
    void StoreState() const;
    // One tick of the position display.
    void TimerTimer();
    // The equalizer window, made after this one: its changes reach the playing medium at once,
    // and every new medium takes its state.
    void AttachEqualizer(TEqForm& equalizer);

    // IPlayerView
    void ApplyControls(const TPlayerControls& controls) override;
    void ShowMediumLayout(bool video) override;
    void ShowIdleLayout() override;
    void ShowTimes(qint64 positionMs, qint64 durationMs) override;
    void ClearMediumDisplay() override;
    void ShowAudioDecoderHint(const QString& hint) override;
    void ShowVolume(int level, bool muted) override;
    void ShowMessage(TTextName title, const QString& text, TMessageIcon icon) override;
    void MediumStarted(const QString& fileName) override;
    void StopRecording() override;
    bool BoostChecked() const override;
    TEqualizerState Equalizer() const override;
    TRepeatMode RepeatMode() const override;
    void ShowStreamCaption(TTextName caption) override;
    void ShowStreamInfo(int kind, const QString& text) override;
    void StreamPlaybackStarted() override;
    bool AskYesNo(TTextName title, TTextName text) override;
    void ShowDvdMenus(const TDvdMenus& menus) override;
    void DvdPlaybackStarted() override;
    void ShowMenus(const TMediumMenus& menus) override;
    void ShowMarqueeText(const QString& text) override;
    void ShowNowPlaying(const QString& fileName, bool video) override;
    void AdjustAspectRatio(bool apply) override;

    // The stream, chapter, track and filter menus: a choice goes to the player, a filter to
    // its property page.
    void SetMenuView(TMediumMenuView* view);
    TMediumMenuView* MenuView() const { return fMenuView; }
    TNowPlaying& NowPlaying() const { return *fNowPlaying; }
    // The taskbar button: the progress mirrors the seek bar; the count and the request for
    // attention are set from outside too.
    TTaskbarProgress& Taskbar() { return fTaskbar; }

    // The Audio menu, where a stream's format line shows.
    void SetAudioMenu(QMenu* menu) { fAudioMenu = menu; }
    // The DVD menus, made after the player.
    void SetDvdMenuView(TDvdMenuView* view) { fDvdMenuView = view; }
    // While a stream opens the window may not close ("Connecting..." or "Buffering...").
    bool StreamOpening() const;

signals:
    // A filter of the Filters menu was chosen: its property page opens.
    void filterChosen(const QString& name);
    // The player asks for a running device recording to end (a new medium, Close File).
    void recordingMustStop();
    // What the window shows of playback may have changed: state, commands, volume, position
    // or the medium. Desktop controls compare and announce what did.
    void displayChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConnectCommands();
    void ConnectButtons();
    void Connect(TCommandId id, void (TPlayer::*operation)());
    void ConnectRate(TCommandId id, void (TPlayer::*operation)());
    void SetFullLayout(bool full);
    // The position display ticks while the position moves, and a few ticks after the graph
    // stopped moving it or a seek set it, until the graph has settled there.
    void UpdateDisplayTimer();
    void SettleDisplay();
    // Gives the window the video's client size, centred and fitted with its frame.
    void PlaceVideoWindow(QSize client, int placement, int frameWaits);
    void SetRepeat(TCommandId mode, const QString& hint);
    void miaRepeatExecute();
    void miaBoostExecute();
    // The overlays answer only the active window with a video playing.
    void ToggleOverlay(void (TVideoOverlays::*toggle)());
    // The seek bar: press, drag and release at x in its pixels.
    bool TrackBarMouse(QEvent* event);
    bool SoundLevelMouse(QEvent* event);
    qint64 TimeAtTrackBar(int x) const;

    QWidget& fWindow;
    TMainCommands& fCommands;
    TControlPanel& fPanel;
    TVideoArea& fVideoArea;
    TRecentFiles& fRecentFiles;
    TVideoWindow* fVideoWindow;
    TPlayer* fPlayer;
    TVisualisation* fVisualisation;
    TVideoOverlays* fOverlays;
    TFrameTimer fTimer;
    // The player publishes a position to show (a medium is open).
    bool fDisplayOn = false;
    int fSettleTicks = 0;
    // The stream timer: the playing time of a stream, counted in its own steps, so it keeps its
    // own phase rather than the frame clock's.
    QTimer fTimerUrl;
    qint64 fStreamMs = 0;
    QMenu* fAudioMenu = nullptr;
    TDvdMenuView* fDvdMenuView = nullptr;
    TMediumMenuView* fMenuView = nullptr;
    TNowPlaying* fNowPlaying;
    // Mirrors the seek bar on the taskbar button while the position display runs.
    TTaskbarProgress fTaskbar;
    // The window's size in the full layout, given back when audio follows video or nothing.
    QSize fFullSize;
    // Counts the window's placements: a video placement still waiting for the window's frame is
    // dropped once another medium or Close File has placed the window.
    int fPlacement = 0;
    bool fSeeking = false;
    QPointer<TEqForm> fEqualizer;
};
