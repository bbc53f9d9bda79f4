#pragma once

#include "dsp/element/ds_stream.h"
#include "dsp/element/filter_item.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The processing chain: components run in list order over every PCM buffer.
//
// Threads: Process runs on the streaming thread, everything else on the UI thread (or the thread
// that starts a flush). fLock makes changes to the list and processing mutually exclusive; a
// component's own parameters are set through its interface without this lock.
class TQxFilterList {
public:
    int Count() const;
    // The item at index, or null outside the list. Valid while the item stays in the list.
    TQxFilterItem* Items(int index) const;
    // Runs f(item) under the list's lock, so it never overlaps processing; false for a bad index.
    template <class F>
    bool WithItem(int index, F&& f)
    {
        std::lock_guard lock(fLock);
        if (!Valid(index)) return false;
        f(*fItems[index]);
        return true;
    }

    TQxFilterItem* Add(TQxFilterType type);
    TQxFilterItem* Insert(int index, TQxFilterType type);
    bool Delete(int index);
    bool Move(int fromIndex, int toIndex);
    void Clear();

    void Init(const TDSStream& stream);
    std::int32_t Process(void* buffer, std::int32_t size);
    void Flush();

    std::string GetName(int index) const;
    TQxFilterType GetFilterType(int index) const;
    std::shared_ptr<void> GetDSPInterface(int index) const;
    void ResetShownWindows();

private:
    bool Valid(int index) const { return index >= 0 && index < int(fItems.size()); }
    TQxFilterItem* AddLocked(TQxFilterType type);

    mutable std::mutex fLock;
    bool fInitialized = false;
    TDSStream fStream;
    std::vector<std::unique_ptr<TQxFilterItem>> fItems;
};
