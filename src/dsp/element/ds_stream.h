#pragma once

#include "dsp/result_code.h"

#include <cstdint>

// The format of the audio passing the filter, as the chain, the analysers and the clients see it.
struct TDSStream {
    std::int32_t Size = 0;        // bytes of the buffer now being processed
    std::int32_t Frequency = 0;   // 44100 when the format says 0
    std::int32_t Channels = 0;
    std::int32_t Bits = 0;        // 8, 16, 24 or 32
    TQxBool Float = 0;
    TQxBool SPDIF = 0;            // compressed AC-3 / E-AC-3 / IEC 61937 pass-through
    TQxBool DTS = 0;              // compressed DTS pass-through

    bool operator==(const TDSStream&) const = default;
    bool Compressed() const { return SPDIF || DTS; }
    int FrameBytes() const { return Channels * (Bits / 8); }
};
using PDSStream = TDSStream*;
