#pragma once

#include "dsp/element/ds_stream.h"

#include <cstdint>
#include <memory>
#include <string>

class TQxAmplify;
class TQxEqualizer;
class TQxFilterList;

enum class TQxFilterType : std::uint8_t { ftNone = 0, ftAmplify = 1, ftEqualizer = 2 };

// One component of the processing chain. The component is shared so that a client holding its
// interface keeps it alive after the chain drops the item. Used under the list's lock.
class TQxFilterItem {
public:
    explicit TQxFilterItem(TQxFilterList* owner) : fOwner(owner) {}

    TQxFilterType FilterType() const { return fFilterType; }
    // Drops the current component and makes a fresh one of the kind.
    void SetFilterType(TQxFilterType type);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    TQxFilterList* Owner() const { return fOwner; }
    const std::string& Name() const { return fName; }
    std::int32_t SettingsSize() const { return fSettingsSize; }
    // The component object (a TQxAmplify or TQxEqualizer by kind), or null.
    std::shared_ptr<void> Filter() const;
    // IQxAmplify or IQxEqualizer by kind, sharing the component's ownership; null without one.
    std::shared_ptr<void> Interface() const;
    bool WindowShown() const { return fWindowShown; }
    void SetWindowShown(bool shown) { fWindowShown = shown; }

    void Init(const TDSStream&) {}
    std::int32_t Process(void* buffer, std::int32_t size, const TDSStream& stream);
    void Flush();

private:
    TQxFilterType fFilterType = TQxFilterType::ftNone;
    std::shared_ptr<TQxAmplify> fAmplify;
    std::shared_ptr<TQxEqualizer> fEqualizer;
    std::string fName = "Error";
    bool fWindowShown = false;
    std::int32_t fSettingsSize = 0;
    TQxFilterList* fOwner;
};
