#pragma once

#include <QString>
#include <array>

// A named set of the equalizer window's ten slider positions, each -100 (top, +12 dB) to 100
// (bottom, -12 dB). Presets keep positions, not gains.
inline constexpr int kEqSliderCount = 10;
inline constexpr int kEqPositionMin = -100;
inline constexpr int kEqPositionMax = 100;

using TEqPositions = std::array<int, kEqSliderCount>;

struct TEqPreset {
    QString name;
    TEqPositions positions{};

    bool operator==(const TEqPreset&) const = default;
};

// Presets the user saves carry this prefix before the typed name, which keeps them apart from
// the built-in ones.
inline constexpr char16_t kUserPresetPrefix[] = u"# ";
