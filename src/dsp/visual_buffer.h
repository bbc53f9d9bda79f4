#pragma once

#include <array>
#include <cstdint>
#include <functional>

// The analysers' output: up to 10 rows (channels) of up to 8192 points.
using TVisualBuffer = std::array<std::array<std::int32_t, 8192>, 10>;
using PVisualBuffer = TVisualBuffer*;

// (sender, table, MinY, MaxY, valid points, valid rows)
using TQxVisualNotifyEvent =
    std::function<void(void* sender, const TVisualBuffer& data, int minY, int maxY, int numSamples, int channels)>;

// Both analysers take a SampleSkip of 1 to 255.
constexpr int ClampSampleSkip(int skip)
{
    return skip < 1 ? 1 : (skip > 255 ? 255 : skip);
}
