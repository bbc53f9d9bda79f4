#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

// Lets several captures start their sound at one moment: each arrives when its device and file
// are ready (or when it gave up) and waits for the others, at most `timeout`, so that one that
// hangs cannot hold the rest. The last to arrive runs every party's `start` itself, back to back:
// a party whose thread is slow to wake again on a busy machine would otherwise start late.
class TStartGate {
public:
    explicit TStartGate(int parties) : fWaiting(parties) {}

    // Returns true when every party arrived in time. `start` has run, by this thread or another,
    // when this returns.
    bool ArriveAndWait(std::chrono::milliseconds timeout, const std::function<void()>& start)
    {
        std::unique_lock lock(fMutex);
        fStarts.push_back(&start);
        if (--fWaiting <= 0) {
            for (const auto* waiting : fStarts) (*waiting)();
            fStarts.clear();
            fAllHere.notify_all();
            return true;
        }
        if (fAllHere.wait_for(lock, timeout, [this] { return fWaiting <= 0; })) return true;
        std::erase(fStarts, &start);
        lock.unlock();
        start();
        return false;
    }

private:
    std::mutex fMutex;
    std::condition_variable fAllHere;
    std::vector<const std::function<void()>*> fStarts;
    int fWaiting;
};
