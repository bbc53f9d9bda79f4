#pragma once

#include <QString>
#include <optional>

// The loudness a file's tags declare: gains in dB to the ReplayGain reference level and peaks
// as linear amplitudes (1 is full scale). What a file does not declare is empty.
struct TReplayGainTags {
    std::optional<double> trackGain;
    std::optional<double> trackPeak;
    std::optional<double> albumGain;
    std::optional<double> albumPeak;
};

// Reads ID3v2 TXXX and APEv2 (MP3 and others), Vorbis comments (Ogg, FLAC), MP4 freeform atoms
// and Opus R128 gains. A file without them, or one TagLib cannot read, gives empty tags.
TReplayGainTags ReadReplayGainTags(const QString& localName);

// One tag value ("-6.50 dB", "+1.2", "0.988"); empty for text that is not a finite number.
std::optional<double> ParseReplayGainNumber(const QString& text);
