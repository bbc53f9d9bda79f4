#pragma once

#include "platform/tags/replay_gain_tags.h"

#include <QString>

// Loudness levelling from the gains files declare: off (the default, nothing changes), by
// track, or by album (the track's gain where a file has no album gain).
enum class TReplayGainMode { Off, Track, Album };

// "Track", "Album"; anything else is off.
TReplayGainMode ReplayGainModeOf(const QString& text);

// The linear factor for a file's tags: 10^((gain + preamp) / 20), lowered so the declared peak
// does not pass full scale. 1 when off or when the file declares no gain.
double ReplayGainFactor(const TReplayGainTags& tags, TReplayGainMode mode, double preampDb);

// The factor for a local file under the stored settings.
double StoredReplayGainFactor(const QString& localName);
