/*
 * Holds at most one amplify or equalizer component, chosen by SetFilterType, and routes enable,
 * process and flush calls to whichever one exists.
 */
#include "dsp/element/filter_item.h"

#include "dsp/amplify.h"
#include "dsp/equalizer.h"


// Everything is reset first, so an unknown type leaves ftNone, the name "Error", settings size 0
// and no component. The old component is freed only when no client still holds it.
void TQxFilterItem::SetFilterType(TQxFilterType type)
{
    fAmplify.reset();
    fEqualizer.reset();
    fSettingsSize = 0;
    fFilterType = TQxFilterType::ftNone;
    fName = "Error";
    if (type == TQxFilterType::ftAmplify) {
        fAmplify = std::make_shared<TQxAmplify>();
        fFilterType = type;
        fName = "Amplify";
        fSettingsSize = 50;
    } else if (type == TQxFilterType::ftEqualizer) {
        fEqualizer = std::make_shared<TQxEqualizer>();
        fEqualizer->SetFFTSize(TQxFFTSize::fts2048);
        fFilterType = type;
        fName = "Equalizer";
        fSettingsSize = 366;
    }
}

bool TQxFilterItem::Enabled() const
{
    if (fAmplify) return fAmplify->Enabled();
    if (fEqualizer) return fEqualizer->Enabled();
    return false;
}

void TQxFilterItem::SetEnabled(bool enabled)
{
    if (fAmplify) fAmplify->SetEnabled(enabled);
    if (fEqualizer) fEqualizer->SetEnabled(enabled);
}

std::shared_ptr<void> TQxFilterItem::Filter() const
{
    if (fAmplify) return fAmplify;
    if (fEqualizer) return fEqualizer;
    return nullptr;
}

std::shared_ptr<void> TQxFilterItem::Interface() const
{
    // Aliasing constructor: it shares ownership of the component but points at its interface
    // subobject, so callers must cast back to that interface type.
    if (fAmplify) return std::shared_ptr<void>(fAmplify, static_cast<IQxAmplify*>(fAmplify.get()));
    if (fEqualizer) return std::shared_ptr<void>(fEqualizer, static_cast<IQxEqualizer*>(fEqualizer.get()));
    return nullptr;
}

std::int32_t TQxFilterItem::Process(void* buffer, std::int32_t size, const TDSStream& stream)
{
    if (fAmplify) fAmplify->Process(buffer, size, stream.Float != 0, stream.Channels, stream.Bits);
    if (fEqualizer) fEqualizer->Process(buffer, size, stream.Float != 0, stream.Channels, stream.Bits);
    // The size comes back unchanged because the components work in place.
    return size;
}

// Only the equalizer has state to clear.
void TQxFilterItem::Flush()
{
    if (fEqualizer) fEqualizer->Flush();
}
