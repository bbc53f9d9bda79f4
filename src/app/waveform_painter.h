#pragma once

#include <QImage>
#include <QSize>
#include <array>
#include <cstdint>

// The waveform's pictures: a line through the analyser's points over a black, bordered frame.
// The frame is a prepared copy and frames alternate between two images, so composing one
// allocates nothing while the box shows the other.
class TWaveformPainter {
public:
    explicit TWaveformPainter(QSize size);

    // The line through `count` points (y in pixels), one a pixel from the left.
    const QImage& Frame(const std::int32_t* points, int count);
    // The flat line through the middle: what shows while nothing plays.
    const QImage& Idle();

    QSize Size() const { return fBackground.size(); }

private:
    QImage& NextFrame();

    QImage fBackground; // black inside the border
    std::array<QImage, 2> fFrames;
    std::size_t fCurrent = 0;
};
