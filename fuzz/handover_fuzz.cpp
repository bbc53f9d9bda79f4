#include "platform/instance/handover_protocol.h"

#include <cstddef>
#include <cstdint>

// Bytes another process sends to the running instance, arriving in pieces of any size.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const size_t piece = data[0] % 16 + 1;
    QByteArray buffer;
    for (size_t at = 1; at < size; at += piece) {
        buffer.append(reinterpret_cast<const char*>(data) + at, qsizetype(std::min(piece, size - at)));
        bool broken = false;
        while (handover::TakeFrame(buffer, broken)) {
        }
        if (broken) return 0;
    }
    return 0;
}
