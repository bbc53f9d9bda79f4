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

// Loads the plugins of the window's video elements and of the sound output, then, when asked,
// the FFmpeg decoders' plugin; meant for a worker thread while the windows are made. GStreamer
// must be initialised.
void PreloadPlugins(bool ffmpegDecoders);

} // namespace gst_runtime
