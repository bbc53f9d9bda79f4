#pragma once

#include "dsp/element/ds_stream.h"

#include <gst/gst.h>

// Reads the stream description from fixed caps. Failures: VFW_E_INVALIDMEDIATYPE for what is not
// audio, VFW_E_INVALIDSUBTYPE for an audio kind the filter does not carry, VFW_E_TYPE_NOT_ACCEPTED
// for raw audio of another sample format or layout. Size is left 0.
TQxResult DSStreamFromCaps(const GstCaps* caps, TDSStream* stream);

// What the filter's pads accept: raw interleaved U8, S16LE, S24LE, S32LE and F32LE at any rate and
// channel count, and the compressed pass-through kinds.
GstCaps* DSFilterTemplateCaps();
