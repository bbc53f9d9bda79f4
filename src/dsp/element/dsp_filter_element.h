#pragma once

#include "dsp/element/iqx_dsp_filter_interface.h"
#include "dsp/element/iqx_dsp_filter_visual_interface.h"

#include <gst/gst.h>

// The element factory name of the "DSP Filter", registered in this process on first use.
inline constexpr const char* kDSPFilterFactory = "qxdspfilter";

// Registers the element factory in this process (no plugin file); false without GStreamer.
bool RegisterDSPFilter();

// A new DSP filter element (a floating reference) with its two control interfaces, which live as
// long as the element. Null parts when GStreamer is not initialised.
struct TQxDSPFilterParts {
    GstElement* element = nullptr;
    IQxDSPFilterInterface* control = nullptr;
    IQxDSPFilterVisualInterface* visual = nullptr;
};
TQxDSPFilterParts MakeDSPFilter();

// The control interfaces of an element, or null when it is not a DSP filter.
IQxDSPFilterInterface* DSPFilterInterfaceOf(GstElement* element);
IQxDSPFilterVisualInterface* DSPFilterVisualInterfaceOf(GstElement* element);
