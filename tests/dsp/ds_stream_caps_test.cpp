/*
 * Checks DSStreamFromCaps against GStreamer caps strings. Interleaved little-endian U8, S16, S24,
 * S32 and F32 raw audio, AC-3, E-AC-3 and DTS fill in the stream. Other sample formats, layouts
 * and byte orders, other audio subtypes and non-audio media each return their own error.
 */
#include "dsp/element/ds_stream_caps.h"

#include <gtest/gtest.h>

namespace {

TEST(DSStreamCaps, ReadsEachAcceptedKindAndRefusesTheRest)
{
    // GStreamer must be initialised before caps can be parsed.
    gst_init(nullptr, nullptr);
    struct Case {
        const char* caps;
        TQxResult result;
        TDSStream stream;   // Size, Frequency, Channels, Bits, Float, SPDIF, DTS
    };
    // A rate of 0 falls back to 44100, compressed streams report 16 bits, and -1 is a set flag:
    // Float for F32, SPDIF for AC-3 and E-AC-3, DTS for DTS.
    const Case cases[] = {
        {"audio/x-raw,format=U8,layout=interleaved,rate=22050,channels=1", S_OK, {0, 22050, 1, 8, 0, 0, 0}},
        {"audio/x-raw,format=S16LE,layout=interleaved,rate=48000,channels=2", S_OK, {0, 48000, 2, 16, 0, 0, 0}},
        {"audio/x-raw,format=S24LE,layout=interleaved,rate=96000,channels=6", S_OK, {0, 96000, 6, 24, 0, 0, 0}},
        {"audio/x-raw,format=S32LE,layout=interleaved,rate=44100,channels=2", S_OK, {0, 44100, 2, 32, 0, 0, 0}},
        {"audio/x-raw,format=F32LE,layout=interleaved,rate=44100,channels=12", S_OK, {0, 44100, 12, 32, -1, 0, 0}},
        {"audio/x-raw,format=S16LE,layout=interleaved,rate=0,channels=2", S_OK, {0, 44100, 2, 16, 0, 0, 0}},
        {"audio/x-ac3,rate=48000,channels=6", S_OK, {0, 48000, 6, 16, 0, -1, 0}},
        {"audio/x-eac3,rate=48000,channels=2", S_OK, {0, 48000, 2, 16, 0, -1, 0}},
        {"audio/x-dts,rate=48000,channels=6", S_OK, {0, 48000, 6, 16, 0, 0, -1}},
        {"audio/x-raw,format=S20LE,layout=interleaved,rate=44100,channels=2", VFW_E_TYPE_NOT_ACCEPTED, {}},
        {"audio/x-raw,format=S24_32LE,layout=interleaved,rate=44100,channels=2", VFW_E_TYPE_NOT_ACCEPTED, {}},
        {"audio/x-raw,format=S16BE,layout=interleaved,rate=44100,channels=2", VFW_E_TYPE_NOT_ACCEPTED, {}},
        {"audio/x-raw,format=F64LE,layout=interleaved,rate=44100,channels=2", VFW_E_TYPE_NOT_ACCEPTED, {}},
        {"audio/x-raw,format=S16LE,layout=non-interleaved,rate=44100,channels=2", VFW_E_TYPE_NOT_ACCEPTED, {}},
        {"audio/mpeg,mpegversion=1,layer=3", VFW_E_INVALIDSUBTYPE, {}},
        {"video/x-raw,format=I420", VFW_E_INVALIDMEDIATYPE, {}},
    };
    for (const Case& c : cases) {
        GstCaps* caps = gst_caps_from_string(c.caps);
        ASSERT_NE(caps, nullptr) << c.caps;
        TDSStream stream;
        // On success Size must come back 0, as the expected streams show; on failure it must keep
        // this marker.
        stream.Size = 77;   // untouched on failure
        EXPECT_EQ(DSStreamFromCaps(caps, &stream), c.result) << c.caps;
        if (c.result == S_OK) EXPECT_EQ(stream, c.stream) << c.caps;
        else EXPECT_EQ(stream.Size, 77) << c.caps;
        // Every parsed caps object is released in each case.
        gst_caps_unref(caps);
    }
}

}  // namespace
