/*
 * Implements the bounded queue with one mutex and one condition variable: every call that changes
 * the size, the bound or the finished and closed flags notifies all waiters, and each waiter
 * rechecks its own condition. Storage starts empty and only grows, reaching the current bound on
 * the first write after the bound rose. Reads and writes wrap around it using fHead and fSize.
 */
#include "source/bass/byte_ring.h"

#include <algorithm>
#include <cstring>

// A bound of 0 would keep Write waiting on fSize < fCapacity forever, so it is raised to 1.
TByteRing::TByteRing(std::size_t capacity) : fCapacity(std::max<std::size_t>(capacity, 1)) {}

void TByteRing::SetCapacity(std::size_t capacity)
{
    std::lock_guard lock(fMutex);
    fCapacity = std::max<std::size_t>(capacity, 1);
    fChanged.notify_all();
}

bool TByteRing::Write(const std::uint8_t* data, std::size_t length)
{
    std::unique_lock lock(fMutex);
    while (length > 0) {
        fChanged.wait(lock, [&] { return fClosed || fSize < fCapacity; });
        if (fClosed) return false;
        if (fData.size() < fCapacity) {
            // Grow, with the queued bytes moved to the front.
            std::vector<std::uint8_t> grown(fCapacity);
            const std::size_t queued = TakeLocked(grown.data(), fSize);
            fData.swap(grown);
            fHead = 0;
            fSize = queued;
        }
        const std::size_t space = fCapacity - fSize;
        const std::size_t n = std::min(space, length);
        for (std::size_t done = 0; done < n;) {
            // With 8 bytes of storage, fHead 6 and fSize 1, the tail is 7, so one byte is copied
            // there and the rest from index 0.
            const std::size_t tail = (fHead + fSize) % fData.size();
            const std::size_t run = std::min(n - done, fData.size() - tail);
            std::memcpy(&fData[tail], data + done, run);
            fSize += run;
            done += run;
        }
        data += n;
        length -= n;
        fChanged.notify_all();
    }
    return true;
}

std::size_t TByteRing::TakeLocked(std::uint8_t* out, std::size_t length)
{
    const std::size_t n = std::min(length, fSize);
    for (std::size_t done = 0; done < n;) {
        const std::size_t run = std::min(n - done, fData.size() - fHead);
        std::memcpy(out + done, &fData[fHead], run);
        fHead = (fHead + run) % fData.size();
        fSize -= run;
        done += run;
    }
    return n;
}

int TByteRing::Read(std::uint8_t* out, std::size_t length, TClock::time_point deadline)
{
    std::unique_lock lock(fMutex);
    // wait_until gives false only when the deadline passed with nothing to report, which Read
    // returns as -1 like a closed ring; a closed ring also gives -1 even while bytes are queued.
    if (!fChanged.wait_until(lock, deadline, [&] { return fClosed || fSize > 0 || fFinished; })) return -1;
    if (fClosed) return -1;
    if (fSize == 0) return 0;
    const std::size_t n = TakeLocked(out, length);
    fChanged.notify_all();
    return int(n);
}

bool TByteRing::WaitForBytes(TClock::time_point deadline)
{
    std::unique_lock lock(fMutex);
    fChanged.wait_until(lock, deadline, [&] { return fClosed || fSize > 0 || fFinished; });
    // Reports only whether bytes are there, so a timeout, a finished writer and a closed ring all
    // give false when the queue is empty.
    return fSize > 0;
}

int TByteRing::TryRead(std::uint8_t* out, std::size_t length, std::size_t unit)
{
    std::lock_guard lock(fMutex);
    const std::size_t whole = std::min(length, fSize) / unit * unit;
    // With unit 4, 6 bytes queued and length 10 give 4; with 3 queued the result is 0 while the
    // writer may still add bytes, and -1 once it finished or the ring closed.
    if (whole == 0) return fFinished || fClosed ? (fSize < unit ? -1 : 0) : 0;
    const std::size_t n = TakeLocked(out, whole);
    fChanged.notify_all();
    return int(n);
}

void TByteRing::Finish()
{
    std::lock_guard lock(fMutex);
    fFinished = true;
    fChanged.notify_all();
}

void TByteRing::Close()
{
    std::lock_guard lock(fMutex);
    fClosed = true;
    fChanged.notify_all();
}

std::size_t TByteRing::Size() const
{
    std::lock_guard lock(fMutex);
    return fSize;
}

std::size_t TByteRing::Capacity() const
{
    std::lock_guard lock(fMutex);
    return fCapacity;
}
