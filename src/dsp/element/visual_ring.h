#pragma once

#include "dsp/element/ds_stream.h"

#include <cstdint>
#include <vector>

// The time-stamped copy of the samples that passed the filter, kept so that the UI can show the
// block being heard. A linear phase fills the buffer once; after that it is a ring whose first
// bytes are mirrored just past its logical end, so a block of kBlockFrames can be read in one piece
// from any position. Times are media times in 100-ns units.
//
// Not locked itself: the filter guards it, its counters and its reallocation with one lock.
class TQxVisualRing {
public:
    static constexpr int kBlockFrames = 16384;
    static constexpr int kSeconds = 4;

    // Sizes the buffer for the stream; true when the format differs from the last one. Empties the
    // ring either way. A compressed stream gets no buffer.
    bool Allocate(const TDSStream& stream);
    // Forgets what was recorded; the next buffer anchors the times again.
    void Restart();
    // Duration of the latest buffer, from its byte length.
    void SetDelay(std::int64_t length);
    // The start time of a buffer about to be recorded. An empty ring starts there, and one whose
    // times went backwards starts over.
    void Anchor(std::int64_t start);
    // S_FALSE when there is nothing to record into.
    TQxResult Apply(const std::uint8_t* data, std::int64_t length);
    // The block that begins at `time`, or null (bytes 0).
    const std::uint8_t* BufferAtTimeStamp(std::int64_t time, std::int32_t* bytes) const;

    bool HasBuffer() const { return !fVisBuffer.empty(); }
    std::int64_t Delay() const { return fVisBufferDelay; }
    std::int64_t StartTime() const { return fVisBufferStartTime; }
    // Media time just after the newest recorded byte; -1 when nothing is recorded.
    std::int64_t EndTime() const;
    double Divider() const { return fVisBufferDivider; }
    std::int64_t MaxBytes() const { return fVisBufferMaxBytes; }
    std::int32_t BlockBytes() const { return std::int32_t(fVisModBytes * kBlockFrames); }

private:
    void Record(const std::uint8_t* data, std::int64_t length);
    void Copy(std::int64_t offset, const std::uint8_t* data, std::int64_t length);

    TDSStream fLastType;
    bool fCanRollOver = false;
    std::int64_t fVisBufferSwap = 0;
    std::int64_t fVisBufferRollOver = 0;
    std::int64_t fVisBufferRollOverPos = 0;
    std::vector<std::uint8_t> fVisBuffer;
    std::int64_t fVisBufferCount = 0;
    std::int64_t fVisBufferDelay = 0;
    std::int64_t fVisBufferStartTime = -1;
    std::int64_t fVisBufferMaxBytes = 0;
    std::int64_t fVisBufferWrap = 0;
    double fVisBufferDivider = 0.0;
    std::int64_t fVisModBytes = 0;
};
