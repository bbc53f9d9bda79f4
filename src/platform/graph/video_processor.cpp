#include "platform/graph/video_processor.h"

#include <algorithm>
#include <gst/gst.h>

namespace {

struct TMapping {
    std::uint32_t property;
    const char* name;                 // videobalance property
    TVideoProcessor::TValueRange range; // what the colour control shows
    double scale; // shown value * scale = videobalance value
};

// Brightness and hue as -100..100 and -180..180 around 0; contrast and saturation as factors 0..2 around 1.
constexpr TMapping kMappings[] = {
    {TVideoProcessor::Brightness, "brightness", {TVideoProcessor::Fixed(-100), TVideoProcessor::Fixed(100), 0, TVideoProcessor::Fixed(1)}, 0.01},
    {TVideoProcessor::Contrast, "contrast", {0, TVideoProcessor::Fixed(2), TVideoProcessor::Fixed(1), TVideoProcessor::Fixed(0.01)}, 1.0},
    {TVideoProcessor::Hue, "hue", {TVideoProcessor::Fixed(-180), TVideoProcessor::Fixed(180), 0, TVideoProcessor::Fixed(1)}, 1.0 / 180.0},
    {TVideoProcessor::Saturation, "saturation", {0, TVideoProcessor::Fixed(2), TVideoProcessor::Fixed(1), TVideoProcessor::Fixed(0.01)}, 1.0},
};

const TMapping* Find(std::uint32_t property)
{
    for (const TMapping& m : kMappings)
        if (m.property == property) return &m;
    return nullptr;
}

} // namespace

HResult TVideoProcessor::GetRange(std::uint32_t property, TValueRange* range) const
{
    if (!range) return hr::E_POINTER;
    const TMapping* m = Find(property);
    if (!m) return hr::E_INVALIDARG;
    *range = m->range;
    return hr::S_OK;
}

HResult TVideoProcessor::GetValue(std::uint32_t property, std::int32_t* value) const
{
    if (!value) return hr::E_POINTER;
    const TMapping* m = Find(property);
    if (!m) return hr::E_INVALIDARG;
    gdouble current = 0;
    g_object_get(fBalance, m->name, &current, nullptr);
    *value = Fixed(current / m->scale);
    return hr::S_OK;
}

HResult TVideoProcessor::SetValue(std::uint32_t property, std::int32_t value)
{
    const TMapping* m = Find(property);
    if (!m) return hr::E_INVALIDARG;
    const std::int32_t clamped = std::clamp(value, m->range.minValue, m->range.maxValue);
    g_object_set(fBalance, m->name, gdouble(clamped) / 65536.0 * m->scale, nullptr);
    return clamped == value ? hr::S_OK : hr::S_FALSE;
}

void TVideoProcessor::Reset()
{
    for (const TMapping& m : kMappings) SetValue(m.property, m.range.defaultValue);
}
