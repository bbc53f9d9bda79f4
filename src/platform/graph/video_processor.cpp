/*
 * Maps four colour controls onto a videobalance element and keeps its input to formats it can
 * process. Values are stored in the control's own units and pushed to the balance only while its
 * input format is supported. When a formats element is present, non-default values restrict that
 * element's caps to the balance formats. Pushing is otherwise deferred to a downstream event
 * probe, which applies pending values when a supported caps event reaches the balance's sink pad.
 * fApplied marks whether the balance already holds the stored values.
 */
#include "platform/graph/video_processor.h"

#include <algorithm>
#include <gst/gst.h>
#include <gst/video/video.h>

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

// The formats videobalance processes.
constexpr const char* kBalanceFormats =
    "video/x-raw, format=(string){ AYUV, ARGB, BGRA, ABGR, RGBA, Y444, xRGB, RGBx, xBGR, BGRx, RGB, BGR, Y42B, YUY2, UYVY, "
    "YVYU, I420, YV12, IYUV, Y41B, NV12, NV21 }";

// Returns the row in kMappings for a property, or -1 when the property is not one of the four
// controls.
int IndexOf(std::uint32_t property)
{
    for (int i = 0; i < 4; ++i)
        if (kMappings[i].property == property) return i;
    return -1;
}

GstPadProbeReturn CapsArrived(GstPad*, GstPadProbeInfo* info, gpointer processor)
{
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    if (event && GST_EVENT_TYPE(event) == GST_EVENT_CAPS) {
        GstCaps* caps = nullptr;
        gst_event_parse_caps(event, &caps);
        // Returning GST_PAD_PROBE_OK lets the caps event continue to the balance after the pending
        // values are set.
        static_cast<TVideoProcessor*>(processor)->FormatArrived(caps);
    }
    return GST_PAD_PROBE_OK;
}

bool FormatSupported(GstCaps* caps)
{
    // A null caps counts as supported, and a caps of any other format is tested by intersection
    // with the balance formats.
    if (!caps) return true; // nothing negotiated yet: the next medium negotiates with the balance as it is
    GstCaps* supported = gst_caps_from_string(kBalanceFormats);
    const bool result = gst_caps_can_intersect(caps, supported);
    gst_caps_unref(supported);
    return result;
}

} // namespace

TVideoProcessor::TVideoProcessor(GstElement* balance, GstElement* formats) : fBalance(balance), fFormats(formats)
{
    for (int i = 0; i < 4; ++i) fValues[std::size_t(i)] = kMappings[i].range.defaultValue;
    // Without a formats element, no probe is installed, and values always go straight to the
    // balance.
    if (!fFormats) return;
    fBalanceInput = gst_element_get_static_pad(fBalance, "sink");
    fProbe = gst_pad_add_probe(fBalanceInput, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, &CapsArrived, this, nullptr);
}

TVideoProcessor::~TVideoProcessor()
{
    if (!fBalanceInput) return;
    gst_pad_remove_probe(fBalanceInput, fProbe);
    gst_object_unref(fBalanceInput);
}

HResult TVideoProcessor::GetRange(std::uint32_t property, TValueRange* range) const
{
    // A null output pointer gives E_POINTER, and an unknown property gives E_INVALIDARG.
    if (!range) return hr::E_POINTER;
    const int i = IndexOf(property);
    if (i < 0) return hr::E_INVALIDARG;
    *range = kMappings[i].range;
    return hr::S_OK;
}

HResult TVideoProcessor::GetValue(std::uint32_t property, std::int32_t* value) const
{
    if (!value) return hr::E_POINTER;
    const int i = IndexOf(property);
    if (i < 0) return hr::E_INVALIDARG;
    std::lock_guard lock(fMutex);
    *value = fValues[std::size_t(i)];
    return hr::S_OK;
}

HResult TVideoProcessor::SetValue(std::uint32_t property, std::int32_t value)
{
    const int i = IndexOf(property);
    if (i < 0) return hr::E_INVALIDARG;
    const TMapping& m = kMappings[i];
    // Out-of-range values are clamped, not rejected. For example, a brightness asked at Fixed(150)
    // is stored as Fixed(100), and the call returns S_FALSE.
    const std::int32_t clamped = std::clamp(value, m.range.minValue, m.range.maxValue);
    {
        std::lock_guard lock(fMutex);
        fValues[std::size_t(i)] = clamped;
        // Clearing fApplied makes the next ApplyLocked push all four values, not only the one that
        // changed.
        fApplied = false;
    }
    Apply();
    return clamped == value ? hr::S_OK : hr::S_FALSE;
}

void TVideoProcessor::Reset()
{
    {
        std::lock_guard lock(fMutex);
        for (int i = 0; i < 4; ++i) fValues[std::size_t(i)] = kMappings[i].range.defaultValue;
        fApplied = false;
    }
    Apply();
}

void TVideoProcessor::Apply()
{
    bool atDefaults = true;
    {
        std::lock_guard lock(fMutex);
        for (int i = 0; i < 4; ++i) atDefaults = atDefaults && fValues[std::size_t(i)] == kMappings[i].range.defaultValue;
    }
    if (!fFormats) {
        std::lock_guard lock(fMutex);
        ApplyLocked(true);
        return;
    }
    if (atDefaults) {
        // The balance passes everything through first; then the converter may too.
        {
            std::lock_guard lock(fMutex);
            ApplyLocked(true);
        }
        // The caps on the formats element are reset to ANY only when they were restricted, so each
        // change is made once.
        if (fRestricted) {
            GstCaps* any = gst_caps_new_any();
            g_object_set(fFormats, "caps", any, nullptr);
            gst_caps_unref(any);
            fRestricted = false;
        }
        return;
    }
    // The converter is restricted before the values are applied, so the formats it negotiates are
    // ones the balance processes.
    if (!fRestricted) {
        GstCaps* caps = gst_caps_from_string(kBalanceFormats);
        g_object_set(fFormats, "caps", caps, nullptr);
        gst_caps_unref(caps);
        fRestricted = true;
    }
    std::lock_guard lock(fMutex);
    GstCaps* current = gst_pad_get_current_caps(fBalanceInput);
    // When the format already flowing is unsupported, the values stay pending until FormatArrived
    // sees a supported caps event.
    ApplyLocked(FormatSupported(current));
    if (current) gst_caps_unref(current);
}

void TVideoProcessor::ApplyLocked(bool inputSupported)
{
    if (fApplied || !inputSupported) return;
    for (int i = 0; i < 4; ++i)
        g_object_set(fBalance, kMappings[i].name, gdouble(fValues[std::size_t(i)]) / 65536.0 * kMappings[i].scale, nullptr);
    fApplied = true;
}

// A deferred change goes to the balance just before the format it can work on.
void TVideoProcessor::FormatArrived(GstCaps* caps)
{
    std::lock_guard lock(fMutex);
    // A caps event without caps leaves the values pending, unlike a call to FormatSupported with
    // null.
    ApplyLocked(caps && FormatSupported(caps));
}
