#pragma once

#include <gst/audio/audio.h>

// The converter mixes a stream down (or up) to another channel count with a level-keeping matrix:
// scaled so that no output channel can exceed full scale, which makes a downmix quieter than its
// channels. This is the gain that takes that scaling back (the matrix's largest coefficient
// becomes 1, as it was before the scaling), for a stream of `input` mixed to `outputChannels`
// (1 mono, 2 stereo); 1 where nothing is mixed or nothing was scaled.
double UnnormalisedMixGain(const GstAudioInfo& input, int outputChannels);
