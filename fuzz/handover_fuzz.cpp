#include "platform/instance/handover_protocol.h"

#include <cstddef>
#include <cstdint>

// Bytes another process sends to the running instance, arriving in pieces of any size, taken
// off as the server does: every complete frame at once, a broken one ends the connection.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const size_t piece = data[0] % 16 + 1;
    QByteArray buffer;
    for (size_t at = 1; at < size; at += piece) {
        buffer.append(reinterpret_cast<const char*>(data) + at, qsizetype(std::min(piece, size - at)));
        bool broken = false;
        for (;;) {
            const qsizetype before = buffer.size();
            const auto frame = handover::TakeFrame(buffer, broken);
            if (!frame) {
                // Nothing taken: the bytes wait whole, and never more than one largest frame.
                if (buffer.size() != before) __builtin_trap();
                break;
            }
            if (frame->kind != handover::kActivate && frame->kind != handover::kName) __builtin_trap();
            if (before - buffer.size() < 5 || before - buffer.size() > 5 + qsizetype(handover::kMaxPayload)) __builtin_trap();
        }
        if (broken) return 0;
        if (buffer.size() > 5 + qsizetype(handover::kMaxPayload)) __builtin_trap();
    }
    return 0;
}
