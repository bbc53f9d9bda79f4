/*
 * Checks how TVideoCrop turns zoom steps and moves into a source rectangle given in fractions of
 * the frame. Each zoom step cuts one percent from every side, up to 48. Repeated moves in one
 * direction grow by 0.01 each time and stay clamped inside the frame. Reset returns the whole
 * frame.
 */
#include "app/video_crop.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

void ExpectSource(const TVideoCrop& crop, double left, double top, double width, double height)
{
    // Each edge is compared within 1e-9, since the fractions come from floating-point arithmetic.
    EXPECT_NEAR(crop.Source().left(), left, 1e-9);
    EXPECT_NEAR(crop.Source().top(), top, 1e-9);
    EXPECT_NEAR(crop.Source().width(), width, 1e-9);
    EXPECT_NEAR(crop.Source().height(), height, 1e-9);
}

} // namespace

TEST(VideoCrop, ZoomCutsThePercentFromEachSideUpTo48AndNotBelow0)
{
    TVideoCrop crop;
    EXPECT_FALSE(crop.ZoomOut()) << "Decrease Size at 0 applies nothing";
    ExpectSource(crop, 0, 0, 1, 1);
    int applied = 0;
    // Fifty steps are asked for, but only 48 report being applied; the last two return false.
    for (int n = 0; n < 50; ++n) applied += crop.ZoomIn();
    EXPECT_EQ(applied, 48);
    EXPECT_EQ(crop.Zoom(), 48);
    // 48 percent off each side leaves 1 - 2 * 0.48 = 0.04 of the frame, centred.
    ExpectSource(crop, 0.48, 0.48, 0.04, 0.04);
    EXPECT_TRUE(crop.ZoomOut());
    ExpectSource(crop, 0.47, 0.47, 0.06, 0.06);
    crop.Move(TVideoCrop::Up);
    crop.Reset();
    EXPECT_EQ(crop.Zoom(), 0);
    EXPECT_EQ(crop.Moves(TVideoCrop::Up), 0);
    ExpectSource(crop, 0, 0, 1, 1);
}

// Moves accelerate (0.01, 0.02, 0.03 of the frame), the opposite direction starts again at one
// step, and the rectangle keeps its size inside the frame.
TEST(VideoCrop, MovesAccelerateResetTheOppositeCountAndStayInsideTheFrame)
{
    struct TCase {
        int zoom;
        std::vector<TVideoCrop::TDirection> moves;
        std::vector<double> lefts; // after each move
        std::vector<double> tops;
    };
    using enum TVideoCrop::TDirection;
    const TCase cases[] = {
        {10, {Right, Right, Right, Left}, {0.09, 0.07, 0.04, 0.05}, {0.1, 0.1, 0.1, 0.1}},
        // Clamped at the frame's left edge, then one step right.
        {5, {Right, Right, Right, Left}, {0.04, 0.02, 0.0, 0.01}, {0.05, 0.05, 0.05, 0.05}},
        {10, {Down, Down, Up, Up}, {0.1, 0.1, 0.1, 0.1}, {0.09, 0.07, 0.08, 0.10}},
        {10, {Left, Left, Left, Left, Left}, {0.11, 0.13, 0.16, 0.2, 0.2}, {0.1, 0.1, 0.1, 0.1, 0.1}},
        // The whole frame has nowhere to go.
        {0, {Right, Left, Up}, {0, 0, 0}, {0, 0, 0}},
    };
    // For example, zoom 10 starts at left 0.1. Right moves take 0.01, 0.02 and 0.03 off it (0.09,
    // 0.07, 0.04), and the Left after them adds a single 0.01 (0.05).
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.zoom);
        TVideoCrop crop;
        for (int n = 0; n < c.zoom; ++n) crop.ZoomIn();
        // Zoom 10 gives 1 - 0.2 = 0.8, and no move may change that size.
        const double size = 1.0 - 2 * c.zoom / 100.0;
        for (size_t i = 0; i < c.moves.size(); ++i) {
            SCOPED_TRACE(i);
            crop.Move(c.moves[i]);
            ExpectSource(crop, c.lefts[i], c.tops[i], size, size);
        }
    }
    TVideoCrop crop;
    crop.Move(Right);
    crop.Move(Right);
    crop.Move(Left);
    EXPECT_EQ(crop.Moves(Right), 0) << "a move resets the opposite count";
    EXPECT_EQ(crop.Moves(Left), 1);
}
