#include "dsp/element/visual_ring.h"

#include <cstring>
#include <new>

bool TQxVisualRing::Allocate(const TDSStream& stream)
{
    fVisBufferCount = 0;
    fVisBufferStartTime = -1;
    fVisBufferRollOver = 0;
    if (stream == fLastType) return false;
    fLastType = stream;
    fVisBuffer.clear();
    fVisBuffer.shrink_to_fit();
    fVisModBytes = stream.FrameBytes();
    if (stream.Compressed() || fVisModBytes <= 0 || stream.Frequency <= 0) return true;
    fVisBufferDivider = 10000000.0 / stream.Frequency / stream.Channels / (stream.Bits / 8);
    fVisBufferMaxBytes = std::int64_t{kSeconds} * stream.Frequency * fVisModBytes;
    fVisBufferSwap = std::int64_t{kSeconds} * fVisModBytes * kBlockFrames;
    try {
        fVisBuffer.assign(2 * fVisBufferSwap + fVisBufferMaxBytes, 0);
    } catch (const std::bad_alloc&) {
        // An absurd format simply has no visual data.
        fVisBuffer.clear();
    }
    return true;
}

void TQxVisualRing::Restart()
{
    fVisBufferCount = 0;
    fVisBufferStartTime = -1;
    fVisBufferRollOver = 0;
}

void TQxVisualRing::SetDelay(std::int64_t length)
{
    fVisBufferDelay = static_cast<std::int64_t>(length * fVisBufferDivider);
}

void TQxVisualRing::Anchor(std::int64_t start)
{
    if (fVisBufferCount > 0 && fVisBufferStartTime >= 0 && start >= fVisBufferStartTime) return;
    Restart();
    fVisBufferStartTime = start;
}

std::int64_t TQxVisualRing::EndTime() const
{
    if (fVisBufferStartTime < 0 || fVisBufferCount == 0) return -1;
    return fVisBufferStartTime + static_cast<std::int64_t>(fVisBufferCount * fVisBufferDivider);
}

TQxResult TQxVisualRing::Apply(const std::uint8_t* data, std::int64_t length)
{
    if (fVisBuffer.empty() || fLastType.Compressed() || !data || length <= 0) return S_FALSE;
    // The mirror has room for at most fVisBufferSwap bytes per write; longer buffers are recorded
    // in pieces, which keeps the same times.
    while (length > 0) {
        const std::int64_t piece = length < fVisBufferSwap ? length : fVisBufferSwap;
        Record(data, piece);
        data += piece;
        length -= piece;
    }
    return S_OK;
}

void TQxVisualRing::Copy(std::int64_t offset, const std::uint8_t* data, std::int64_t length)
{
    std::memcpy(fVisBuffer.data() + offset, data, static_cast<std::size_t>(length));
}

void TQxVisualRing::Record(const std::uint8_t* data, std::int64_t length)
{
    if (fVisBufferCount <= fVisBufferMaxBytes) {
        Copy(fVisBufferCount, data, length);
        fVisBufferCount += length;
        fVisBufferWrap = 0;
        fVisBufferRollOver = 0;
        // The end of the linear phase is the ring's first wrap: the next bytes, written at its
        // start, are mirrored from here on like after any other wrap.
        fCanRollOver = fVisBufferCount > fVisBufferMaxBytes;
        fVisBufferRollOverPos = fCanRollOver ? fVisBufferCount : 0;
        return;
    }
    // The oldest data moves on by as much as is added.
    fVisBufferStartTime += static_cast<std::int64_t>(length * fVisBufferDivider);
    if (fCanRollOver && length + fVisBufferRollOver < fVisBufferSwap) {
        Copy(fVisBufferRollOverPos, data, length);
        fVisBufferRollOverPos += length;
        fVisBufferRollOver += length;
    } else {
        fCanRollOver = false;
    }
    if (fVisBufferWrap > fVisBufferMaxBytes) {
        fCanRollOver = true;
        fVisBufferRollOver = length;
        fVisBufferRollOverPos = fVisBufferWrap + length;
        Copy(0, data, length);
        Copy(fVisBufferWrap, data, length);
        fVisBufferWrap = length;
    } else {
        Copy(fVisBufferWrap, data, length);
        fVisBufferWrap += length;
    }
}

const std::uint8_t* TQxVisualRing::BufferAtTimeStamp(std::int64_t time, std::int32_t* bytes) const
{
    *bytes = 0;
    if (fVisBuffer.empty() || fLastType.Compressed() || fVisBufferStartTime < 0 || time < fVisBufferStartTime) return nullptr;
    const double offset = static_cast<double>(time - fVisBufferStartTime) / fVisBufferDivider;
    // Nothing is recorded from the newest byte on: a sink that reports the end of what it was
    // given gets no block rather than stale bytes.
    if (offset >= double(fVisBufferCount)) return nullptr;
    std::int64_t position = static_cast<std::int64_t>(offset) + fVisBufferWrap;
    if (position > fVisBufferCount) position -= fVisBufferCount;
    position -= position % fVisModBytes;
    if (position > fVisBufferCount || position < 0) return nullptr;
    *bytes = BlockBytes();
    return fVisBuffer.data() + position;
}
