#pragma once

#include <QImage>
#include <QSize>
#include <array>
#include <cstdint>

// The spectrum's pictures: 38 gradient bars over a grid of unlit ones, each bar falling slowly
// with a peak cap that holds before it falls, and the last frames fading into the background.
// Bars and caps are block copies from the prepared lit bitmap; nothing is computed per pixel
// but the fade. Frames alternate between two images, so a frame composed while the box still
// shows the previous one allocates nothing.
class TSpectrumPainter {
public:
    static constexpr int kBars = 38;
    // Analyser bins a frame takes, in 0..71.
    static constexpr int kBins = 512;

    explicit TSpectrumPainter(QSize size);

    // Composes the next frame from the analyser's bins and returns it, bordered.
    const QImage& Frame(const std::int32_t* bins, int count);
    // The unlit bars, bordered: what shows while nothing plays.
    QImage Unlit() const;

    QSize Size() const { return fFade.size(); }
    float FallOff(int bar) const { return fFallOffs[std::size_t(bar)]; }
    float Peak(int bar) const { return fPeaks[std::size_t(bar)]; }

private:
    QImage fBar;        // lit bars
    QImage fBackBuffer; // unlit bars
    QImage fFade;       // the last frame faded towards the unlit bars
    std::array<QImage, 2> fFrames; // the frame composed last and the one before it
    std::size_t fCurrent = 0;
    std::array<float, kBars> fFallOffs{};
    std::array<float, kBars> fPeaks{};
    std::array<float, kBars> fPeaksWait{};
};
