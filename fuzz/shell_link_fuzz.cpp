/*
 * Hands arbitrary bytes, as a view without a copy, to the shell link path reader; only crashes
 * count.
 */
#include "platform/desktop/shell_link.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ShellLinkLocalPath(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
