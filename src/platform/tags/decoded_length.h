#pragma once

#include <QString>
#include <optional>

// Decodes a file's first audio stream as fast as it goes and counts its sample frames; nothing
// when the file cannot be decoded (no decoder, no audio, an error, or not done in `timeoutMs`).
std::optional<qint64> DecodedAudioFrames(const QString& path, int timeoutMs = 60000);
