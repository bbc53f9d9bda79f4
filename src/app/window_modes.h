#pragma once

#include "app/video_crop.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>

class QWidget;
class TOndarixMainForm;

// The main window's modes and the mouse on the video: full screen on the window's own monitor
// (leaving it restores the bounds it had), frameless mode, the 50/100/200 % sizes, the digital
// zoom and pan, keep aspect ratio, the minimum sizes, dragging the window by its panels, clicks
// and double clicks on the video, the control panel near the bottom edge in full screen and the
// pointer hidden after a second of stillness over the full-screen video. UI thread.
class TWindowModes : public QObject {
    Q_OBJECT
public:
    static constexpr QSize kFramelessMinimum{124, 93};
    static constexpr int kPointerHideMs = 1000;

    explicit TWindowModes(TOndarixMainForm& main);

    // Full screen closes `window` (the playlist, bookmarks and equalizer windows).
    void CloseInFullScreen(QWidget* window);
    // The form-level part of full screen, after the Full Screen command's check mark.
    void ApplyFullScreenLayout();
    const TVideoCrop& Crop() const { return fCrop; }
    // The window's bounds before full screen.
    QRect RememberedBounds() const { return fRect; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConnectCommands();
    void miaFullScreenExecute();
    void miaFrameModeExecute();
    void SetFrameless(bool on);
    void WindowSize(int percent);
    void ApplyCrop();
    // The window's client area becomes `client`, then the framed window is moved and shrunk
    // into the work area.
    void ResizeFitted(QSize client);
    bool HasVideo() const;
    bool FullScreen() const;
    // Keeps the modes true to what plays: without video neither mode stays.
    void FollowControls();
    bool VideoMouse(QEvent* event);
    bool StartDrag();

    TOndarixMainForm& fMain;
    TVideoCrop fCrop;
    QRect fRect;
    QList<QPointer<QWidget>> fClosedInFullScreen;
    QTimer fPointerTimer;
    // The first click of a double click toggled play and pause.
    bool fClickToggled = false;
    bool fDoubleClicked = false;
};
