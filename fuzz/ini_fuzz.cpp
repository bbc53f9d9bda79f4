#include "platform/store/ini_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Whatever a settings file holds, what the program writes back reads the same again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TIniFile first = TIniFile::FromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const TIniFile second = TIniFile::FromBytes(first.ToBytes());
    if (second.Sections().size() != first.Sections().size()) std::abort();
    for (const QString& section : first.Sections())
        for (const QString& key : first.Keys(section))
            if (second.ReadString(section, key) != first.ReadString(section, key)) std::abort();
    return 0;
}
