/*
 * Turns a Replay Gain mode and a file's declared gain and peak into one linear volume factor;
 * StoredReplayGainFactor reads the stored mode and preamp, then the file's tags, and hands them to
 * ReplayGainFactor.
 */
#include "engine/replay_gain.h"

#include "platform/store/options.h"

#include <algorithm>
#include <cmath>

namespace {
// Beyond these a tag or a setting is nonsense rather than a quiet or a loud recording.
constexpr double kMinGainDb = -60.0;
constexpr double kMaxGainDb = 24.0;
} // namespace

TReplayGainMode ReplayGainModeOf(const QString& text)
{
    if (text.compare(u"Track", Qt::CaseInsensitive) == 0) return TReplayGainMode::Track;
    if (text.compare(u"Album", Qt::CaseInsensitive) == 0) return TReplayGainMode::Album;
    return TReplayGainMode::Off;
}

double ReplayGainFactor(const TReplayGainTags& tags, TReplayGainMode mode, double preampDb)
{
    if (mode == TReplayGainMode::Off) return 1.0;
    // Album mode without an album gain falls back to the track's gain and the track's peak
    // together.
    const bool album = mode == TReplayGainMode::Album && tags.albumGain.has_value();
    const std::optional<double> gain = album ? tags.albumGain : tags.trackGain;
    const std::optional<double> peak = album ? tags.albumPeak : tags.trackPeak;
    if (!gain) return 1.0;
    // A non-finite preamp counts as 0. Example: gain -7 dB plus preamp 3 dB gives -4 dB, a factor
    // of 10^(-0.2), about 0.63.
    const double db = std::clamp(*gain + (std::isfinite(preampDb) ? preampDb : 0.0), kMinGainDb, kMaxGainDb);
    double factor = std::pow(10.0, db / 20.0);
    // Example: 6 dB gives about 2.0; with peak 0.8 the product is 1.6, so the factor drops to 1 /
    // 0.8 = 1.25.
    if (peak && *peak > 0 && factor * *peak > 1.0) factor = 1.0 / *peak;
    return factor;
}

double StoredReplayGainFactor(const QString& localName)
{
    const TReplayGainMode mode = ReplayGainModeOf(ReadOption(option::ReplayGain));
    // Off returns before the file's tags are read.
    if (mode == TReplayGainMode::Off) return 1.0;
    const double preamp = ParseReplayGainNumber(ReadOption(option::ReplayGainPreamp)).value_or(0.0);
    return ReplayGainFactor(ReadReplayGainTags(localName), mode, preamp);
}
