#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// Lets several captures start their sound at one moment: each arrives when its device and file
// are ready (or when it gave up) and waits for the others, at most `timeout`, so that one that
// hangs cannot hold the rest.
class TStartGate {
public:
    explicit TStartGate(int parties) : fWaiting(parties) {}

    // Returns true when every party arrived in time.
    bool ArriveAndWait(std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(fMutex);
        if (--fWaiting <= 0) fAllHere.notify_all();
        return fAllHere.wait_for(lock, timeout, [this] { return fWaiting <= 0; });
    }

private:
    std::mutex fMutex;
    std::condition_variable fAllHere;
    int fWaiting;
};
