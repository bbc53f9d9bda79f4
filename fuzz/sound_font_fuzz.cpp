#include "source/bass/sound_font_info.h"

#include <cstddef>
#include <cstdint>

// The head of a file chosen as a SoundFont, with a file size that may disagree with it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray head(reinterpret_cast<const char*>(data), qsizetype(size));
    ParseSoundFontInfo(head, head.size());
    ParseSoundFontInfo(head, head.size() / 2);
    return 0;
}
