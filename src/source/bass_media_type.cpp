/*
 * Builds the pin's wave format block from the decoder's channel count, sample width, rate and
 * float flag, and turns it into the raw audio caps the element offers.
 */
#include "source/bass_media_type.h"

#include <gst/audio/audio.h>

TBassMediaType TBassMediaType::From(int channels, int bytesPerSample, int rate, bool isFloat)
{
    TBassMediaType t;
    // Example: stereo 16-bit at 44100 Hz stays plain (18 bytes, tag 1, block 4, 176400 bytes/s),
    // while float or more than two channels take the extensible form.
    const bool extensible = channels > 2 || isFloat;
    t.formatSize = extensible ? 40 : 18;
    t.formatTag = 1;
    t.channels = channels;
    t.samplesPerSec = rate;
    t.bitsPerSample = 8 * bytesPerSample;
    t.blockAlign = channels * bytesPerSample;
    t.avgBytesPerSec = rate * channels * bytesPerSample;
    t.sampleSize = channels * bytesPerSample;
    if (extensible) {
        t.formatTag = 0xFFFE;
        t.extraSize = 22;
        t.validBits = 8 * bytesPerSample;
        t.subFormat = isFloat ? kSubtypeIeeeFloat : kSubtypePcm;
    }
    return t;
}

GstCaps* TBassMediaType::ToCaps() const
{
    const GstAudioFormat format = IsFloat() ? GST_AUDIO_FORMAT_F32LE
                                  : bitsPerSample == 8 ? GST_AUDIO_FORMAT_U8
                                                       : GST_AUDIO_FORMAT_S16LE;
    GstAudioInfo info;
    gst_audio_info_init(&info);
    gst_audio_info_set_format(&info, format, samplesPerSec, channels, nullptr);
    return gst_audio_info_to_caps(&info);
}
