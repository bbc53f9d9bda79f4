#pragma once

#include "support/periodic_noise.h"
#include "support/spawned_tool.h"

#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

// What sox finds in a sound file: its length and the level and pitch of its sound, from
// `fromSeconds` on (all of it by default), its channels mixed to one (sox's pitch estimate
// is wrong for more than one). A file sox cannot read has a length of -1.
struct TSoundMeasure {
    double seconds = -1.0;
    double rms = -1.0;
    double frequency = -1.0;
    double peak = -1.0; // the largest sample, of either sign (full scale is 1)

    double RmsDb() const { return 20.0 * std::log10(rms); }

    static TSoundMeasure Of(const QString& file, double fromSeconds = 0.0, double forSeconds = 0.0)
    {
        return Measure(file, QStringLiteral("-"), fromSeconds, forSeconds);
    }

    // The same for one channel (1 is the first) of a file of several.
    static TSoundMeasure OfChannel(const QString& file, int channel, double fromSeconds = 0.0, double forSeconds = 0.0)
    {
        return Measure(file, QString::number(channel), fromSeconds, forSeconds);
    }

    // The same for a file sox cannot read itself (MP3): ffmpeg decodes it first.
    static TSoundMeasure OfDecoded(const QString& file, double fromSeconds = 0.0, double forSeconds = 0.0)
    {
        QTemporaryDir dir;
        const QString decoded = dir.filePath(QStringLiteral("decoded.wav"));
        if (!TSpawnedTool::Run(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-i", file, decoded}, 60000)) return {};
        return Of(decoded, fromSeconds, forSeconds);
    }

    // The level of a steady sound in a WAV recording from `fromSeconds` on, in dB full scale: the
    // median of the RMS of its 50-ms blocks that sound at all. Dropouts of a loaded machine and a
    // late start or a fade move a whole-file RMS, but not this. Returns -200 when nothing sounds.
    static double SteadyLevelDb(const QString& wav, double fromSeconds = 0.0)
    {
        const periodic_noise::TRecording recording = periodic_noise::ReadWav(wav);
        const std::size_t block = std::size_t(std::max(recording.rate / 20, 1));
        std::vector<double> levels;
        for (std::size_t at = std::size_t(fromSeconds * recording.rate); at + block <= recording.samples.size(); at += block) {
            double sum = 0.0;
            for (std::size_t n = at; n < at + block; ++n) sum += double(recording.samples[n]) * recording.samples[n];
            const double rms = std::sqrt(sum / double(block));
            if (rms > 1e-3) levels.push_back(20.0 * std::log10(rms));
        }
        if (levels.empty()) return -200.0;
        std::nth_element(levels.begin(), levels.begin() + std::ptrdiff_t(levels.size() / 2), levels.end());
        return levels[levels.size() / 2];
    }

private:
    static TSoundMeasure Measure(const QString& file, const QString& remix, double fromSeconds, double forSeconds)
    {
        TSoundMeasure m;
        QByteArray errors;
        QStringList arguments{file, "-n", "trim", QString::number(fromSeconds)};
        if (forSeconds > 0) arguments << QString::number(forSeconds);
        arguments << "remix" << remix << "stat";
        if (!TSpawnedTool::Run(QStringLiteral("sox"), arguments, 20000, &errors)) return m;
        const QString report = QString::fromUtf8(errors);
        m.seconds = Field(report, "Length \\(seconds\\)");
        m.rms = Field(report, "RMS     amplitude");
        m.frequency = Field(report, "Rough   frequency");
        m.peak = std::max(Field(report, "Maximum amplitude"), -Field(report, "Minimum amplitude"));
        if (fromSeconds > 0 && m.seconds >= 0) m.seconds += fromSeconds;
        return m;
    }

    static double Field(const QString& report, const char* name)
    {
        const QRegularExpression line(QString::fromLatin1(name) + QStringLiteral(":\\s*([-0-9.e]+)"));
        const auto match = line.match(report);
        return match.hasMatch() ? match.captured(1).toDouble() : -1.0;
    }
};
