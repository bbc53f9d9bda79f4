#include "dsp/element/visual_ring.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TDSStream Stream(int frequency, int channels, int bits, bool isFloat = false)
{
    TDSStream s;
    s.Frequency = frequency;
    s.Channels = channels;
    s.Bits = bits;
    s.Float = QxBool(isFloat);
    return s;
}

TEST(VisualRing, SizingFollowsTheFormat)
{
    struct Case { TDSStream stream; double divider; std::int64_t maxBytes; std::int32_t block; };
    const Case cases[] = {
        {Stream(48000, 2, 16), 10000000.0 / 48000 / 2 / 2, 768000, 65536},
        {Stream(44100, 1, 8), 10000000.0 / 44100, 176400, 16384},
        {Stream(96000, 6, 24), 10000000.0 / 96000 / 6 / 3, 6912000, 294912},
        {Stream(44100, 2, 32, true), 10000000.0 / 44100 / 8, 1411200, 131072},
    };
    for (const Case& c : cases) {
        TQxVisualRing ring;
        EXPECT_TRUE(ring.Allocate(c.stream));
        EXPECT_DOUBLE_EQ(ring.Divider(), c.divider);
        EXPECT_EQ(ring.MaxBytes(), c.maxBytes);
        EXPECT_EQ(ring.BlockBytes(), c.block);
        EXPECT_TRUE(ring.HasBuffer());
        // The same format again keeps the buffer and reports nothing new.
        EXPECT_FALSE(ring.Allocate(c.stream));
    }
}

TEST(VisualRing, CompressedStreamsHaveNoBuffer)
{
    TQxVisualRing ring;
    TDSStream ac3 = Stream(48000, 2, 16);
    ac3.SPDIF = -1;
    EXPECT_TRUE(ring.Allocate(ac3));
    EXPECT_FALSE(ring.HasBuffer());
    const std::vector<std::uint8_t> data(4096, 1);
    EXPECT_EQ(ring.Apply(data.data(), std::int64_t(data.size())), S_FALSE);
    std::int32_t bytes = -1;
    EXPECT_EQ(ring.BufferAtTimeStamp(0, &bytes), nullptr);
    EXPECT_EQ(bytes, 0);
}

// 8000 Hz mono 32-bit whose every sample holds its own frame number: a block read back shows
// exactly which frames it covers. 4 s of ring are 32000 frames, a block 16384 frames, so most
// blocks read through the mirror at some point of the run.
class RingContent : public testing::TestWithParam<int> {
protected:
    static constexpr std::int64_t kTimePerFrame = 1250;   // 100-ns units at 8000 Hz

    void Feed(int frames)
    {
        std::vector<std::int32_t> data(frames);
        for (int i = 0; i < frames; ++i) data[i] = std::int32_t(fWritten + i);
        fRing.SetDelay(std::int64_t(frames) * 4);
        fRing.Anchor(fWritten * kTimePerFrame);
        ASSERT_EQ(fRing.Apply(reinterpret_cast<const std::uint8_t*>(data.data()), std::int64_t(frames) * 4), S_OK);
        fWritten += frames;
    }

    TQxVisualRing fRing;
    std::int64_t fWritten = 0;
};

TEST_P(RingContent, EveryBlockHoldsTheFramesOfItsTime)
{
    const int length = GetParam();
    ASSERT_TRUE(fRing.Allocate(Stream(8000, 1, 32)));
    int checked = 0;
    while (fWritten < 120000) {
        Feed(length);
        EXPECT_EQ(fRing.EndTime(), fWritten * kTimePerFrame);
        // Times from the oldest kept frame to the newest whole block.
        const std::int64_t first = fRing.StartTime() / kTimePerFrame;
        for (std::int64_t frame = first; frame + 16384 <= fWritten; frame += 997) {
            std::int32_t bytes = 0;
            const auto* block = reinterpret_cast<const std::uint8_t*>(fRing.BufferAtTimeStamp(frame * kTimePerFrame, &bytes));
            ASSERT_NE(block, nullptr) << "frame " << frame << " of " << fWritten;
            ASSERT_EQ(bytes, 16384 * 4);
            std::vector<std::int32_t> values(16384);
            std::memcpy(values.data(), block, std::size_t(bytes));
            for (int i = 0; i < 16384; i += 61)
                ASSERT_EQ(values[i], frame + i) << "frame " << frame << " + " << i << " after " << fWritten;
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
    // Before the oldest kept frame and past the newest there is nothing to give.
    std::int32_t bytes = -1;
    EXPECT_EQ(fRing.BufferAtTimeStamp(fRing.StartTime() - 1, &bytes), nullptr);
    EXPECT_EQ(fRing.BufferAtTimeStamp(fRing.EndTime(), &bytes), nullptr);
    EXPECT_EQ(bytes, 0);
}

INSTANTIATE_TEST_SUITE_P(BufferLengths, RingContent, testing::Values(64, 441, 1000, 4096, 16000));

TEST(VisualRing, TimesGoingBackStartTheRingOver)
{
    TQxVisualRing ring;
    ASSERT_TRUE(ring.Allocate(Stream(8000, 1, 16)));
    const std::vector<std::uint8_t> data(1600, 7);   // 100 ms
    for (int i = 0; i < 5; ++i) {
        ring.Anchor(100000000 + i * 1000000);
        ring.Apply(data.data(), std::int64_t(data.size()));
    }
    EXPECT_EQ(ring.StartTime(), 100000000);
    EXPECT_EQ(ring.EndTime(), 105000000);
    ring.Anchor(20000000);   // a seek back without a flush
    EXPECT_EQ(ring.StartTime(), 20000000);
    EXPECT_EQ(ring.EndTime(), -1);
    ring.Apply(data.data(), std::int64_t(data.size()));
    EXPECT_EQ(ring.EndTime(), 21000000);
    std::int32_t bytes = 0;
    EXPECT_EQ(ring.BufferAtTimeStamp(100000000, &bytes), nullptr);
    EXPECT_NE(ring.BufferAtTimeStamp(20000000, &bytes), nullptr);
}

// A buffer far longer than the mirror's room is recorded in pieces: the ring stays within its
// block and its times advance by the whole buffer.
TEST(VisualRing, LongBuffersKeepTheirTimes)
{
    TQxVisualRing ring;
    ASSERT_TRUE(ring.Allocate(Stream(8000, 1, 16)));
    const std::vector<std::uint8_t> data(8000 * 2 * 10, 3);   // 10 s per buffer
    ring.Anchor(0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ring.Apply(data.data(), std::int64_t(data.size())), S_OK);
    EXPECT_EQ(ring.EndTime(), 300000000);
    EXPECT_LT(ring.StartTime(), ring.EndTime() - 40000000);
    std::int32_t bytes = 0;
    const std::uint8_t* block = ring.BufferAtTimeStamp(ring.EndTime() - 30000000, &bytes);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[0], 3);
    EXPECT_EQ(block[bytes - 1], 3);
}

}  // namespace
