#include "platform/instance/batch_clock.h"

#include <chrono>

bool THandoverBatchClock::NameArrived(std::uint32_t nowMs)
{
    fElapsed = double(std::uint32_t(nowMs - fLast)) / 1000.0;
    fLast = nowMs;
    return fElapsed > kBatchWindowSeconds;
}

std::uint32_t THandoverBatchClock::TickCount()
{
    // steady_clock is the time since boot on Linux, like the tick count the batches were defined on.
    using namespace std::chrono;
    return std::uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
