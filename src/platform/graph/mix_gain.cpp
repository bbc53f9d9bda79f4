/*
 * Measures how much a GstAudioConverter's mixing matrix lowers the level. It builds a float
 * converter from the input's rate, channel count and positions to a mono or stereo layout. It then
 * converts an identity block of frames and returns one over the largest absolute output. Any
 * failure along the way returns 1.0.
 */
#include "platform/graph/mix_gain.h"

#include <algorithm>
#include <cmath>
#include <vector>

double UnnormalisedMixGain(const GstAudioInfo& input, int outputChannels)
{
    const int inputChannels = GST_AUDIO_INFO_CHANNELS(&input);
    // Only mono and stereo targets are measured. Zero input channels or any other target keeps a
    // gain of 1.
    if (inputChannels < 1 || outputChannels < 1 || outputChannels > 2) return 1.0;
    static constexpr GstAudioChannelPosition kMono[] = {GST_AUDIO_CHANNEL_POSITION_MONO};
    static constexpr GstAudioChannelPosition kStereo[] = {GST_AUDIO_CHANNEL_POSITION_FRONT_LEFT, GST_AUDIO_CHANNEL_POSITION_FRONT_RIGHT};
    // The same conversion as the converter's, in floating point: its matrix is read back by
    // converting one frame per input channel with only that channel at full scale.
    GstAudioInfo in;
    GstAudioInfo out;
    gst_audio_info_set_format(&in, GST_AUDIO_FORMAT_F32, GST_AUDIO_INFO_RATE(&input), inputChannels,
                              GST_AUDIO_INFO_IS_UNPOSITIONED(&input) ? nullptr : input.position);
    gst_audio_info_set_format(&out, GST_AUDIO_FORMAT_F32, GST_AUDIO_INFO_RATE(&input), outputChannels, outputChannels == 1 ? kMono : kStereo);
    GstAudioConverter* converter = gst_audio_converter_new(GST_AUDIO_CONVERTER_FLAG_NONE, &in, &out, nullptr);
    if (!converter) return 1.0;
    // Frame c of this square block has channel c at 1.0 and every other channel at 0, so output
    // frame c is column c of the matrix.
    std::vector<float> samples(size_t(inputChannels) * inputChannels, 0.0f);
    for (int c = 0; c < inputChannels; ++c) samples[size_t(c) * inputChannels + c] = 1.0f;
    std::vector<float> mixed(size_t(inputChannels) * outputChannels, 0.0f);
    gpointer inPlanes[] = {samples.data()};
    gpointer outPlanes[] = {mixed.data()};
    double gain = 1.0;
    if (gst_audio_converter_samples(converter, GST_AUDIO_CONVERTER_FLAG_NONE, inPlanes, inputChannels, outPlanes, inputChannels)) {
        float largest = 0.0f;
        for (const float v : mixed) largest = std::max(largest, std::fabs(v));
        // For example, a largest coefficient of 0.5 gives a gain of 2.0. An all-zero output keeps
        // 1.0.
        if (largest > 0.0f) gain = 1.0 / largest;
    }
    gst_audio_converter_free(converter);
    return gain;
}
