#include "app/spectrum_painter.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

namespace {
// The paint box of the information panel.
constexpr QSize kBox(273, 64);
} // namespace

TEST(SpectrumPainter, ABarThatDropsFallsSteadilyItsCapHoldsThenFallsAndTheFrameFadesExactly)
{
    TSpectrumPainter painter(kBox);
    std::vector<std::int32_t> bins(TSpectrumPainter::kBins, 0);
    // Bar 0 covers bins 1 to 3: full height (capped at H - 4).
    bins[2] = 71;
    painter.Frame(bins.data(), int(bins.size()));
    EXPECT_FLOAT_EQ(painter.FallOff(0), 60.0f);
    EXPECT_FLOAT_EQ(painter.Peak(0), 60.0f);
    EXPECT_FLOAT_EQ(painter.FallOff(1), 2.0f) << "an empty bar stands two pixels high";

    bins[2] = 0;
    QImage frame;
    for (int k = 1; k <= 26; ++k) {
        frame = painter.Frame(bins.data(), int(bins.size()));
        // Down to the two pixels every bar keeps.
        EXPECT_FLOAT_EQ(painter.FallOff(0), std::max(2.0f, 60.0f - 2.5f * float(k))) << "frame " << k;
        EXPECT_FLOAT_EQ(painter.Peak(0), 60.0f) << "the cap holds, frame " << k;
        if (k == 4) {
            // Row 10 was lit up to frame 3 and not in frame 4: 27/32 of the lit pixel and 5/32
            // of the unlit one (red 146 and 13) remain.
            EXPECT_EQ(qRed(frame.pixel(2, 10)), (27 * 146 + 5 * 13) / 32);
        }
    }
    // The cap's two rows at y = H - 60 - 2 show the lit bar's colour there (row 2 of the gradient).
    EXPECT_EQ(frame.pixel(3, 2), qRgb(162, 200, 239));
    painter.Frame(bins.data(), int(bins.size()));
    EXPECT_FLOAT_EQ(painter.Peak(0), 58.75f) << "frame 27: the cap starts to fall";
    painter.Frame(bins.data(), int(bins.size()));
    EXPECT_FLOAT_EQ(painter.Peak(0), 57.5f);
    EXPECT_FLOAT_EQ(painter.FallOff(0), 2.0f) << "the bar rests at its floor";
}

TEST(SpectrumPainter, TheUnlitBarsAreTheGridOverTheBackgroundInsideTheBorder)
{
    const QImage unlit = TSpectrumPainter(kBox).Unlit();
    EXPECT_EQ(unlit.pixel(0, 30), qRgb(10, 43, 66)) << "border";
    EXPECT_EQ(unlit.pixel(9, 30), qRgb(0, 0, 0)) << "the two-pixel gap between bars";
    EXPECT_EQ(unlit.pixel(10, 30), qRgb(13, 63, 113)) << "an unlit segment";
    EXPECT_EQ(unlit.pixel(10, 31), qRgb(0, 0, 0)) << "the one-pixel gap between segments";
}
