#pragma once

#include "engine/equalizer_bands.h"

#include <QUuid>
#include <functional>
#include <memory>

class IQxDSPFilterVisualInterface;
class IQxEqualizer;
class TElementFilter;
class TMediaGraph;

// The "DSP Filter" as a filter of the media graph: it sits before the audio renderer and
// answers its two control interfaces.
namespace dsp_filter_ids {
inline const QUuid kClass{QStringLiteral("{B38C58A0-1809-11D6-A458-EDAE78F1DF12}")};
inline const QUuid kControl{QStringLiteral("{BD78EF46-1809-11D6-A458-EDAE78F1DF12}")};
inline const QUuid kVisual{QStringLiteral("{3AA3B85E-FBD5-4D30-8D3C-B78AFC24CE57}")};
} // namespace dsp_filter_ids

inline const QString kDSPFilterName = QStringLiteral("DSP Filter");

// A new filter, or null when the element cannot be made.
std::unique_ptr<TElementFilter> MakeDSPFilterFilter();

// Rebuilds the chain of the graph's first DSP filter as amplifier then equalizer: the amplifier
// applies the medium's loudness levelling (`replayGain`, linear) and doubles the level when Boost
// is on; the equalizer takes the window's bands and is on as its window says. Returns the filter's
// visual interface, or null when the graph has no DSP filter.
IQxDSPFilterVisualInterface* ConfigureAudioChain(TMediaGraph& graph, bool boost, const TEqualizerState& equalizer,
                                                 double replayGain = 1.0);

// Sets the amplifier of the graph's DSP filter for Boost (gain doubled) and the medium's
// levelling; it is off when both leave the level as it is. False without one.
bool ApplyBoost(TMediaGraph& graph, bool boost, double replayGain = 1.0);

// The same amplifier setting as a call for another thread to make later (the streaming thread at a
// gapless joint); it holds the DSP filter's interface, so it must not outlive the graph's medium.
// Empty without a DSP filter.
std::function<void()> AmplifierChange(TMediaGraph& graph, bool boost, double replayGain);

// Sets the bins of every band on channel 0 of `equalizer`.
void SetEqualizerBands(IQxEqualizer& equalizer, const TEqualizerAmps& amps);

// Sets the bins of every band on channel 0 of the equalizer of the graph's DSP filter; the
// streaming thread designs the new kernel before its next buffer. False without one.
bool ApplyEqualizerBands(TMediaGraph& graph, const TEqualizerAmps& amps);

// Switches that equalizer on (with fresh overlap tails) or off; the bands stay. False without one.
bool EnableEqualizer(TMediaGraph& graph, bool enabled);
