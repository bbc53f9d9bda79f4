#include "app/spectrum_painter.h"

#include "dsp/blend.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const QColor kBarStart(166, 202, 240);
const QColor kBarEnd(40, 125, 219);
const QColor kBackStart(13, 63, 113);
const QColor kBackEnd(13, 63, 113);
const QColor kBorder(10, 43, 66);

// Bar i covers the bins from kBands[i] up to, not including, kBands[i + 1].
constexpr std::array<int, TSpectrumPainter::kBars + 1> kBands{1,   4,   9,   13,  18,  25,  30,  40,  50,  60,  70,  80,  85,
                                                               90,  100, 105, 110, 115, 120, 130, 140, 150, 160, 180, 200, 210,
                                                               230, 250, 260, 270, 280, 290, 300, 340, 360, 400, 430, 460, 512};
// The frame keeps 27/32 of itself and takes 5/32 of the unlit bars.
constexpr int kFadeWeight = 5;
constexpr float kFallStep = 2.5f;
constexpr float kPeakStep = 1.25f;
constexpr float kWaitStep = 0.3f;
constexpr float kWaitLimit = 8.0f;

int Channel(int start, int end, int y, int height) { return int(std::lround(start + double(y) * (end - start) / height)); }

// A vertical gradient cut by the grid into six-pixel columns of one-pixel rows.
QImage BarBitmap(QSize size, const QColor& start, const QColor& end)
{
    QImage image(size, QImage::Format_RGB888);
    const int height = std::max(1, size.height());
    for (int y = 0; y < size.height(); ++y) {
        const QRgb colour = qRgb(Channel(start.red(), end.red(), y, height), Channel(start.green(), end.green(), y, height),
                                 Channel(start.blue(), end.blue(), y, height));
        for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, colour);
    }
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.drawLine(0, 0, size.width() - 1, 0);
    for (int y = 1; y <= 72; y += 2) painter.drawLine(0, y, size.width() - 1, y);
    painter.drawLine(0, 72, size.width() - 1, 72);
    for (int k = 0; k <= TSpectrumPainter::kBars; ++k) painter.fillRect(8 * k, 0, 2, size.height(), Qt::black);
    return image;
}

void DrawBorder(QImage& image)
{
    QPainter painter(&image);
    painter.setPen(kBorder);
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
}

// The same outline as DrawBorder, written directly: it runs for every frame.
void SetBorderPixels(QImage& image)
{
    const int w = image.width();
    const int h = image.height();
    if (w < 1 || h < 1) return;
    const auto set = [&](int x, int y) {
        uchar* p = image.scanLine(y) + 3 * x;
        p[0] = uchar(kBorder.red());
        p[1] = uchar(kBorder.green());
        p[2] = uchar(kBorder.blue());
    };
    for (int x = 0; x < w; ++x) {
        set(x, 0);
        set(x, h - 1);
    }
    for (int y = 1; y < h - 1; ++y) {
        set(0, y);
        set(w - 1, y);
    }
}

// Rows `top` to `bottom` (excluded) of the six lit columns of a bar, at the bar's place; what
// lies past the right edge is cut.
void CopyBar(const QImage& from, QImage& to, int x, int top, int bottom)
{
    top = std::max(top, 0);
    bottom = std::min(bottom, to.height());
    const int columns = std::min(6, to.width() - x);
    if (columns <= 0) return;
    for (int y = top; y < bottom; ++y) std::memcpy(to.scanLine(y) + 3 * x, from.constScanLine(y) + 3 * 2, std::size_t(3 * columns));
}

} // namespace

TSpectrumPainter::TSpectrumPainter(QSize size)
    : fBar(BarBitmap(size, kBarStart, kBarEnd)), fBackBuffer(BarBitmap(size, kBackStart, kBackEnd)), fFade(fBackBuffer.copy()),
      fFrames{fBackBuffer.copy(), fBackBuffer.copy()}
{
}

QImage TSpectrumPainter::Unlit() const
{
    QImage unlit = fBackBuffer;
    DrawBorder(unlit);
    return unlit;
}

const QImage& TSpectrumPainter::Frame(const std::int32_t* bins, int count)
{
    fCurrent ^= 1;
    QImage& frame = fFrames[fCurrent];
    const int h = frame.height();
    // bits() copies only while the box still holds this image, which it gave up a frame ago.
    std::memcpy(frame.bits(), fFade.constBits(), std::size_t(frame.sizeInBytes()));
    for (int i = 0; i < kBars; ++i) {
        int value = 0;
        for (int bin = kBands[std::size_t(i)]; bin < kBands[std::size_t(i) + 1] && bin < count; ++bin) value = std::max(value, bins[bin]);
        int level = std::min(std::max(value + 2, 0), h - 4);
        float& fall = fFallOffs[std::size_t(i)];
        float& peak = fPeaks[std::size_t(i)];
        float& wait = fPeaksWait[std::size_t(i)];
        fall -= kFallStep;
        if (float(level) > fall) fall = float(level);
        else level = int(std::lround(fall));
        CopyBar(fBar, frame, 8 * i + 2, h - level - 2, h);
        wait += kWaitStep;
        if (wait > kWaitLimit) peak -= kPeakStep;
        const int cap = std::clamp(int(std::lround(peak)), 0, std::max(0, h - 4));
        if (peak <= fall) {
            peak = fall;
            wait = 0;
        } else {
            CopyBar(fBar, frame, 8 * i + 2, h - cap - 2, h - cap);
        }
    }
    Blend(frame.constBits(), fBackBuffer.constBits(), fFade.bits(), std::size_t(frame.sizeInBytes()), kFadeWeight);
    SetBorderPixels(frame);
    return frame;
}
