/*
 * Feeds arbitrary bytes to the XSPF station reader; only crashes count.
 */
#include "lists/xspf_playlist.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadXspfStations(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
