#include "engine/playback_rate.h"

#include <cmath>

namespace {
// Repeated tenths drift (1.0 - 8 x 0.1 is not 0.2 in binary); the rate is kept in tenths.
double Tenths(double rate) { return std::round(rate * 10.0) / 10.0; }
} // namespace

TRateStep IncreasedRate(double rate)
{
    const double next = Tenths(rate < 1.0 ? rate + 0.1 : rate + 0.5);
    if (next > kMaxRate) return {kMaxRate, false};
    return {next, true};
}

TRateStep DecreasedRate(double rate)
{
    const double next = Tenths(rate > 1.0 ? rate - 0.5 : rate - 0.1);
    if (next < kMinRate) return {kMinRate, false};
    return {next, true};
}
