/*
 * Keeps the normalised source rectangle shown from a video frame. Zoom trims fZoom percent from
 * each edge, up to kMaxZoom. Move shifts the rectangle by a step that grows by one percent with
 * each repeated move in the same direction, clamped inside the frame. Reset returns to the whole
 * frame.
 */
#include "app/video_crop.h"

#include <algorithm>

namespace {
// Up leaves the switch and falls through to the final return, which gives every path a return
// value.
TVideoCrop::TDirection Opposite(TVideoCrop::TDirection d)
{
    switch (d) {
    case TVideoCrop::Right: return TVideoCrop::Left;
    case TVideoCrop::Left: return TVideoCrop::Right;
    case TVideoCrop::Down: return TVideoCrop::Up;
    case TVideoCrop::Up: break;
    }
    return TVideoCrop::Down;
}
} // namespace

void TVideoCrop::ApplyZoom()
{
    // For example, fZoom 5 gives the source (0.05, 0.05)–(0.95, 0.95). Because the rectangle is
    // rebuilt centred, every zoom step also drops any earlier Move.
    const double cut = fZoom / 100.0;
    fSource = QRectF(QPointF(cut, cut), QPointF(1.0 - cut, 1.0 - cut));
}

bool TVideoCrop::ZoomIn()
{
    if (fZoom >= kMaxZoom) return false;
    ++fZoom;
    ApplyZoom();
    return true;
}

bool TVideoCrop::ZoomOut()
{
    if (fZoom <= 0) return false;
    --fZoom;
    ApplyZoom();
    return true;
}

void TVideoCrop::Reset()
{
    fZoom = 0;
    std::fill(std::begin(fMoves), std::end(fMoves), 0);
    ApplyZoom();
}

void TVideoCrop::Move(TDirection direction)
{
    // Clearing the opposite counter makes a reversal start again with a step of 0.01.
    fMoves[Opposite(direction)] = 0;
    // The counter grows before use, so the third Right move in a row steps by 0.03.
    const double step = ++fMoves[direction] / 100.0;
    // The picture moves the way asked: the part shown moves the other way.
    const QPointF shift = direction == Right ? QPointF(-step, 0) : direction == Left ? QPointF(step, 0) : direction == Down ? QPointF(0, -step) : QPointF(0, step);
    QRectF moved = fSource.translated(shift);
    // At zoom 0 the width is 1, so the clamp pins left at 0 and moves have no effect until zoomed
    // in.
    moved.moveLeft(std::clamp(moved.left(), 0.0, 1.0 - moved.width()));
    moved.moveTop(std::clamp(moved.top(), 0.0, 1.0 - moved.height()));
    fSource = moved;
}
