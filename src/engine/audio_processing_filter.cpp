/*
 * Drives the DSP filter of a media graph through its control interface. The filter's chain holds
 * the amplifier at slot 0 and the equalizer at slot 1. ConfigureAudioChain rebuilds the chain in
 * that order, and the other functions fetch items by those indexes to change one of them. Each
 * call looks the filter up again among the graph's current filters and returns false, null or
 * empty when there is none. MakeDSPFilterFilter wraps a new element as a graph filter that answers
 * the control and visual ids.
 */
#include "engine/audio_processing_filter.h"

#include "dsp/element/dsp_filter_element.h"
#include "dsp/element/filter_item.h"
#include "dsp/iqx_amplify.h"
#include "dsp/iqx_equalizer.h"
#include "platform/graph/element_filter.h"
#include "platform/graph/media_graph.h"

#include <cmath>

namespace {

// Amplifier volume in which 10000 leaves the level unchanged and 20000 doubles it.
constexpr std::int32_t kUnityGain = 10000;

IQxDSPFilterInterface* FindControl(TMediaGraph& graph)
{
    // The first filter in the graph's order that answers the control id is used.
    for (const auto& entry : graph.Filters())
        if (void* control = entry.filter->QueryInterface(dsp_filter_ids::kControl)) return static_cast<IQxDSPFilterInterface*>(control);
    return nullptr;
}

template <class TInterface>
std::shared_ptr<TInterface> ChainItem(IQxDSPFilterInterface& control, std::int32_t index)
{
    std::shared_ptr<void> item;
    // Any result other than S_OK gives null; the cast does no type check and depends on the slot
    // order that ConfigureAudioChain sets.
    if (control.get_FilterInterface(index, &item) != S_OK) return nullptr;
    return std::static_pointer_cast<TInterface>(item);
}

void SetAmplifier(IQxDSPFilterInterface& control, bool boost, double replayGain)
{
    const auto amplifier = ChainItem<IQxAmplify>(control, 0);
    if (!amplifier) return;
    // With Boost on and a replay gain of 0.8, the volume is 2 * 0.8 * 10000 = 16000; with Boost
    // off and gain 1 it is 10000, which switches the amplifier off and leaves its stored volume as
    // it was.
    const auto volume = std::int32_t(std::lround((boost ? 2.0 : 1.0) * replayGain * kUnityGain));
    amplifier->set_Enabled(QxBool(volume != kUnityGain));
    if (volume != kUnityGain) amplifier->set_Volume(0, volume);
}

std::shared_ptr<IQxEqualizer> Equalizer(TMediaGraph& graph)
{
    IQxDSPFilterInterface* control = FindControl(graph);
    return control ? ChainItem<IQxEqualizer>(*control, 1) : nullptr;
}

} // namespace

void SetEqualizerBands(IQxEqualizer& equalizer, const TEqualizerAmps& amps)
{
    // Each band covers the bins first..last inclusive, and all of them receive that band's
    // amplitude.
    for (int band = 0; band < kEqualizerBandCount; ++band)
        for (int bin = kEqualizerBandBins[band].first; bin <= kEqualizerBandBins[band].last; ++bin) equalizer.set_Band(0, bin, amps[band]);
}

std::unique_ptr<TElementFilter> MakeDSPFilterFilter()
{
    const TQxDSPFilterParts parts = MakeDSPFilter();
    if (!parts.element) return nullptr;
    // The interfaces live as long as the element, which the filter holds.
    auto resolver = [control = parts.control, visual = parts.visual](const QUuid& iid) -> void* {
        if (iid == dsp_filter_ids::kControl) return control;
        if (iid == dsp_filter_ids::kVisual) return visual;
        return nullptr;
    };
    return std::make_unique<TElementFilter>(dsp_filter_ids::kClass, TFilterRole::AudioProcessor, parts.element, resolver);
}

IQxDSPFilterVisualInterface* ConfigureAudioChain(TMediaGraph& graph, bool boost, const TEqualizerState& equalizer, double replayGain)
{
    IQxDSPFilterInterface* control = FindControl(graph);
    if (!control) return nullptr;
    // Clearing first leaves exactly these two items in this order, whatever the chain held, so
    // slots 0 and 1 are the amplifier and the equalizer.
    control->set_RemoveAllFilters();
    control->set_AddFilter(-1, std::uint8_t(TQxFilterType::ftAmplify));
    control->set_AddFilter(-1, std::uint8_t(TQxFilterType::ftEqualizer));
    // This comes after both items are added because SetAmplifier fetches slot 0.
    SetAmplifier(*control, boost, replayGain);
    if (const auto eq = ChainItem<IQxEqualizer>(*control, 1)) {
        SetEqualizerBands(*eq, equalizer.amps);
        eq->set_Enabled(QxBool(equalizer.enabled));
    }
    // The visual interface is looked for separately among all filters, and the first filter that
    // answers it is returned, whether or not the equalizer was found.
    for (const auto& entry : graph.Filters())
        if (void* visual = entry.filter->QueryInterface(dsp_filter_ids::kVisual)) return static_cast<IQxDSPFilterVisualInterface*>(visual);
    return nullptr;
}

bool ApplyBoost(TMediaGraph& graph, bool boost, double replayGain)
{
    IQxDSPFilterInterface* control = FindControl(graph);
    if (!control) return false;
    SetAmplifier(*control, boost, replayGain);
    return true;
}

std::function<void()> AmplifierChange(TMediaGraph& graph, bool boost, double replayGain)
{
    IQxDSPFilterInterface* control = FindControl(graph);
    if (!control) return {};
    // The lambda keeps the raw control pointer and copies of the two settings, not the graph.
    return [control, boost, replayGain] { SetAmplifier(*control, boost, replayGain); };
}

bool ApplyEqualizerBands(TMediaGraph& graph, const TEqualizerAmps& amps)
{
    const auto equalizer = Equalizer(graph);
    if (!equalizer) return false;
    SetEqualizerBands(*equalizer, amps);
    return true;
}

bool EnableEqualizer(TMediaGraph& graph, bool enabled)
{
    const auto equalizer = Equalizer(graph);
    if (!equalizer) return false;
    equalizer->set_Enabled(QxBool(enabled));
    return true;
}
