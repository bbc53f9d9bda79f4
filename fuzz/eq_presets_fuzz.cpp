#include "windows/eq_presets_file.h"

#include <cstddef>
#include <cstdint>

// Any bytes: no crash; whatever reads as a sound file writes back to the same presets.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TEqPresetsDecoded decoded = DecodeEqPresets(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (decoded.fault.isEmpty() && DecodeEqPresets(EncodeEqPresets(decoded.presets)).presets != decoded.presets) __builtin_trap();
    return 0;
}
