#pragma once

#include <QString>
#include <vector>

// The "Main Info" diagnostics rows of this system: the program, the operating system and
// machine, the displays, the sound server and the versions of the media libraries. A value that
// cannot be read is "n/a"; a separator row has a single space in both columns.
struct TInfoRow {
    QString caption;
    QString value;
};

std::vector<TInfoRow> MainInfoRows();
// The PulseAudio or PipeWire server's name and version, "n/a" without one.
QString SoundServerText();
