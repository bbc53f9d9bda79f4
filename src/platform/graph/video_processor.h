#pragma once

#include "platform/graph/result_codes.h"

#include <array>
#include <cstdint>
#include <mutex>

typedef struct _GstElement GstElement;
typedef struct _GstCaps GstCaps;
typedef struct _GstPad GstPad;

// Colour control of the video renderer: brightness, contrast, hue and saturation. Ranges,
// defaults and values are 16.16 fixed-point numbers, as the colour-control window reads them.
//
// The colour balance works on 8-bit formats only, and passes any other through while every
// property is at its default. A property changed away from its default first restricts the
// format in front of the balance to its own (the converter before it then converts, a 10-bit
// video included) and reaches the balance only once such a format has arrived there: a frame
// of the old format would stop the stream. Back at the defaults the restriction is lifted, so
// playback without changes converts nothing. Values are set on the UI thread; the streaming
// thread applies a deferred change as the new format arrives (under fMutex).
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

    // `balance` is the renderer's videobalance element; `formats`, when given, the capsfilter
    // in front of it (after a converter).
    explicit TVideoProcessor(GstElement* balance, GstElement* formats = nullptr);
    ~TVideoProcessor();
    TVideoProcessor(const TVideoProcessor&) = delete;
    TVideoProcessor& operator=(const TVideoProcessor&) = delete;

    std::uint32_t Capabilities() const { return kAllProperties; }
    HResult GetRange(std::uint32_t property, TValueRange* range) const;
    HResult GetValue(std::uint32_t property, std::int32_t* value) const;
    HResult SetValue(std::uint32_t property, std::int32_t value);
    // Every property back to its default.
    void Reset();

    static constexpr std::int32_t Fixed(double value) { return std::int32_t(value * 65536.0 + (value < 0 ? -0.5 : 0.5)); }

    // Streaming thread: the balance's input is about to take `caps`.
    void FormatArrived(GstCaps* caps);

private:
    // Hands the values to the balance when its input allows; fMutex held.
    void ApplyLocked(bool inputSupported);
    void Apply();

    GstElement* fBalance;
    GstElement* fFormats;
    GstPad* fBalanceInput = nullptr;
    unsigned long fProbe = 0;
    mutable std::mutex fMutex;
    std::array<std::int32_t, 4> fValues{};   // guarded by fMutex
    bool fApplied = true;                    // guarded by fMutex: the balance has fValues
    bool fRestricted = false;                // UI thread: the formats are the balance's own
};
