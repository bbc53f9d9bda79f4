#pragma once

#include <QRectF>

// The part of the picture shown: the digital zoom (0 to 48 per cent cut from each side) and the
// "Pan&Scan" moves. A zoom sets the whole source rectangle; a move shifts it by its own count
// of steps in a row (0.01, 0.02, 0.03, ... of the frame), keeping its size inside the frame.
// Zoom level and counts stay across media until Reset.
class TVideoCrop {
public:
    static constexpr int kMaxZoom = 48;
    enum TDirection { Right, Left, Down, Up };

    // Each returns whether the source rectangle is to be applied.
    bool ZoomIn();
    bool ZoomOut();
    void Reset();
    void Move(TDirection direction);

    int Zoom() const { return fZoom; }
    int Moves(TDirection direction) const { return fMoves[direction]; }
    QRectF Source() const { return fSource; }

private:
    void ApplyZoom();

    int fZoom = 0;
    int fMoves[4] = {0, 0, 0, 0};
    QRectF fSource{0, 0, 1, 1};
};
