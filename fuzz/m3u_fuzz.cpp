/*
 * Feeds arbitrary bytes to both M3U readers; results are discarded, so only crashes count.
 */
#include "lists/m3u_playlist.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    ReadM3uPaths(bytes);
    ReadM3uStations(bytes);
    return 0;
}
