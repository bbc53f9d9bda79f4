#pragma once

#include "platform/graph/result_codes.h"

#include <cstdint>

typedef struct _GstElement GstElement;

// Colour control of the video renderer: brightness, contrast, hue and saturation. Ranges,
// defaults and values are 16.16 fixed-point numbers, as the colour-control window reads them.
class TVideoProcessor {
public:
    enum TProperty : std::uint32_t { Brightness = 1, Contrast = 2, Hue = 4, Saturation = 8 };
    static constexpr std::uint32_t kAllProperties = Brightness | Contrast | Hue | Saturation;

    struct TValueRange {
        std::int32_t minValue;
        std::int32_t maxValue;
        std::int32_t defaultValue;
        std::int32_t stepSize;
    };

    // `balance` is the renderer's videobalance element.
    explicit TVideoProcessor(GstElement* balance) : fBalance(balance) {}

    std::uint32_t Capabilities() const { return kAllProperties; }
    HResult GetRange(std::uint32_t property, TValueRange* range) const;
    HResult GetValue(std::uint32_t property, std::int32_t* value) const;
    HResult SetValue(std::uint32_t property, std::int32_t value);
    // Every property back to its default.
    void Reset();

    static constexpr std::int32_t Fixed(double value) { return std::int32_t(value * 65536.0 + (value < 0 ? -0.5 : 0.5)); }

private:
    GstElement* fBalance;
};
