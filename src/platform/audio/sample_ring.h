#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

// A byte ring between one producer and one consumer thread, without locks: the sound server's
// event thread puts captured audio in, the recording's writer thread takes it out. A producer
// that finds no room keeps the whole frames that fit and counts the rest as lost; it never
// waits. Everything moves in whole frames of `frameBytes`, so a loss never shifts the channels.
class TSampleRing {
public:
    TSampleRing(std::size_t capacity, std::size_t frameBytes);

    // Producer: copies `bytes` bytes (zeros when `data` is null, a gap in the capture); returns
    // how many fitted.
    std::size_t Put(const void* data, std::size_t bytes);
    // Consumer: copies up to `bytes` bytes out, whole frames; returns how many.
    std::size_t Take(void* data, std::size_t bytes);
    std::size_t Available() const;
    std::size_t Capacity() const { return fBuffer.size(); }
    // Bytes the producer could not keep since the start.
    std::size_t Lost() const { return fLost.load(std::memory_order_relaxed); }

private:
    std::size_t fFrameBytes;
    std::vector<unsigned char> fBuffer;
    // Running totals; their difference is what waits in the ring.
    std::atomic<std::size_t> fWritten{0};
    std::atomic<std::size_t> fRead{0};
    std::atomic<std::size_t> fLost{0};
};
