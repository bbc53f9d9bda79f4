#pragma once

#include <QString>

// The outside splitter and decoders keep their settings in the registry store under
// "Software\LAV\<filter>". Restoring a filter's defaults deletes its key and writes the values
// the program starts them with.
enum class TLavFilter { Splitter, VideoDecoder, AudioDecoder };

QString LavFilterKey(TLavFilter filter);
// False when the registry store could not be written.
bool RestoreLavFilterDefaults(TLavFilter filter);
