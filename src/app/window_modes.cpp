/*
 * Runs the main window's display modes: full screen, frameless frame mode, the fixed window sizes,
 * and the digital zoom and Pan&Scan crop of the video window. Commands flip their action marks
 * first and these handlers read them, so the Full Screen and Frame Mode marks hold each mode's
 * state. FollowControls brings the window back into line when the player changes those marks or
 * disables commands. Event filters on the video window, the main window and the control panels
 * turn mouse input into play/pause clicks, full-screen double clicks and window drags. In full
 * screen they also hide the pointer and show the panel near the bottom edge.
 */
#include "app/window_modes.h"

#include "app/control_panel.h"
#include "app/info_panel.h"
#include "app/main_commands.h"
#include "app/ondarix_main_form.h"
#include "app/playback_controller.h"
#include "app/popup_list_ex.h"
#include "app/video_window_geometry.h"
#include "engine/player.h"
#include "platform/graph/media_graph.h"
#include "platform/graph/video_renderer_filter.h"
#include "platform/graph/video_window.h"
#include "platform/store/options.h"

#include <QAction>
#include <QCursor>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>
#include <utility>

namespace {
// The designed minimum: the designed width and the full control panel.
constexpr QSize kMinimum(462, TControlPanel::kFullHeight);

// An option is on only when stored as "1".
bool On(const TOption& option) { return ReadOption(option) == u"1"; }
} // namespace

TWindowModes::TWindowModes(TOndarixMainForm& main) : QObject(&main), fMain(main)
{
    fMain.setMinimumSize(kMinimum);
    TVideoWindow& video = fMain.Playback().VideoWindow();
    // Tracking delivers moves without a pressed button, which the full-screen pointer and panel
    // need.
    video.setMouseTracking(true);
    video.installEventFilter(this);
    fMain.installEventFilter(this);
    fMain.ControlPanel().installEventFilter(this);
    fMain.ControlPanel().sPanel4->installEventFilter(this);
    fPointerTimer.setSingleShot(true);
    fPointerTimer.setInterval(kPointerHideMs);
    // When the timer expires, the pointer is hidden only if the window is still full screen and
    // the pointer rests over the video.
    connect(&fPointerTimer, &QTimer::timeout, this, [this] {
        TVideoWindow& video = fMain.Playback().VideoWindow();
        if (FullScreen() && video.rect().contains(video.mapFromGlobal(QCursor::pos()))) video.setCursor(Qt::BlankCursor);
    });
    connect(&fMain.Playback(), &TPlaybackController::displayChanged, this, &TWindowModes::FollowControls);
    ConnectCommands();
}

// Kept as guarded pointers, so a window deleted since then reads as null and is skipped.
void TWindowModes::CloseInFullScreen(QWidget* window) { fClosedInFullScreen << window; }

void TWindowModes::ConnectCommands()
{
    TMainCommands& commands = fMain.Commands();
    using enum TCommandId;
    commands.Connect(miaFullScreen, [this] { miaFullScreenExecute(); });
    commands.Connect(miaFrameMode, [this] { miaFrameModeExecute(); });
    commands.Connect(miaZoom50, [this] { WindowSize(50); });
    commands.Connect(miaZoom100, [this] { WindowSize(100); });
    commands.Connect(miaZoom200, [this] { WindowSize(200); });
    commands.Connect(miaSizeInc, [this] {
        // Zoom commands do nothing without a connected video, and the crop is applied only when it
        // reports that it should be.
        if (HasVideo() && fCrop.ZoomIn()) ApplyCrop();
    });
    commands.Connect(miaSizeDec, [this] {
        if (HasVideo() && fCrop.ZoomOut()) ApplyCrop();
    });
    commands.Connect(miaSizeReset, [this] {
        if (!HasVideo()) return;
        fCrop.Reset();
        ApplyCrop();
    });
    const struct {
        TCommandId command;
        TVideoCrop::TDirection direction;
    } moves[] = {{miaMoveRight, TVideoCrop::Right}, {miaMoveLeft, TVideoCrop::Left}, {miaMoveDown, TVideoCrop::Down}, {miaMoveUp, TVideoCrop::Up}};
    // Moves apply the crop whether or not a video is connected.
    for (const auto& m : moves) {
        commands.Connect(m.command, [this, direction = m.direction] {
            fCrop.Move(direction);
            ApplyCrop();
        });
    }
    commands.Connect(miaKeepAspectRatio, [this] {
        fMain.Playback().VideoWindow().SetKeepAspectRatio(fMain.Commands().Action(TCommandId::miaKeepAspectRatio)->isChecked());
    });
    commands.Connect(miaAdjustAspectRatio, [this] {
        // The mark is the correction's own: it changes only when the correction does.
        QAction* adjust = fMain.Commands().Action(TCommandId::miaAdjustAspectRatio);
        // The checkable action has already flipped its mark, so the mark before the click is its
        // opposite. setChecked puts it back; setChecked emits toggled but not triggered, so this
        // handler does not run again.
        const bool wasAdjusted = !adjust->isChecked();
        adjust->setChecked(wasAdjusted);
        // The correction is asked for the other state. In DVD mode nothing is asked, and the mark
        // keeps its old state.
        if (!fMain.Playback().Player().DvdMode()) fMain.Playback().AdjustAspectRatio(!wasAdjusted);
    });
}

bool TWindowModes::HasVideo() const { return fMain.Playback().Player().Graph().VideoRenderer().HasConnectedInput(); }

bool TWindowModes::FullScreen() const { return fMain.Commands().Action(TCommandId::miaFullScreen)->isChecked(); }

void TWindowModes::ApplyCrop() { fMain.Playback().VideoWindow().SetSourceRect(fCrop.Source()); }

void TWindowModes::miaFullScreenExecute()
{
    QAction* fullScreen = fMain.Commands().Action(TCommandId::miaFullScreen);
    // The action has toggled its check mark already.
    const bool on = fullScreen->isChecked();
    if (!HasVideo()) {
        fullScreen->setChecked(false);
        return;
    }
    // Entering full screen first leaves frame mode, which restores the frame and the control
    // panel.
    if (on && fMain.Commands().Action(TCommandId::miaFrameMode)->isChecked()) {
        fMain.Commands().Action(TCommandId::miaFrameMode)->setChecked(false);
        SetFrameless(false);
    }
    TVideoWindow& video = fMain.Playback().VideoWindow();
    // The windowed geometry is saved only on the way in, so a repeated switch while full screen
    // keeps the rectangle to return to.
    if (!video.FullScreen()) fRect = fMain.geometry();
    video.SetFullScreen(on);
    ApplyFullScreenLayout();
}

void TWindowModes::ApplyFullScreenLayout()
{
    TMainCommands& commands = fMain.Commands();
    TControlPanel& panel = fMain.ControlPanel();
    if (FullScreen()) {
        // Registered windows are closed so they cannot sit over the full-screen video.
        for (const QPointer<QWidget>& w : fClosedInFullScreen)
            if (w && w->isVisible()) w->close();
        // The window is un-maximised first, so leaving full screen comes back to a normal window.
        if (fMain.isMaximized()) fMain.showNormal();
        panel.hide();
        commands.Action(TCommandId::miaFrameMode)->setEnabled(false);
        commands.Action(TCommandId::miaFileLocation)->setEnabled(false);
        // The window manager covers the monitor the window is on and keeps it above the others.
        fMain.showFullScreen();
        fPointerTimer.start();
        return;
    }
    fPointerTimer.stop();
    fMain.Playback().VideoWindow().unsetCursor();
    // Read before showNormal; if the window was not full screen, there is nothing to restore.
    const bool wasFullScreen = fMain.isFullScreen();
    fMain.showNormal();
    panel.show();
    // The two commands follow what the player's controls allow for the current medium.
    commands.Action(TCommandId::miaFrameMode)->setEnabled(fMain.Playback().Player().Controls().frameless);
    commands.Action(TCommandId::miaFileLocation)->setEnabled(fMain.Playback().Player().Controls().mediaCommands);
    if (!wasFullScreen || fRect.isNull()) return;
    // A window that was opened as large as the monitor is fitted into the work area.
    const QScreen* screen = fMain.screen();
    // A saved rectangle that covers the monitor is not restored: the current position is kept and
    // the size is fitted into the work area.
    if (screen && fRect == screen->geometry()) return ResizeFitted(fRect.size());
    fMain.setGeometry(fRect);
}

void TWindowModes::miaFrameModeExecute()
{
    // Un-maximised first, because frame mode resizes from the normal geometry.
    if (fMain.isMaximized()) fMain.showNormal();
    QAction* frameMode = fMain.Commands().Action(TCommandId::miaFrameMode);
    if (!HasVideo()) {
        frameMode->setChecked(false);
        return;
    }
    SetFrameless(frameMode->isChecked());
}

void TWindowModes::SetFrameless(bool on)
{
    const bool frameless = fMain.windowFlags().testFlag(Qt::FramelessWindowHint);
    // Nothing changes when the flag already matches, so the panel height is never added or removed
    // twice.
    if (frameless == on) return;
    TControlPanel& panel = fMain.ControlPanel();
    QSize client = fMain.size();
    // This keeps the video area's size: an 800 x 600 window with a 60-pixel panel becomes 800 x
    // 540 when frameless, and grows back to 800 x 600 when the frame returns.
    client.rheight() += on ? -panel.height() : panel.height();
    panel.setVisible(!on);
    fMain.setMinimumSize(on ? kFramelessMinimum : kMinimum);
    // Saved before the flags change, because the window has to be shown again and is moved back
    // here.
    const QPoint topLeft = fMain.geometry().topLeft();
    // Changing the flags hides the window.
    fMain.setWindowFlag(Qt::FramelessWindowHint, on);
    fMain.move(topLeft);
    fMain.show();
    ResizeFitted(client);
}

void TWindowModes::WindowSize(int percent)
{
    if (!HasVideo() || FullScreen()) return;
    const TVideoRendererFilter& renderer = fMain.Playback().Player().Graph().VideoRenderer();
    const QSize native = renderer.NativeSize();
    if (native.isEmpty()) return;
    // Half by integer division, as the picture's rows are counted.
    const QSize scaled = percent == 50 ? QSize(native.width() / 2, native.height() / 2) : native * (percent / 100);
    const bool frameless = fMain.Commands().Action(TCommandId::miaFrameMode)->isChecked();
    if (fMain.isMaximized()) fMain.showNormal();
    // The width then follows the display aspect, and the compact panel height is added unless the
    // window is frameless.
    ResizeFitted(VideoClientSize(scaled, renderer.AspectRatio(), frameless ? 0 : TControlPanel::kCompactHeight));
}

void TWindowModes::ResizeFitted(QSize client)
{
    const QScreen* screen = fMain.screen();
    if (!screen) return;
    const QMargins frame = WindowFrame(fMain);
    // The outer rectangle is the client's top left moved out by the frame's left and top margins,
    // with the size grown by all four margins.
    const QRect framed(fMain.geometry().topLeft() - QPoint(frame.left(), frame.top()), client.grownBy(frame));
    const QRect fitted = FitToWorkArea(framed, screen->availableGeometry()).marginsRemoved(frame);
    fMain.resize(fitted.size());
    // move places the outer frame, so the fitted client's corner is shifted back out by the
    // margins. With no screen, nothing changes.
    fMain.move(fitted.topLeft() - QPoint(frame.left(), frame.top()));
}

void TWindowModes::FollowControls()
{
    TMainCommands& commands = fMain.Commands();
    // The player clears the Full Screen mark when the video goes (Close File, an audio file).
    if (!FullScreen() && fMain.Playback().VideoWindow().FullScreen()) {
        fMain.Playback().VideoWindow().SetFullScreen(false);
        ApplyFullScreenLayout();
    }
    // Frame mode that is still on after the player disabled it is turned off here, outside full
    // screen only, since entering full screen has already left it.
    if (!commands.Action(TCommandId::miaFrameMode)->isEnabled() && commands.Action(TCommandId::miaFrameMode)->isChecked() && !FullScreen()) {
        commands.Action(TCommandId::miaFrameMode)->setChecked(false);
        SetFrameless(false);
    }
    if (FullScreen()) {
        // In full screen the two commands stay disabled, whatever the controls allow.
        commands.Action(TCommandId::miaFrameMode)->setEnabled(false);
        commands.Action(TCommandId::miaFileLocation)->setEnabled(false);
    }
}

bool TWindowModes::StartDrag()
{
    // No drag in full screen, when maximised, or before a native window exists. startSystemMove
    // returns false where the platform cannot move the window.
    if (FullScreen() || fMain.isMaximized() || !fMain.windowHandle()) return false;
    return fMain.windowHandle()->startSystemMove();
}

bool TWindowModes::VideoMouse(QEvent* event)
{
    TMainCommands& commands = fMain.Commands();
    TPlayer& player = fMain.Playback().Player();
    TVideoWindow& video = fMain.Playback().VideoWindow();
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (FullScreen()) {
            video.unsetCursor();
            fPointerTimer.start();
            // The control panel shows while the pointer is within its height of the bottom edge.
            TControlPanel& panel = fMain.ControlPanel();
            // For example, a 1080-pixel-high window with a 90-pixel panel hint shows the panel for
            // y from 990 down to the bottom edge.
            const int y = fMain.mapFromGlobal(mouse->globalPosition().toPoint()).y();
            panel.setVisible(y >= fMain.height() - panel.sizeHint().height());
        }
        if (mouse->buttons() & Qt::LeftButton) StartDrag();
        // Moves are passed on to the video window.
        return false;
    }
    case QEvent::MouseButtonRelease: {
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
        // Qt sends press, release, double click, release. The first release toggles playback and
        // sets fClickToggled; the double click undoes that toggle and sets fDoubleClicked; the
        // second release is swallowed here.
        fClickToggled = false;
        // The release that ends a double click for full screen is no click of its own.
        if (std::exchange(fDoubleClicked, false)) return true;
        // A click suppressed after a popup menu closed is swallowed once.
        if (FullScreen() && commands.ClickSuppressed()) {
            commands.SetClickSuppressed(false);
            return true;
        }
        // Playback toggles only with the left-click option on, a medium loaded and play/pause
        // allowed; otherwise the release passes through.
        if (!On(option::MouseLeft) || !player.MediaLoaded() || !player.Controls().playPause) return false;
        player.PlayClick();
        fClickToggled = true;
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        QAction* fullScreen = commands.Action(TCommandId::miaFullScreen);
        // With the double-click option off or Full Screen disabled, the event passes through.
        if (!On(option::MouseDouble) || !fullScreen->isEnabled()) return false;
        fullScreen->trigger();
        fDoubleClicked = true;
        // The double click's first click paused or played: that is undone.
        if (std::exchange(fClickToggled, false) && player.MediaLoaded()) player.PlayClick();
        return true;
    }
    default: return false;
    }
}

bool TWindowModes::eventFilter(QObject* watched, QEvent* event)
{
    // Every event on the video window goes through VideoMouse, which decides whether to consume
    // it.
    if (watched == &fMain.Playback().VideoWindow()) return VideoMouse(event);
    if (watched == &fMain) {
        // The click that closed a menu over the full-screen video does not pause it.
        if (event->type() == kPopupLoopExited && On(option::MouseLeft) && fMain.Playback().Player().MediaLoaded() && FullScreen())
            fMain.Commands().SetClickSuppressed(true);
        return false;
    }
    // A left press on the panels moves the window.
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) return StartDrag();
    return false;
}
