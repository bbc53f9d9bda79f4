#include "windows/proc_amp_scale.h"

#include <cmath>

int SliderFromFixed(std::int32_t value, int scale)
{
    // Integer part (upper half, signed) and fraction (lower half, unsigned). The fraction is
    // scaled and added as it is: adding a further half before rounding, as an integer rounding
    // of the fraction would, moved every odd whole value of a scale-1 property up by one.
    const double integer = double(value >> 16);
    const double fraction = double(std::uint32_t(value) & 0xFFFFu);
    const double exact = integer * scale + fraction * scale / 65536.0;
    // nearbyint rounds halves to even in the default rounding mode.
    return int(std::nearbyint(exact));
}

std::int32_t FixedFromSlider(int position, int scale)
{
    const std::int32_t integer = position / scale;
    const std::int32_t fraction = std::int32_t((double(position % scale) * 65536.0 + scale / 2.0) / scale);
    return integer * 65536 + fraction;
}
