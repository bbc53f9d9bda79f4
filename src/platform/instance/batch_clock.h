#pragma once

#include <cstdint>

// Groups names that arrive close together into one batch. Times are milliseconds since the
// system started, as a 32-bit count that wraps; the difference is taken in the same width, so
// a wrap between two names does not matter. A name more than 2.0 s after the previous one (or
// after the start-up open) opens a new batch.
class THandoverBatchClock {
public:
    static constexpr double kBatchWindowSeconds = 2.0;

    // Records a name arriving now; true when it opens a new batch.
    bool NameArrived(std::uint32_t nowMs);
    // Marks a batch opened by the program itself (the start-up open), without a name.
    void Stamp(std::uint32_t nowMs) { fLast = nowMs; }
    double ElapsedSeconds() const { return fElapsed; }

    // Milliseconds since the system started, wrapped to 32 bits.
    static std::uint32_t TickCount();

private:
    std::uint32_t fLast = 0;
    double fElapsed = 0.0;
};
