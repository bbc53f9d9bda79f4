#pragma once

#include "engine/equalizer_bands.h"
#include "windows/eq_preset.h"

#include <QString>
#include <cstdint>

// A slider position (-100 top ... 100 bottom) as the equalizer's band value: (-position x 12)
// div 20, toward zero, 0.2 dB per unit, so -100 is +12 dB and 100 is -12 dB.
std::int8_t EqSliderAmp(int position);
TEqualizerAmps EqSliderAmps(const TEqPositions& positions);

// The hint while a slider is dragged: -position / 8.33 with one decimal and "dB", a "+" before
// values above 0 ("+6.0dB", "0.0dB", "-3.0dB").
QString EqSliderHint(int position);
