/*
 * Feeds arbitrary bytes to both ASX readers; results are discarded, so only crashes count.
 */
#include "lists/asx_playlist.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    ReadAsxStations(bytes);
    ReadAsxPaths(bytes);
    return 0;
}
