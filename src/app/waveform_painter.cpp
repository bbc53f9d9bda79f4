/*
 * Composes waveform pictures by copying a bordered black background into one of two alternating
 * images and drawing over it; Frame and Idle both take their image from NextFrame.
 */
#include "app/waveform_painter.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

namespace {
const QColor kWaveLine(40, 125, 219);
const QColor kBorder(10, 43, 66);

QImage BorderedBlack(QSize size)
{
    QImage image(size, QImage::Format_RGB888);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setPen(kBorder);
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}
} // namespace

// copy() gives each frame its own pixel data with the background's size and format, which
// NextFrame relies on when it copies the background byte for byte.
TWaveformPainter::TWaveformPainter(QSize size) : fBackground(BorderedBlack(size)), fFrames{fBackground.copy(), fBackground.copy()} {}

QImage& TWaveformPainter::NextFrame()
{
    // Flips between 0 and 1.
    fCurrent ^= 1;
    QImage& frame = fFrames[fCurrent];
    // bits() copies only while the box still holds this image, which it gave up a frame ago.
    std::memcpy(frame.bits(), fBackground.constBits(), std::size_t(frame.sizeInBytes()));
    return frame;
}

const QImage& TWaveformPainter::Frame(const std::int32_t* points, int count)
{
    QImage& frame = NextFrame();
    QPainter painter(&frame);
    painter.setPen(kWaveLine);
    // count points give count - 1 segments, capped at the picture's width; with 0 or 1 point only
    // the background shows.
    const int last = std::min(count, frame.width()) - 1;
    for (int x = 0; x < last; ++x) painter.drawLine(x, points[x], x + 1, points[x + 1]);
    return frame;
}

const QImage& TWaveformPainter::Idle()
{
    QImage& frame = NextFrame();
    QPainter painter(&frame);
    painter.setPen(kWaveLine);
    painter.drawLine(0, frame.height() / 2, frame.width() - 1, frame.height() / 2);
    return frame;
}
