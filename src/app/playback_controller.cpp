/*
 * Connects a TPlayer to the main window's widgets. Command actions and control-panel buttons
 * become player calls, and the player reports back through the Apply/Show methods, which update
 * buttons, times, titles, menus and the window's size. Two timers drive the display: one samples
 * the position every 200 ms while the graph runs or settles after a pause, stop or seek; the other
 * counts seconds for live streams. An event filter on the track bar, the volume bar and the window
 * turns mouse and wheel input into seeks and volume steps. Repeat and boost are stored to settings
 * when they change, and the volume when StoreState runs.
 */
#include "app/playback_controller.h"

#include "app/control_panel.h"
#include "app/dvd_menu_view.h"
#include "app/gauge_bar.h"
#include "app/info_panel.h"
#include "app/led_label.h"
#include "app/marquee.h"
#include "app/medium_menu_view.h"
#include "app/now_playing.h"
#include "app/main_commands.h"
#include "app/main_stored_state.h"
#include "app/picture_button.h"
#include "app/recent_files.h"
#include "app/snapshot.h"
#include "app/video_area.h"
#include "app/video_overlays.h"
#include "app/video_window_geometry.h"
#include "app/visualisation.h"
#include "engine/player.h"
#include "engine/player_playlist.h"
#include "lists/file_location.h"
#include "platform/graph/media_graph.h"
#include "platform/graph/video_renderer_filter.h"
#include "platform/graph/video_window.h"
#include "platform/store/settings_store.h"
#include "platform/texts/named_texts.h"
#include "platform/texts/text_helpers.h"
#include "platform/ui/task_dialog.h"
#include "windows/eq_form.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QLabel>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <QWidget>

Q_LOGGING_CATEGORY(lcVideo, "ondarix.video")
Q_LOGGING_CATEGORY(lcStream, "ondarix.stream")

namespace {

const QString kGlobal = QStringLiteral("Global");
// 200 ms, so the position display refreshes five times a second.
constexpr int kDisplayIntervalMs = 200;
// A stream's playing time is counted here in whole seconds, since the player gives no position for
// it.
constexpr int kStreamTimerMs = 1000;
// Ticks after a pause, stop or seek: a flushing seek reports its new position a moment later.
constexpr int kSettleTicks = 2;
// The volume step on the 0 to 100 scale, shared by the keys and the mouse wheel.
constexpr int kVolumeStep = 5;
// Close File gives the window its designed client area: 353 pixels high with the title bar and
// borders it was designed with.
constexpr QSize kDesignedClient(462, 314);
// How long a video window waits for its frame before it is placed without one.
constexpr int kFrameWaitMs = 50;
// 40 waits of 50 ms, so a video window waits at most about two seconds for its frame.
constexpr int kFrameWaits = 40;

// A negative time shows as zero, and milliseconds are cut down to whole seconds, so 1999 ms shows
// as 1 second.
QString TimeText(qint64 ms) { return FormatSeconds(quint32(std::max<qint64>(ms, 0) / 1000)); }

TPicture VolumePicture(int level, bool muted)
{
    // Muted or level 0 shows the muted picture. Levels 1 to 50 show the low picture, and 51 to 100
    // the high one.
    if (muted || level == 0) return TPicture::Muted;
    return level <= 50 ? TPicture::VolumeLow : TPicture::VolumeHigh;
}

} // namespace

// fFullSize starts as the window's current size, so the first return to the full layout has a size
// to restore.
TPlaybackController::TPlaybackController(QWidget& window, TMainCommands& commands, TControlPanel& panel, TVideoArea& videoArea,
                                         TRecentFiles& recentFiles)
    : QObject(&window), fWindow(window), fCommands(commands), fPanel(panel), fVideoArea(videoArea), fRecentFiles(recentFiles),
      fPlayer(new TPlayer(*this, this)), fVisualisation(new TVisualisation(*panel.sPanel4->pbVisual, *fPlayer, this)),
      fFullSize(window.size())
{
    // The video window is created without a parent widget and handed to the video area, which
    // shows it.
    fVideoWindow = new TVideoWindow(fPlayer->Graph().VideoRenderer(), nullptr, ChosenVideoOutput);
    fVideoArea.SetVideoWindow(fVideoWindow);
    fOverlays = new TVideoOverlays(*fVideoWindow, *fPlayer, this);
    fNowPlaying = new TNowPlaying(fWindow, *panel.sPanel4->mMarquee, *panel.sPanel4->ImageCover, *videoArea.ImageLogo, *fPlayer, this);
    // The time overlay reads the two labels that ShowTimes has already filled, instead of asking
    // the player again.
    fOverlays->SetTimeSource([this] { return fPanel.lbTime->text() + QStringLiteral(" / ") + fPanel.lbTimeStop->text(); });
    fTimer.setInterval(kDisplayIntervalMs);
    connect(&fTimer, &TFrameTimer::timeout, this, &TPlaybackController::TimerTimer);
    fTimerUrl.setInterval(kStreamTimerMs);
    // Each tick adds 1000 ms to the stream counter and shows it on the current-time LED.
    // ApplyControls resets the counter to zero when a stream starts.
    connect(&fTimerUrl, &QTimer::timeout, this, [this] {
        fStreamMs += kStreamTimerMs;
        fPanel.sPanel4->lbTimeCurrLed->SetValue(TLedLabel::ValueOfMilliseconds(quint32(fStreamMs)));
    });
    // Every state change restarts the settle count, so the display keeps ticking a little past a
    // pause or stop and shows the final position.
    connect(&fPlayer->Graph(), &TMediaGraph::stateChanged, this, &TPlaybackController::SettleDisplay);
    // Paused or stopped, the title line holds still: its motion alone would wake the player twenty
    // times a second while nothing plays.
    connect(&fPlayer->Graph(), &TMediaGraph::stateChanged, this,
            [this] { fPanel.sPanel4->mMarquee->SetHeld(fPlayer->Graph().State() != TGraphState::Running); });
    connect(&fPlayer->Graph(), &TMediaGraph::positionSet, this, &TPlaybackController::SettleDisplay);
    // The taskbar progress follows the bar's pixel position against its pixel maximum, not the
    // time.
    connect(fPanel.TrackBar, &TGaugeBar::changed, this, [this] { fTaskbar.SetProgress(fPanel.TrackBar->Position(), fPanel.TrackBar->Maximum()); });
    // Events on the track bar, volume bar and window are answered in eventFilter. Mouse tracking
    // lets the track bar show its time hint while no button is held.
    fPanel.TrackBar->installEventFilter(this);
    fPanel.TrackBar->setMouseTracking(true);
    fPanel.SoundLevel->installEventFilter(this);
    fWindow.installEventFilter(this);
    ConnectCommands();
    ConnectButtons();
    // The statistics overlay's figures once per video played to its end, for reports of stutter.
    connect(&fPlayer->Graph(), &TMediaGraph::graphComplete, this, [this] {
        // Only a renderer with a connected input logs anything, so audio-only endings leave no
        // line.
        if (!fPlayer->Graph().VideoRenderer().HasConnectedInput()) return;
        const QRect picture = fVideoWindow->PictureRect().toRect();
        qCInfo(lcVideo).noquote() << QStringLiteral("video ended: frames drawn %1, dropped %2, picture %3x%4")
                                         .arg(fVideoWindow->FramesDrawn())
                                         .arg(fVideoWindow->FramesDropped())
                                         .arg(picture.width())
                                         .arg(picture.height());
    });
    // The player starts from the volume and mute state the panel already shows, so the restored
    // settings come from the widgets.
    fPlayer->RestoreVolume(fPanel.SoundLevel->Position(), fPanel.sbVolume->Picture() == TPicture::Muted);
    // The controls, the medium display and the idle layout are applied once, so the window starts
    // in its no-medium state.
    ApplyControls(fPlayer->Controls());
    ClearMediumDisplay();
    ShowIdleLayout();
}

TPlaybackController::~TPlaybackController()
{
    // The graph goes before the widgets that show it, and tells nobody.
    QObject::disconnect(&fPlayer->Graph(), nullptr, this, nullptr);
    QObject::disconnect(&fPlayer->Graph(), nullptr, fVisualisation, nullptr);
    fTimer.stop();
    fTimerUrl.stop();
    // A stream's worker reads the source until it is let go.
    fPlayer->ReleaseUrlWorker();
    fPlayer->Graph().ClearGraph();
}

void TPlaybackController::Connect(TCommandId id, void (TPlayer::*operation)())
{
    // Each command bound this way runs one player operation that takes no arguments.
    fCommands.Connect(id, [this, operation] { (fPlayer->*operation)(); });
}

void TPlaybackController::ConnectRate(TCommandId id, void (TPlayer::*operation)())
{
    // The analysers read sound at its own rate only: any rate command turns them off.
    fCommands.Connect(id, [this, operation] {
        fVisualisation->SetMode(TVisualType::None);
        (fPlayer->*operation)();
    });
}

void TPlaybackController::ConnectCommands()
{
    using enum TCommandId;
    Connect(miaPlayPause, &TPlayer::PlayPauseCommand);
    // A stream cannot stand still: Stop closes it.
    fCommands.Connect(miaStop, [this] {
        if (fPlayer->StreamPlaying()) CloseFile();
        else fPlayer->Stop();
    });
    Connect(miaPrev, &TPlayer::Previous);
    Connect(miaNext, &TPlayer::Next);
    Connect(miaVolMute, &TPlayer::ToggleMute);
    ConnectRate(miaDecRate, &TPlayer::DecreaseRate);
    ConnectRate(miaIncRate, &TPlayer::IncreaseRate);
    ConnectRate(miaResetRate, &TPlayer::ResetRate);
    Connect(miaJumpLeft, &TPlayer::JumpLeft);
    Connect(miaJumpRight, &TPlayer::JumpRight);
    Connect(miaStepRight, &TPlayer::StepForward);
    Connect(miaStepLeft, &TPlayer::StepBackward);
    // The same step the mouse wheel uses in eventFilter.
    fCommands.Connect(miaVolUp, [this] { fPlayer->StepVolume(kVolumeStep); });
    fCommands.Connect(miaVolDown, [this] { fPlayer->StepVolume(-kVolumeStep); });
    fCommands.Connect(miaClose, [this] { CloseFile(); });
    fCommands.Connect(miaBoost, [this] { miaBoostExecute(); });
    fCommands.Connect(miaRepeat, [this] { miaRepeatExecute(); });
    // The menu's two repeat modes carry fixed English hints; Off has its named one.
    fCommands.Connect(miaRepFile, [this] { SetRepeat(miaRepFile, QStringLiteral("Repeat File")); });
    fCommands.Connect(miaRepPlaylist, [this] { SetRepeat(miaRepPlaylist, QStringLiteral("Repeat Playlist")); });
    fCommands.Connect(miaRepDisable, [this] { SetRepeat(miaRepDisable, NamedText("SRepeatOff")); });
    // The snapshot is the renderer's current frame, named after the window title.
    fCommands.Connect(miaSnapshot, [this] { SaveSnapshot(fPlayer->Graph().VideoRenderer().CurrentImage(), fWindow.windowTitle()); });
    fCommands.Connect(miaFileLocation, [this] {
        const IPlayerPlaylist& playlist = fPlayer->Playlist();
        // The playing row is checked against the count; -1 or any row out of range does nothing.
        const int row = playlist.PlayingIndex();
        if (row >= 0 && row < playlist.Count()) ShowFileLocation(playlist.FullPath(row));
    });
    fCommands.Connect(miaOSDTime, [this] { ToggleOverlay(&TVideoOverlays::ToggleTime); });
    fCommands.Connect(miaQuality, [this] { ToggleOverlay(&TVideoOverlays::ToggleStatistics); });
    fCommands.Connect(miaBoss, [this] {
        // PlayClick is the same call the Play button makes. It is used only while the button shows
        // Pause, so a paused or stopped medium is not started by the boss key.
        if (fPlayer->MediaLoaded() && fPlayer->Controls().playShowsPause) fPlayer->PlayClick();
        fWindow.showMinimized();
    });
}

void TPlaybackController::ConnectButtons()
{
    // Play and mute call the player directly. Stop, Previous and Next trigger their actions, so
    // the button and the menu command run the same handler, including Stop's stream case.
    connect(fPanel.sbPlay, &QToolButton::clicked, this, [this] { fPlayer->PlayClick(); });
    connect(fPanel.sbVolume, &QToolButton::clicked, this, [this] { fPlayer->ToggleMute(); });
    const struct {
        TPictureButton* button;
        TCommandId command;
    } buttons[] = {{fPanel.sbStop, TCommandId::miaStop}, {fPanel.sbPrev, TCommandId::miaPrev}, {fPanel.sbNext, TCommandId::miaNext}};
    for (const auto& b : buttons) connect(b.button, &QToolButton::clicked, fCommands.Action(b.command), &QAction::trigger);
}

// ---- what the player publishes -----------------------------------------------------------------

void TPlaybackController::ApplyControls(const TPlayerControls& c)
{
    using enum TCommandId;
    // Each flag of the player's controls enables its command and the matching panel button
    // together, so the menu and the buttons never disagree.
    const auto set = [this](TCommandId id, bool enabled) { fCommands.Action(id)->setEnabled(enabled); };
    set(miaPlayPause, c.playPause);
    fCommands.Action(miaPlayPause)->setChecked(c.playPauseChecked);
    fPanel.sbPlay->setEnabled(c.playPause);
    fPanel.sbPlay->SetPicture(c.playShowsPause ? TPicture::Pause : TPicture::Play);
    set(miaStop, c.stop);
    fCommands.Action(miaStop)->setChecked(c.stopChecked);
    fPanel.sbStop->setEnabled(c.stop);
    set(miaPrev, c.previous);
    fPanel.sbPrev->setEnabled(c.previous);
    set(miaNext, c.next);
    fPanel.sbNext->setEnabled(c.next);
    fPanel.TrackBar->setEnabled(c.seekBar);
    for (const TCommandId id : {miaAddBook, miaMediaInfo, miaFileLocation, miaJumpLeft, miaJumpRight}) set(id, c.mediaCommands);
    for (const TCommandId id : {miaDecRate, miaIncRate, miaResetRate}) set(id, c.rates);
    set(miaFrameMode, c.frameless);
    for (const TCommandId id : {miaFullScreen, miaSnapshot, miaPanScan, miaScale}) set(id, c.videoCommands);
    // Without video, the full-screen check mark is cleared as well as disabled.
    if (!c.videoCommands) fCommands.Action(miaFullScreen)->setChecked(false);
    set(miaColor, c.colorControl);
    fPanel.sbRec->setEnabled(c.record);
    // File Information answers a stream too.
    if (c.streamPlaying) set(miaMediaInfo, true);
    fPanel.sPanel4->sbOnAir->setVisible(c.streamPlaying);
    // The stream counter restarts from zero only when a stream begins. Later calls made while the
    // stream plays leave it running.
    if (c.streamPlaying && !fTimerUrl.isActive()) {
        fStreamMs = 0;
        fTimerUrl.start();
        fPanel.sPanel4->lbTimeCurrLed->SetValue(0);
    }
    if (!c.streamPlaying) fTimerUrl.stop();
    // True only when the display flag turns on. That edge gets an immediate tick and a fresh
    // settle count of 2.
    const bool displayStarts = c.displayTimer && !fDisplayOn;
    fDisplayOn = c.displayTimer;
    // The duration shows at once, not a tick later.
    if (displayStarts) {
        fSettleTicks = kSettleTicks;
        TimerTimer();
    }
    UpdateDisplayTimer();
    // Shown when playback starts and hidden when the medium closes, as the display timer is.
    fTaskbar.SetVisible(c.displayTimer);
    emit displayChanged();
}

void TPlaybackController::SetFullLayout(bool full)
{
    // The full layout's size is remembered only when leaving it, so ShowMediumLayout can restore
    // it; compact sizes never overwrite it.
    if (fPanel.FullLayout() && !full) fFullSize = fWindow.size();
    fPanel.SetFullLayout(full);
    // The LEDs of the information panel show the times in the full layout.
    fPanel.lbTime->setVisible(!full);
    fPanel.lbTimeStop->setVisible(!full);
    // The visualisation runs only in the full layout.
    fVisualisation->SetActive(full);
}

void TPlaybackController::ShowMediumLayout(bool video)
{
    // A maximized window is restored first, because each layout sets its own size.
    if (fWindow.isMaximized()) fWindow.showNormal();
    fVideoArea.ShowVideo(video);
    if (!video) {
        // For audio, the full layout is entered and its remembered size restored only when coming
        // from the compact layout. If the layout is already full, the user's size is kept.
        if (!fPanel.FullLayout()) {
            SetFullLayout(true);
            fWindow.resize(fFullSize);
        }
        return;
    }
    SetFullLayout(false);
    // Under free scale, the size is left to the user.
    if (fCommands.Action(TCommandId::miaFreeScale)->isChecked()) return;
    const TVideoRendererFilter& renderer = fPlayer->Graph().VideoRenderer();
    const bool frameless = fCommands.Action(TCommandId::miaFrameMode)->isChecked();
    // In frameless mode no control panel sits below the picture, so no compact height is added.
    const QSize client = VideoClientSize(renderer.NativeSize(), renderer.AspectRatio(), frameless ? 0 : TControlPanel::kCompactHeight);
    // An empty size, such as a renderer without a native size yet, leaves the window as it is.
    if (client.isEmpty()) return;
    // Each placement takes a new number. Any later layout change or close increments fPlacement,
    // which stops the pending retries of this placement.
    PlaceVideoWindow(client, ++fPlacement, frameless ? 0 : kFrameWaits);
}

void TPlaybackController::PlaceVideoWindow(QSize client, int placement, int frameWaits)
{
    const QScreen* screen = fWindow.screen();
    // A newer placement, or a window with no screen, ends this call and any retries it queued.
    // Retries come every 50 ms while the frame is still null, at most frameWaits times.
    if (!screen || placement != fPlacement) return;
    const QMargins frame = WindowFrame(fWindow);
    const QRect placed = VideoWindowClient(client, frame, screen->geometry(), screen->availableGeometry());
    // A window's position is its frame's, its size the client's.
    fWindow.resize(placed.size());
    fWindow.move(placed.topLeft() - QPoint(frame.left(), frame.top()));
    // A window shown a moment ago is not framed yet: placed again once the window manager has
    // framed it, its title bar stays on the screen. Without a window manager no frame comes.
    if (frame.isNull() && frameWaits > 0)
        QTimer::singleShot(kFrameWaitMs, this, [this, client, placement, frameWaits] { PlaceVideoWindow(client, placement, frameWaits - 1); });
}

void TPlaybackController::ShowIdleLayout()
{
    // Increments the placement number, so a pending video placement cannot resize the idle window.
    ++fPlacement;
    // A minimized window is restored too, not only a maximized one.
    if (fWindow.isMaximized() || fWindow.isMinimized()) fWindow.showNormal();
    fVideoArea.ShowVideo(false);
    SetFullLayout(false);
}

void TPlaybackController::ShowTimes(qint64 positionMs, qint64 durationMs)
{
    fPanel.lbTime->setText(TimeText(positionMs));
    fPanel.lbTimeStop->setText(TimeText(durationMs));
    fPanel.sPanel4->lbTimeCurrLed->SetValue(TLedLabel::ValueOfMilliseconds(quint32(std::max<qint64>(positionMs, 0))));
    fPanel.sPanel4->lbTimeStopLed->SetValue(TLedLabel::ValueOfMilliseconds(quint32(std::max<qint64>(durationMs, 0))));
    // Only the all-zero case moves the bar here; every other bar position is set by TimerTimer
    // against the bar's pixel range.
    if (positionMs == 0 && durationMs == 0) fPanel.TrackBar->SetPosition(0);
    emit displayChanged();
}

void TPlaybackController::ClearMediumDisplay()
{
    fWindow.setWindowTitle(QString());
    fPanel.sPanel4->mMarquee->SetScrollText(QString());
    if (fAudioMenu) {
        fAudioMenu->clear();
        fAudioMenu->setEnabled(false);
    }
    fPanel.sbAudioMixer->setToolTip(QString());
    fPanel.sbAudioMixer->setEnabled(false);
    fOverlays->Hide();
    fNowPlaying->Clear();
    // The next medium's picture fills its area until it asks for the correction itself.
    fVideoWindow->SetOutputRect(QRectF(0, 0, 1, 1));
    fCommands.Action(TCommandId::miaAdjustAspectRatio)->setChecked(false);
    emit displayChanged();
}

void TPlaybackController::AdjustAspectRatio(bool apply)
{
    const TVideoRendererFilter& renderer = fPlayer->Graph().VideoRenderer();
    // Without a video input there is no size to correct, and the check mark is left as it is.
    if (!renderer.HasConnectedInput()) return;
    const TAspectAdjustment adjustment = AspectAdjustment(renderer.NativeSize(), renderer.AspectRatio(), apply);
    fVideoWindow->SetOutputRect(adjustment.output);
    fCommands.Action(TCommandId::miaAdjustAspectRatio)->setChecked(adjustment.adjusted);
}

void TPlaybackController::SetMenuView(TMediumMenuView* view)
{
    fMenuView = view;
    // Filter entries are passed up by caption through filterChosen, and every other kind goes to
    // the player with its position. A filter index is checked against the player's current filter
    // list before its caption is read.
    connect(view, &TMediumMenuView::chosen, this, [this](TMenuKind kind, int position) {
        if (kind != TMenuKind::Filters) return fPlayer->ChooseMenuItem(kind, position);
        if (position >= 0 && position < fPlayer->Menus().filters.size()) emit filterChosen(fPlayer->Menus().filters[position].caption);
    });
}

void TPlaybackController::ShowMenus(const TMediumMenus& menus)
{
    if (fMenuView) fMenuView->Show(menus);
    // The audio decoder's mixer page is the audio-mixer button's, for files.
    const bool mixer = !fPlayer->StreamPlaying() && std::any_of(menus.filters.begin(), menus.filters.end(), [](const TMenuEntry& e) {
        return e.caption == u"LAV Audio Decoder" || e.caption == u"LAV Audio Decoder Ext";
    });
    if (mixer) fPanel.sbAudioMixer->setEnabled(true);
}

void TPlaybackController::ShowMarqueeText(const QString& text) { fPanel.sPanel4->mMarquee->SetScrollText(text); }

void TPlaybackController::ShowNowPlaying(const QString& fileName, bool video) { fNowPlaying->Show(fileName, video); }

void TPlaybackController::ShowAudioDecoderHint(const QString& hint)
{
    // The hint is set only while the button is disabled, so an enabled mixer button keeps the
    // tooltip it already has.
    if (!fPanel.sbAudioMixer->isEnabled()) fPanel.sbAudioMixer->setToolTip(hint);
}

void TPlaybackController::ShowVolume(int level, bool muted)
{
    fPanel.SoundLevel->SetPosition(level);
    fPanel.sbVolume->SetPicture(VolumePicture(level, muted));
    emit displayChanged();
}

void TPlaybackController::ShowMessage(TTextName title, const QString& text, TMessageIcon icon)
{
    // Playback that stops on a message while the user looks elsewhere: the taskbar button asks
    // for attention until the message is answered.
    const TTaskDialogIcon shown = icon == TMessageIcon::Error     ? TTaskDialogIcon::Error
                                  : icon == TMessageIcon::Warning ? TTaskDialogIcon::Warning
                                                                  : TTaskDialogIcon::Information;
    // Whether the window is active is read before the dialog opens, and the urgent mark is cleared
    // after the dialog returns.
    const bool away = !fWindow.isActiveWindow();
    if (away) fTaskbar.SetUrgent(true);
    ShowOndarixTaskDialog(&fWindow, QMessageBox::Ok, text, NamedText(title), shown);
    if (away) fTaskbar.SetUrgent(false);
}

void TPlaybackController::MediumStarted(const QString& fileName)
{
    // Added to the recent files only while history is on.
    if (TRecentFiles::HistoryOn()) fRecentFiles.Add(fileName);
    emit displayChanged();
}

void TPlaybackController::StopRecording() { emit recordingMustStop(); }

bool TPlaybackController::BoostChecked() const { return fCommands.Action(TCommandId::miaBoost)->isChecked(); }

// Off until the window exists.
TEqualizerState TPlaybackController::Equalizer() const { return fEqualizer ? fEqualizer->State() : TEqualizerState{}; }

void TPlaybackController::AttachEqualizer(TEqForm& equalizer)
{
    fEqualizer = &equalizer;
    // Moving a band sends only the amplitudes; the other equalizer changes send the whole state.
    connect(&equalizer, &TEqForm::bandsChanged, this, [this] { fPlayer->SetEqualizerBands(fEqualizer->State().amps); });
    connect(&equalizer, &TEqForm::equalizerChanged, this, [this] { fPlayer->SetEqualizer(fEqualizer->State()); });
}

TRepeatMode TPlaybackController::RepeatMode() const
{
    // File is tested before Playlist; with neither checked, the mode is Off.
    if (fCommands.Action(TCommandId::miaRepFile)->isChecked()) return TRepeatMode::File;
    if (fCommands.Action(TCommandId::miaRepPlaylist)->isChecked()) return TRepeatMode::Playlist;
    return TRepeatMode::Off;
}

void TPlaybackController::ShowDvdMenus(const TDvdMenus& menus)
{
    if (fDvdMenuView) fDvdMenuView->Show(menus);
}

void TPlaybackController::DvdPlaybackStarted() { fWindow.setWindowTitle(QStringLiteral("DVD")); }

void TPlaybackController::ShowStreamCaption(TTextName caption) { fWindow.setWindowTitle(NamedText(caption)); }

void TPlaybackController::ShowStreamInfo(int kind, const QString& text)
{
    // Kind 1 carries the stream's title for the marquee. Kind 2 carries its format, shown as the
    // single checked entry of the audio menu. Any other kind is ignored.
    if (kind == 1) {
        fPanel.sPanel4->mMarquee->SetScrollText(text);
        qCInfo(lcStream).noquote() << "title:" << text;
        emit displayChanged();
        return;
    }
    if (kind != 2) return;
    qCInfo(lcStream).noquote() << "format:" << text;
    if (!fAudioMenu) return;
    fAudioMenu->clear();
    QAction* format = fAudioMenu->addAction(text);
    format->setCheckable(true);
    format->setChecked(true);
    fAudioMenu->setEnabled(true);
}

void TPlaybackController::StreamPlaybackStarted()
{
    // The marquee runs unless the Marquee setting is "1".
    fPanel.sPanel4->mMarquee->SetActive(ReadSetting(kGlobal, QStringLiteral("Marquee")) != u"1");
    fWindow.setWindowTitle(QString());
    // An address on the clipboard has been played: the next Open URL should not offer it again.
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        const QString text = clipboard->text().trimmed();
        // The clipboard text is trimmed, then compared case-sensitively. It is cleared only when
        // it starts with one of these schemes.
        for (const char* scheme : {"http://", "ftp://", "mms://", "rtsp://"})
            if (text.startsWith(QLatin1String(scheme))) clipboard->clear();
    }
}

bool TPlaybackController::AskYesNo(TTextName title, TTextName text)
{
    return ShowOndarixTaskDialog(&fWindow, QMessageBox::Yes | QMessageBox::No, NamedText(text), NamedText(title),
                                 TTaskDialogIcon::Information) == QMessageBox::Yes;
}

bool TPlaybackController::StreamOpening() const
{
    const QString caption = fWindow.windowTitle();
    // A stream counts as opening while its worker exists and the window title shows the connecting
    // or buffering caption.
    return fPlayer->UrlWorkerExists() && (caption == NamedText("SConnecting") || caption == NamedText("SBuffering"));
}

// ---- commands the shell answers itself -------------------------------------------------------

void TPlaybackController::CloseFile()
{
    // Increments the placement number, so no pending video placement resizes the window after it
    // is closed.
    ++fPlacement;
    fPlayer->CloseClearNotCenter();
    // Sets the client to 462 by 314, then centres the frame on the whole screen geometry rather
    // than the available area.
    fWindow.resize(kDesignedClient);
    if (const QScreen* screen = fWindow.screen()) fWindow.move(CentredTopLeft(screen->geometry(), fWindow.frameGeometry().size()));
}

void TPlaybackController::StoreState() const
{
    // The volume is stored as a plain decimal number in the Global section.
    WriteSetting(kGlobal, QStringLiteral("VolumeLevel"), QString::number(fPlayer->VolumeLevel()));
    fVisualisation->StoreMode();
}

void TPlaybackController::SetRepeat(TCommandId mode, const QString& hint)
{
    const struct {
        TCommandId command;
        const char* value;
        TPicture picture;
    } modes[] = {
        {TCommandId::miaRepDisable, "RDisable", TPicture::RepeatOff},
        {TCommandId::miaRepFile, "RFile", TPicture::RepeatFile},
        {TCommandId::miaRepPlaylist, "RPlaylist", TPicture::RepeatPlaylist},
    };
    // Only the table entry that matches the mode acts: it checks the action, sets the repeat
    // button's picture and hint, and stores the mode's value. An id that is not in the table
    // changes nothing.
    for (const auto& m : modes) {
        if (m.command != mode) continue;
        fCommands.Action(mode)->setChecked(true);
        fPanel.sbpRepeat->SetPicture(m.picture);
        fPanel.sbpRepeat->setToolTip(hint);
        WriteSetting(kGlobal, QStringLiteral("Repeat"), QString::fromLatin1(m.value));
    }
}

void TPlaybackController::ToggleOverlay(void (TVideoOverlays::*toggle)())
{
    // Overlays toggle only when the window is active and shows video, so a key meant for another
    // window leaves them alone.
    if (fWindow.isActiveWindow() && fPlayer->Graph().VideoRenderer().HasConnectedInput()) (fOverlays->*toggle)();
}

void TPlaybackController::miaRepeatExecute()
{
    // Cycles Off, then File, then Playlist, then back to Off, each with a named hint.
    switch (RepeatMode()) {
    case TRepeatMode::Off: return SetRepeat(TCommandId::miaRepFile, NamedText("SRepeatFile"));
    case TRepeatMode::File: return SetRepeat(TCommandId::miaRepPlaylist, NamedText("SRepeatPlaylist"));
    case TRepeatMode::Playlist: return SetRepeat(TCommandId::miaRepDisable, NamedText("SRepeatOff"));
    }
}

void TPlaybackController::miaBoostExecute()
{
    // The action has toggled its check mark already.
    const bool on = BoostChecked();
    fPanel.sbpBoost->SetPicture(on ? TPicture::BoostOn : TPicture::BoostOff);
    SetStateHints(fPanel);
    WriteSetting(kGlobal, QStringLiteral("Boost"), on ? QStringLiteral("1") : QStringLiteral("0"));
    fPlayer->SetBoost(on);
}

// ---- the position display --------------------------------------------------------------------

void TPlaybackController::TimerTimer()
{
    // The bar's maximum is its width in pixels. It is reset on every tick, so a resize changes the
    // scale.
    const int range = fPanel.TrackBar->width();
    fPanel.TrackBar->SetMaximum(range);
    // During an audio drag, only the maximum is updated; the dragged position and the times shown
    // stay put.
    if (fSeeking) return;
    const qint64 position = fPlayer->PositionMs();
    const qint64 duration = fPlayer->DurationMs();
    // A zero duration leaves the bar where it is.
    if (duration > 0) fPanel.TrackBar->SetPosition(int((position * range + duration / 2) / duration));
    ShowTimes(position, duration);
    fPlayer->FollowPosition(position);
    // The settle count is spent one per tick; when it reaches zero, UpdateDisplayTimer decides
    // whether the timer still needs to run.
    if (fSettleTicks > 0 && --fSettleTicks == 0) UpdateDisplayTimer();
}

void TPlaybackController::SettleDisplay()
{
    fSettleTicks = kSettleTicks;
    UpdateDisplayTimer();
}

void TPlaybackController::UpdateDisplayTimer()
{
    // The timer runs while the display is on and the graph is running, or for the ticks left after
    // a pause, stop or seek.
    const bool run = fDisplayOn && (fPlayer->Graph().State() == TGraphState::Running || fSettleTicks > 0);
    if (run && !fTimer.isActive()) fTimer.start();
    if (!run) fTimer.stop();
}

qint64 TPlaybackController::TimeAtTrackBar(int x) const
{
    const int width = std::max(1, fPanel.TrackBar->width());
    // x is clamped to the bar. For example, with a 300-pixel bar and a 90 s duration, x=100 gives
    // 30000 ms.
    return fPlayer->DurationMs() * std::clamp(x, 0, width) / width;
}

bool TPlaybackController::eventFilter(QObject* watched, QEvent* event)
{
    // The bar's scale is its width: a new width while the position stands shows at once.
    if (watched == fPanel.TrackBar && event->type() == QEvent::Resize && fDisplayOn && !fTimer.isActive()) SettleDisplay();
    // Every event of the track bar and the volume bar goes to their handlers; a false return lets
    // the widget handle the event too.
    if (watched == fPanel.TrackBar) return TrackBarMouse(event);
    if (watched == fPanel.SoundLevel) return SoundLevelMouse(event);
    // Every wheel event on the window is consumed, even one with no vertical movement.
    if (watched == &fWindow && event->type() == QEvent::Wheel) {
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (delta != 0) fPlayer->StepVolume(delta > 0 ? kVolumeStep : -kVolumeStep);
        return true;
    }
    return false;
}

bool TPlaybackController::TrackBarMouse(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // Without media, the mouse does nothing on the bar and no time hint is shown.
    if (!fPlayer->MediaLoaded()) return false;
    const int x = int(mouse->position().x());
    const qint64 time = TimeAtTrackBar(x);
    const bool video = fPlayer->Graph().VideoRenderer().HasConnectedInput();
    const bool held = mouse->buttons() & Qt::LeftButton;
    // The hint is shown while the bar is disabled too, so the time under the pointer can still be
    // read.
    QToolTip::showText(mouse->globalPosition().toPoint() - QPoint(22, fPanel.TrackBar->height() + 18), TimeText(time), fPanel.TrackBar);
    if (!fPanel.TrackBar->isEnabled()) return false;
    if ((type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) || (type == QEvent::MouseMove && held)) {
        fPanel.TrackBar->SetPosition(std::clamp(x, 0, fPanel.TrackBar->width()));
        // Video shows the picture at the new place at once; audio moves only the bar until the
        // button goes up, so the sound does not stutter.
        if (video) fPlayer->SeekTo(time);
        else {
            fSeeking = true;
            ShowTimes(time, fPlayer->DurationMs());
        }
        return true;
    }
    // The release seeks only when an audio drag has set fSeeking; a video drag has already seeked
    // on every move.
    if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton && fSeeking) {
        fSeeking = false;
        fPlayer->SeekTo(time);
        return true;
    }
    return false;
}

bool TPlaybackController::SoundLevelMouse(QEvent* event)
{
    const QEvent::Type type = event->type();
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const bool press = type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton;
    const bool drag = type == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton);
    // The volume hint disappears on any button release.
    if (type == QEvent::MouseButtonRelease) QToolTip::hideText();
    if (!press && !drag) return false;
    const int width = std::max(1, fPanel.SoundLevel->width());
    // Rounded to the nearest percent. For example, on a 60-pixel bar, x=31 gives (3100+30)/60,
    // which is 52.
    const int level = std::clamp(int((mouse->position().x() * 100 + width / 2) / width), 0, 100);
    fPlayer->SetVolumeLevel(level);
    // Levels 99 and 100 both show as 100 %.
    const QString hint = QString::number(level >= 99 ? 100 : level) + QStringLiteral(" %");
    QToolTip::showText(mouse->globalPosition().toPoint() - QPoint(14, fPanel.SoundLevel->height() + 18), hint, fPanel.SoundLevel);
    return true;
}
