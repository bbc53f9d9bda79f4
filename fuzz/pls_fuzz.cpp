#include "lists/pls_playlist.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::vector<TMediaEntry> media = ReadPlsMedia(bytes);
    ReadPlsStations(bytes);
    // Saving updates an existing file in place, so the input is also a file being saved over.
    WritePlsMedia(bytes, media);
    return 0;
}
