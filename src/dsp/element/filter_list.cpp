/*
 * Keeps the ordered chain of filter items behind one mutex, so edits, processing and queries never
 * overlap. The last format passed to Init is stored and applied to every item, including items
 * added later. Lookups by index return null, ftNone or an error name when the index is out of
 * range.
 */
#include "dsp/element/filter_list.h"

#include <algorithm>

int TQxFilterList::Count() const
{
    std::lock_guard lock(fLock);
    return int(fItems.size());
}

TQxFilterItem* TQxFilterList::Items(int index) const
{
    std::lock_guard lock(fLock);
    return Valid(index) ? fItems[index].get() : nullptr;
}

// The caller must hold fLock; the new item always goes at the end.
TQxFilterItem* TQxFilterList::AddLocked(TQxFilterType type)
{
    auto& item = fItems.emplace_back(std::make_unique<TQxFilterItem>(this));
    item->SetFilterType(type);
    // A component joining a running stream starts from the stream's format with empty memory.
    if (fInitialized) {
        item->Init(fStream);
        item->Flush();
    }
    return item.get();
}

TQxFilterItem* TQxFilterList::Add(TQxFilterType type)
{
    std::lock_guard lock(fLock);
    return AddLocked(type);
}

TQxFilterItem* TQxFilterList::Insert(int index, TQxFilterType type)
{
    std::lock_guard lock(fLock);
    TQxFilterItem* item = AddLocked(type);
    // Appends, then rotates the new last item to `to`. Example: with [A,B,C], inserting D at 1
    // appends to [A,B,C,D], clamps to = 1 and rotates to [A,D,B,C]. A negative index goes to the
    // front, and one past the end stays last.
    const int to = std::clamp(index, 0, int(fItems.size()) - 1);
    std::rotate(fItems.begin() + to, fItems.end() - 1, fItems.end());
    return item;
}

bool TQxFilterList::Delete(int index)
{
    std::lock_guard lock(fLock);
    if (!Valid(index)) return false;
    fItems.erase(fItems.begin() + index);
    return true;
}

bool TQxFilterList::Move(int fromIndex, int toIndex)
{
    std::lock_guard lock(fLock);
    // toIndex counts positions after the removal, and both indexes must lie inside the list.
    // Example: [A,B,C] moved from 0 to 2 becomes [B,C,A].
    if (!Valid(fromIndex) || !Valid(toIndex)) return false;
    auto item = std::move(fItems[fromIndex]);
    fItems.erase(fItems.begin() + fromIndex);
    fItems.insert(fItems.begin() + toIndex, std::move(item));
    return true;
}

void TQxFilterList::Clear()
{
    std::lock_guard lock(fLock);
    fItems.clear();
}

// Marks the list initialised, so items added afterwards get the same format and a flush.
void TQxFilterList::Init(const TDSStream& stream)
{
    std::lock_guard lock(fLock);
    fStream = stream;
    fInitialized = true;
    for (auto& item : fItems) {
        item->Init(fStream);
        item->Flush();
    }
}

std::int32_t TQxFilterList::Process(void* buffer, std::int32_t size)
{
    std::lock_guard lock(fLock);
    // Each item's returned size becomes the next item's input size.
    for (auto& item : fItems) size = item->Process(buffer, size, fStream);
    return size;
}

void TQxFilterList::Flush()
{
    std::lock_guard lock(fLock);
    for (auto& item : fItems) item->Flush();
}

std::string TQxFilterList::GetName(int index) const
{
    std::lock_guard lock(fLock);
    // An out-of-range index still gives a name that includes it, such as "Error (5)".
    return Valid(index) ? fItems[index]->Name() : "Error (" + std::to_string(index) + ")";
}

TQxFilterType TQxFilterList::GetFilterType(int index) const
{
    std::lock_guard lock(fLock);
    return Valid(index) ? fItems[index]->FilterType() : TQxFilterType::ftNone;
}

std::shared_ptr<void> TQxFilterList::GetDSPInterface(int index) const
{
    std::lock_guard lock(fLock);
    return Valid(index) ? fItems[index]->Interface() : nullptr;
}

void TQxFilterList::ResetShownWindows()
{
    std::lock_guard lock(fLock);
    for (auto& item : fItems) item->SetWindowShown(false);
}
