#pragma once

#include <cstdint>

// The colour control's sliders against the renderer's 16.16 fixed-point values: a property's
// value times its scale (1 for brightness and hue, 100 for contrast and saturation) is the
// slider position.

// The slider position nearest to `value` x `scale`, halves to the even position.
int SliderFromFixed(std::int32_t value, int scale);

// The value of slider position `position`: integer part position / scale, fraction
// ((position mod scale) x 65536 + scale / 2) / scale, both truncated towards zero.
std::int32_t FixedFromSlider(int position, int scale);
