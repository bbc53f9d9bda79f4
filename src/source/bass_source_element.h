#pragma once

#include <gst/gst.h>

class TBassSourceStream;

// The element factory name of the BASS source, registered in this process on first use.
inline constexpr const char* kBassSourceFactory = "qxbasssource";

// A new source element (floating) without a pin: it has nothing to give until one is set.
GstElement* MakeBassSourceElement();
// Gives the element its pin (null takes it away); the pin must outlive its use by the element.
void SetBassSourcePin(GstElement* element, TBassSourceStream* pin);
