#pragma once

#include "dsp/fft.h"

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

// Pink noise that repeats every 8192 samples, and its spectrum measured back from a recording.
// A signal periodic in the transform's length has a line in every bin and nothing between, so
// the spectrum of any stretch of whole periods is the same wherever the stretch starts: two
// recordings of it compare band by band to a few hundredths of a dB, without averaging noise away.
namespace periodic_noise {

inline constexpr int kPeriod = 8192;

// A 16-bit mono WAV of `periods` periods at `rate` Hz, its largest sample `peak` of full scale.
inline QByteArray PinkWav(int periods, double peak, int rate = 44100, quint32 seed = 7)
{
    TQxFFT fft;
    fft.SetFFTSize(TQxFFTSize::fts8192);
    fft.SetReOrder(true);
    fft.SetScale(false);
    fft.Flush();
    QRandomGenerator random(seed);
    // Power falling as 1/f: the amplitude of line k is 1/sqrt(k).
    for (int k = 1; k < kPeriod / 2; ++k) {
        const double phase = random.bounded(2 * std::numbers::pi);
        fft.Complex()[k] = {float(std::cos(phase) / std::sqrt(k)), float(std::sin(phase) / std::sqrt(k))};
    }
    fft.IFFT();
    std::vector<double> period(kPeriod);
    double largest = 0;
    for (int n = 0; n < kPeriod; ++n) largest = std::max(largest, std::abs(period[n] = fft.Complex()[n].re));
    QByteArray data;
    for (int p = 0; p < periods; ++p)
        for (const double v : period) {
            const qint16 sample = qint16(std::lround(v / largest * peak * 32767));
            data.append(char(sample & 0xFF)).append(char((sample >> 8) & 0xFF));
        }
    QByteArray wav("RIFF");
    const auto u32 = [&](quint32 v) { wav.append(reinterpret_cast<const char*>(&(v = qToLittleEndian(v))), 4); };
    const auto u16 = [&](quint16 v) { wav.append(reinterpret_cast<const char*>(&(v = qToLittleEndian(v))), 2); };
    u32(quint32(36 + data.size()));
    wav.append("WAVEfmt ");
    u32(16);
    u16(1); // PCM
    u16(1);
    u32(quint32(rate));
    u32(quint32(rate * 2));
    u16(2);
    u16(16);
    wav.append("data");
    u32(quint32(data.size()));
    return wav + data;
}

struct TRecording {
    std::vector<float> samples; // the first channel
    int rate = 0;
};

// The first channel of a 16-bit PCM WAV; empty when the file is no such WAV. A data chunk whose
// size was never filled in (a recorder that was stopped) runs to the end of the file.
inline TRecording ReadWav(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    const auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
    const auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") return {};
    TRecording recording;
    int channels = 0;
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const qsizetype size = u32(at + 4);
        if (id == "fmt " && at + 24 <= bytes.size()) {
            if (u16(at + 8) != 1 || u16(at + 22) != 16) return {};
            channels = u16(at + 10);
            recording.rate = int(u32(at + 12));
        } else if (id == "data" && channels > 0) {
            const qsizetype end = std::min(bytes.size(), size == 0 || size == 0xFFFFFFFF ? bytes.size() : at + 8 + size);
            for (qsizetype s = at + 8; s + 2 * channels <= end; s += 2 * channels)
                recording.samples.push_back(qint16(u16(s)) / 32768.0f);
            return recording;
        }
        at += 8 + size + (size & 1);
    }
    return {};
}

// The power of every line in the whole periods after `skipSeconds`: the median over the periods,
// so that a period the sound server filled with a dropout on a loaded machine does not count.
inline std::vector<double> LinePowers(const TRecording& recording, double skipSeconds)
{
    TQxFFT fft;
    fft.SetFFTSize(TQxFFTSize::fts8192);
    fft.SetReOrder(true);
    fft.SetScale(false);
    std::vector<std::vector<double>> periods;
    for (std::size_t at = std::size_t(skipSeconds * recording.rate); at + kPeriod <= recording.samples.size(); at += kPeriod) {
        fft.Flush();
        for (int n = 0; n < kPeriod; ++n) fft.Complex()[n].re = recording.samples[at + n];
        fft.FFT();
        std::vector<double>& power = periods.emplace_back(kPeriod / 2);
        for (int k = 0; k < kPeriod / 2; ++k) power[k] = double(fft.Complex()[k].re) * fft.Complex()[k].re + double(fft.Complex()[k].im) * fft.Complex()[k].im;
    }
    std::vector<double> median(kPeriod / 2, 0.0);
    if (periods.empty()) return median;
    std::vector<double> line(periods.size());
    for (int k = 0; k < kPeriod / 2; ++k) {
        for (std::size_t p = 0; p < periods.size(); ++p) line[p] = periods[p][k];
        std::nth_element(line.begin(), line.begin() + std::ptrdiff_t(line.size() / 2), line.end());
        median[k] = line[line.size() / 2];
    }
    return median;
}

// The level in dB of the lines from `lowHz` to `highHz`.
inline double BandLevelDb(const std::vector<double>& power, int rate, double lowHz, double highHz)
{
    double sum = 0;
    for (std::size_t k = 0; k < power.size(); ++k) {
        const double hz = double(k) * rate / kPeriod;
        if (hz >= lowHz && hz <= highHz) sum += power[k];
    }
    return 10 * std::log10(std::max(sum, 1e-30));
}

} // namespace periodic_noise
