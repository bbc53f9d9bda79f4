#pragma once

#include "support/periodic_noise.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

// Where the level changes in a recording of a sine of one frequency joined to a sine of another,
// next to where the frequency changes, to the sample. Each sine is fitted away from the joint;
// the frequency's change and the level's change are then the two splits that explain the sound
// around the joint best.
struct TGainSwitch {
    bool valid = false;
    double before = 0; // the fitted peaks, full scale 1
    double after = 0;
    long offset = 0;   // samples from the change of frequency to the change of level

    // `firstAmplitude` is the first sine's peak as heard; the joint is due about `jointSeconds`
    // after the first sound (a loaded start may swallow a little of it).
    static TGainSwitch Of(const QString& wav, double firstFrequency, double secondFrequency, double firstAmplitude, double jointSeconds)
    {
        const periodic_noise::TRecording recording = periodic_noise::ReadWav(wav);
        const auto& x = recording.samples;
        TGainSwitch g;
        const long size = long(x.size());
        const auto heard = std::find_if(x.begin(), x.end(), [&](float v) { return std::abs(v) > firstAmplitude / 2; });
        if (recording.rate <= 0 || heard == x.end()) return g;
        const long due = long(heard - x.begin()) + std::lround(jointSeconds * recording.rate);
        const long reach = recording.rate / 50; // the joint is looked for within 20 ms
        const long fitted = recording.rate / 20;
        const long from = due - reach;
        const long to = due + reach;
        if (from - fitted < 0 || to + fitted > size) return g;

        // The sine of `frequency` that fits [begin, end) best, as its sine and cosine parts.
        const auto fit = [&](double frequency, long begin, long end) {
            const double step = 2 * std::numbers::pi * frequency / recording.rate;
            double ss = 0, cc = 0, sc = 0, xs = 0, xc = 0;
            for (long i = begin; i < end; ++i) {
                const double s = std::sin(step * double(i));
                const double c = std::cos(step * double(i));
                ss += s * s;
                cc += c * c;
                sc += s * c;
                xs += x[std::size_t(i)] * s;
                xc += x[std::size_t(i)] * c;
            }
            const double det = ss * cc - sc * sc;
            const double a = (xs * cc - xc * sc) / det;
            const double b = (xc * ss - xs * sc) / det;
            return [=](long i) { return a * std::sin(step * double(i)) + b * std::cos(step * double(i)); };
        };
        const auto first = fit(firstFrequency, from - fitted, from);
        const auto second = fit(secondFrequency, to, to + fitted);
        const auto peak = [&](const auto& sine) {
            double p = 0;
            for (long i = 0; i < recording.rate / long(std::min(firstFrequency, secondFrequency)) + 1; ++i) p = std::max(p, std::abs(sine(i)));
            return p;
        };
        g.before = peak(first);
        g.after = peak(second);
        if (g.before <= 0 || g.after <= 0) return g;
        const double ratio = g.after / g.before;

        // Running sums of the squared misfit of each way a sample may sound: the first sine at
        // its level or already at the second's, the second sine at its level or still at the first's.
        const long n = to - from;
        std::vector<double> firstAsIs(std::size_t(n + 1)), firstAsNext(std::size_t(n + 1)), secondAsIs(std::size_t(n + 1)), secondAsFirst(std::size_t(n + 1));
        for (long k = 0; k < n; ++k) {
            const long i = from + k;
            const double v = x[std::size_t(i)];
            const auto u = std::size_t(k);
            firstAsIs[u + 1] = firstAsIs[u] + std::pow(v - first(i), 2);
            firstAsNext[u + 1] = firstAsNext[u] + std::pow(v - first(i) * ratio, 2);
            secondAsIs[u + 1] = secondAsIs[u] + std::pow(v - second(i), 2);
            secondAsFirst[u + 1] = secondAsFirst[u] + std::pow(v - second(i) / ratio, 2);
        }
        double least = -1;
        for (long joint = 0; joint <= n; ++joint) {
            for (long level = 0; level <= n; ++level) {
                const auto lo = std::size_t(std::min(joint, level));
                const auto hi = std::size_t(std::max(joint, level));
                const double between = joint < level ? secondAsFirst[hi] - secondAsFirst[lo] : firstAsNext[hi] - firstAsNext[lo];
                const double misfit = firstAsIs[lo] + between + secondAsIs[std::size_t(n)] - secondAsIs[hi];
                if (least < 0 || misfit < least) {
                    least = misfit;
                    g.offset = level - joint;
                }
            }
        }
        g.valid = true;
        return g;
    }
};
