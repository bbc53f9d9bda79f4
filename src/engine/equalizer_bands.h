#pragma once

#include <array>
#include <cstdint>

// The equalizer window's ten bands as the chain's equalizer hears them. Each band sets a range of
// bins of the equalizer's 2048-point transform (bin k is k x sample rate / 2048 Hz) to one value
// in steps of 0.2 dB (+60 = +12 dB). Only channel 0 is set: the equalizer runs with one kernel
// for all channels.
inline constexpr int kEqualizerBandCount = 10;

struct TEqualizerBins {
    int first;
    int last;
};

inline constexpr std::array<TEqualizerBins, kEqualizerBandCount> kEqualizerBandBins{{
    {0, 2}, {3, 8}, {9, 15}, {16, 28}, {29, 47}, {48, 99}, {100, 140}, {141, 279}, {280, 558}, {559, 1023},
}};

// One value per band, 0.2 dB per unit.
using TEqualizerAmps = std::array<std::int8_t, kEqualizerBandCount>;

// What the equalizer of every new medium is given.
struct TEqualizerState {
    bool enabled = false;
    TEqualizerAmps amps{};
};
