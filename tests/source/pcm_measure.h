/*
 * Reduces raw interleaved PCM bytes to the level, peak and pitch of their first channel. Of
 * decodes one sample from each whole frame into doubles; any partial frame at the end is dropped.
 * One pass then sums squares, tracks the largest magnitude and counts negative-to-non-negative
 * steps.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

// Measures decoded interleaved samples by their first channel.
struct TPcmMeasure {
    double rms = 0;
    double frequency = 0; // from rising zero crossings
    double peak = 0;      // the largest magnitude (full scale is 1)

    static TPcmMeasure Of(const std::vector<std::uint8_t>& bytes, int channels, int bytesPerSample, int rate)
    {
        std::vector<double> values;
        const std::size_t frame = std::size_t(channels * bytesPerSample);
        for (std::size_t at = 0; at + frame <= bytes.size(); at += frame) {
            // The sample width picks the decoding: 4 bytes as float, 2 as signed 16-bit divided by
            // 32768, and any other width as unsigned 8-bit centred on 128, so byte 0 gives -1.0.
            if (bytesPerSample == 4) {
                float v;
                std::memcpy(&v, &bytes[at], 4);
                values.push_back(v);
            } else if (bytesPerSample == 2) {
                std::int16_t v;
                std::memcpy(&v, &bytes[at], 2);
                values.push_back(v / 32768.0);
            } else {
                values.push_back((bytes[at] - 128) / 128.0);
            }
        }
        TPcmMeasure m;
        if (values.empty()) return m;
        double sum = 0;
        int crossings = 0;
        for (std::size_t i = 0; i < values.size(); ++i) {
            sum += values[i] * values[i];
            m.peak = std::max(m.peak, std::abs(values[i]));
            if (i > 0 && values[i - 1] < 0 && values[i] >= 0) ++crossings;
        }
        m.rms = std::sqrt(sum / double(values.size()));
        // Each cycle has one rising crossing, so 440 crossings in 44100 samples at rate 44100 give
        // 440 Hz.
        m.frequency = crossings * double(rate) / double(values.size());
        return m;
    }
};
