// CUE sheets arrive inside the tags of any audio file.
#include "lists/cue_sheet_parser.h"
#include "lists/cue_sheet_writer.h"
#include "lists/text_lines.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TCUEContent content;
    ParseCUESheet(DecodeTextLines(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))), content);
    TCUESaveMode everything;
    everything.CDTextFile = everything.REMLines = everything.Catalog = everything.ISRCs = true;
    everything.Flags = everything.PreGaps = everything.PostGaps = true;
    // What was read must write back without fault, whatever it holds.
    WriteCUESheet(content, everything);
    return 0;
}
