/*
 * A single-producer, single-consumer byte ring of whole frames: Put runs on one thread and Take on
 * another. Each side owns one of two ever-growing counters; their difference is the fill, and each
 * counter's remainder by the buffer size is a position. Each side loads the other's counter with
 * acquire and publishes its own with release, so bytes copied before a store are visible after the
 * matching load.
 */
#include "platform/audio/sample_ring.h"

#include <algorithm>
#include <cstring>

TSampleRing::TSampleRing(std::size_t capacity, std::size_t frameBytes)
    : fFrameBytes(std::max<std::size_t>(frameBytes, 1)), fBuffer(std::max(capacity / fFrameBytes, std::size_t(1)) * fFrameBytes)
{
}

std::size_t TSampleRing::Put(const void* data, std::size_t bytes)
{
    const std::size_t written = fWritten.load(std::memory_order_relaxed);
    const std::size_t read = fRead.load(std::memory_order_acquire);
    const std::size_t room = fBuffer.size() - (written - read);
    // Only whole frames that fit are taken; the rest is counted as lost below instead of
    // overwriting unread data.
    const std::size_t count = std::min(bytes, room) / fFrameBytes * fFrameBytes;
    const std::size_t at = written % fBuffer.size();
    // A span that crosses the end is split: with an 8-byte buffer, a position of 6 and a count of
    // 4, two bytes go to the end and two to the start.
    const std::size_t first = std::min(count, fBuffer.size() - at);
    const auto* source = static_cast<const unsigned char*>(data);
    if (source) {
        std::memcpy(fBuffer.data() + at, source, first);
        std::memcpy(fBuffer.data(), source + first, count - first);
    } else {
        std::memset(fBuffer.data() + at, 0, first);
        std::memset(fBuffer.data(), 0, count - first);
    }
    fWritten.store(written + count, std::memory_order_release);
    if (count < bytes) fLost.fetch_add(bytes - count, std::memory_order_relaxed);
    return count;
}

std::size_t TSampleRing::Take(void* data, std::size_t bytes)
{
    const std::size_t read = fRead.load(std::memory_order_relaxed);
    const std::size_t written = fWritten.load(std::memory_order_acquire);
    const std::size_t count = std::min(bytes, written - read) / fFrameBytes * fFrameBytes;
    const std::size_t at = read % fBuffer.size();
    const std::size_t first = std::min(count, fBuffer.size() - at);
    auto* target = static_cast<unsigned char*>(data);
    std::memcpy(target, fBuffer.data() + at, first);
    std::memcpy(target + first, fBuffer.data(), count - first);
    fRead.store(read + count, std::memory_order_release);
    return count;
}

std::size_t TSampleRing::Available() const
{
    return fWritten.load(std::memory_order_acquire) - fRead.load(std::memory_order_acquire);
}
