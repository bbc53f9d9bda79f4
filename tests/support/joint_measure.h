#pragma once

#include "support/periodic_noise.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

// What a recording of one sine played in two parts shows where they meet: the longest silence
// inside the sound, and the largest second difference next to the sine's own, which a click
// (a step or a dropped stretch) exceeds.
struct TJointMeasure {
    double recordingSeconds = 0;
    double soundSeconds = 0; // from the first to the last loud sample; 0 when none
    double longestGapMs = 0;
    double gapAtSeconds = -1; // where the longest gap begins, from the sound's start
    double largestStep = 0; // the largest |x[i+1] - 2 x[i] + x[i-1]|
    double sineStep = 0;    // the sine's own: amplitude (2 pi f / rate)^2
    // Where the sound first reaches `loud` of full scale, in seconds from the recording's start.
    double firstLoudSeconds = -1;

    // `amplitude` is the sine's peak (full scale 1); edges of 20 ms, where the sound starts and
    // stops, are left out. With `joints` (seconds from the sound's start) only the 0.2 s around
    // each is looked at: a loaded machine's sound server may starve anywhere, and that is no
    // joint's doing.
    static TJointMeasure Of(const QString& wav, double frequency, double amplitude, double loud = 0.0, const std::vector<double>& joints = {})
    {
        const periodic_noise::TRecording recording = periodic_noise::ReadWav(wav);
        TJointMeasure m;
        const auto& x = recording.samples;
        if (x.size() < 3 || recording.rate <= 0) return m;
        m.recordingSeconds = double(x.size()) / recording.rate;
        const auto heard = [&](float v) { return std::abs(v) > amplitude / 2; };
        const auto first = std::find_if(x.begin(), x.end(), heard);
        const auto last = std::find_if(x.rbegin(), x.rend(), heard);
        if (first == x.end()) return m;
        const std::size_t from = std::size_t(first - x.begin());
        const std::size_t to = x.size() - 1 - std::size_t(last - x.rbegin());
        m.soundSeconds = double(to - from) / recording.rate;
        const std::size_t edge = std::size_t(recording.rate / 50);
        std::size_t run = 0;
        std::size_t longest = 0;
        const auto inside = [&](std::size_t i) {
            const double at = double(i - from) / recording.rate;
            return joints.empty() || std::any_of(joints.begin(), joints.end(), [&](double joint) { return std::abs(at - joint) <= 0.2; });
        };
        for (std::size_t i = from + edge; i + edge < to; ++i) {
            if (!inside(i)) {
                run = 0;
                continue;
            }
            run = std::abs(x[i]) < amplitude / 10 ? run + 1 : 0;
            if (run > longest) m.gapAtSeconds = double(i + 1 - run - from) / recording.rate;
            longest = std::max(longest, run);
            m.largestStep = std::max(m.largestStep, double(std::abs(x[i + 1] - 2 * x[i] + x[i - 1])));
        }
        m.longestGapMs = 1000.0 * double(longest) / recording.rate;
        m.sineStep = amplitude * std::pow(2 * std::numbers::pi * frequency / recording.rate, 2);
        if (loud > 0) {
            const auto louder = std::find_if(x.begin(), x.end(), [&](float v) { return std::abs(v) > loud; });
            if (louder != x.end()) m.firstLoudSeconds = double(louder - x.begin()) / recording.rate;
        }
        return m;
    }
};
