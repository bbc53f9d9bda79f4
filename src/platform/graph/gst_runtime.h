#pragma once

#include <QStringList>

// The GStreamer runtime the player runs on.
namespace gst_runtime {

inline constexpr unsigned kMinMajor = 1;
inline constexpr unsigned kMinMinor = 22;

// Initialises GStreamer once per process; false when it cannot start.
bool Initialise();
// Whether the running library is at least the version the player needs.
bool VersionSufficient();
// The elements the player builds its pipelines from that this installation lacks.
QStringList MissingElements();

// Loads the FFmpeg decoders' plugin, the slowest part of building a first graph; meant for a
// worker thread while the windows are made. GStreamer must be initialised.
void PreloadDecoders();

} // namespace gst_runtime
