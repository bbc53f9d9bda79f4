#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>

class QWidget;

// Where the main window goes when a video opens.

// The client area for a video: the picture's height, plus the control panel's unless it is
// hidden (`panelHeight` 0), and the width that height has at the display aspect `ax`:`ay`.
// Without an aspect the picture's own width is used.
QSize VideoClientSize(QSize nativeSize, QSize aspect, int panelHeight);

// The top left corner that centres `window` in `screen` (integer halves, rounded towards the
// top left).
QPoint CentredTopLeft(const QRect& screen, QSize window);

// A window larger than the work area takes the whole work area; otherwise it is shifted inside
// it: right so its left edge is in, down so its top is in, then left and up for the other edges.
QRect FitToWorkArea(const QRect& window, const QRect& workArea);

// The client rectangle of a window whose client area should be `client`, framed by the window
// manager's `frame`: the framed window is centred on `screen` and fitted into `workArea`, so its
// title bar stays on screen; a framed window larger than the work area takes the work area.
QRect VideoWindowClient(QSize client, const QMargins& frame, const QRect& screen, const QRect& workArea);

// The frame a window manager put around `widget`'s client area (none before it is shown).
QMargins WindowFrame(const QWidget& widget);

// The aspect correction of a 4:3 picture 704 pixels wide (a PAL or NTSC frame without its
// blanking edges): applied, the picture is drawn in the band top t to bottom 1 - t of its area
// (t = (1 - 299/405) / 2.1), normalised; otherwise, and for every other picture, in the whole
// area. `adjusted` says whether the band is in force (the command's check mark).
struct TAspectAdjustment {
    QRectF output{0, 0, 1, 1};
    bool adjusted = false;
};
TAspectAdjustment AspectAdjustment(QSize nativeSize, QSize aspect, bool apply);
