#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

// A bounded first-in first-out byte queue between one writing and one reading thread.
class TByteRing {
public:
    using TClock = std::chrono::steady_clock;

    explicit TByteRing(std::size_t capacity);

    // A new bound; bytes already queued stay.
    void SetCapacity(std::size_t capacity);
    // Queues all bytes, waiting while the ring is full; false once closed.
    bool Write(const std::uint8_t* data, std::size_t length);
    // Waits until bytes are queued, the writer finished, the ring closed or the deadline passed.
    // Bytes taken; 0 when the writer finished and everything was read; -1 when closed or late.
    int Read(std::uint8_t* out, std::size_t length, TClock::time_point deadline);
    // Waits until bytes are queued, the writer finished, the ring closed or the deadline passed;
    // true when bytes are queued.
    bool WaitForBytes(TClock::time_point deadline);
    // Takes what is queued without waiting, in whole units of `unit` bytes: 0 when not one unit
    // is, -1 when the writer finished and no whole unit is left.
    int TryRead(std::uint8_t* out, std::size_t length, std::size_t unit = 1);
    // The writer has no more bytes.
    void Finish();
    // Wakes and fails every waiting and later call.
    void Close();

    std::size_t Size() const;
    std::size_t Capacity() const;

private:
    std::size_t TakeLocked(std::uint8_t* out, std::size_t length);

    mutable std::mutex fMutex;
    std::condition_variable fChanged;
    std::vector<std::uint8_t> fData; // guarded by fMutex, like the fields below
    std::size_t fHead = 0;
    std::size_t fSize = 0;
    std::size_t fCapacity;
    bool fFinished = false;
    bool fClosed = false;
};
