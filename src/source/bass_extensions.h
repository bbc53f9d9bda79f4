#pragma once

#include <QString>
#include <vector>

// One row of the extension table: which file names open as tracker modules or MIDI.
struct TBassExtension {
    QString Extension; // with the leading dot
    bool IsMOD = false;
    bool IsMIDI = false;
    QString DLL; // the decoder that serves it, for information
};

const std::vector<TBassExtension>& BassExtensions();
// The row of the name's extension (compared in lower case); null when no row matches.
const TBassExtension* FindBassExtension(const QString& fileName);
