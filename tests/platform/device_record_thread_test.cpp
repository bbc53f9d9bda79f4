// Recording the test sound server's devices: what its null sink plays and what its default
// source hears, into the files of a real recording thread, measured with sox.
#include "platform/audio/device_record_thread.h"
#include "platform/audio/start_gate.h"
#include "support/low_latency_sink.h"
#include "support/media_fixtures.h"
#include "support/mp3_frames.h"
#include "support/pactl.h"
#include "support/sink_monitor.h"
#include "support/sound_measure.h"
#include "support/spawned_tool.h"
#include "support/temp_env.h"
#include "support/virtual_microphone.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono;

// The 16-bit samples of a WAV file written by the recorder (after its 44-byte header).
std::vector<std::int16_t> WavSamples(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll().mid(44);
    std::vector<std::int16_t> samples(std::size_t(bytes.size() / 2));
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = qFromLittleEndian<std::int16_t>(bytes.constData() + 2 * i);
    return samples;
}

// Where the sound first rises above a quiet floor, in frames; -1 when it never does.
long OnsetFrame(const QString& path, int channels)
{
    const std::vector<std::int16_t> samples = WavSamples(path);
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (std::abs(int(samples[i])) > 2000) return long(i / std::size_t(channels));
    return -1;
}

bool StartPlaying(TSpawnedTool& player, const QString& file, const QString& sink = QStringLiteral("test_sink"))
{
    return player.Start(QStringLiteral("paplay"), {"--device=" + sink, file});
}

class DeviceRecordThread : public testing::Test {
protected:
    void SetUp() override
    {
        if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    }

    // Starts a thread and waits until its sound flows.
    std::unique_ptr<TDeviceRecordThread> StartRecording(TCaptureEndpoint endpoint, const QString& name, int format)
    {
        auto thread = std::make_unique<TDeviceRecordThread>(endpoint, fDir.filePath(name), format);
        QSignalSpy capturing(thread.get(), &TDeviceRecordThread::capturing);
        thread->start();
        EXPECT_TRUE(capturing.wait(5000));
        return thread;
    }

    QTemporaryDir fDir;
};

} // namespace

TEST_F(DeviceRecordThread, WhatIsHeardIsRecordedAtThePlayedLevelForTheTimeItRan)
{
    // The sine of ffmpeg's lavfi source has an amplitude of 1/8: its RMS is -21.1 dB.
    const QString tone = TMediaFixtures::Instance().Tone(QStringLiteral("record_tone440.wav"), 440, 8.0);
    ASSERT_FALSE(tone.isEmpty());
    const TLowLatencySink sink;
    ASSERT_TRUE(sink.Valid());
    TSpawnedTool player;
    ASSERT_TRUE(StartPlaying(player, tone));
    QTest::qWait(500);
    auto thread = StartRecording(TCaptureEndpoint::WhatIsHeard, QStringLiteral("heard.wav"), 0);
    QElapsedTimer recording;
    recording.start();
    // The UI thread is busy meanwhile: the capture must not depend on it.
    QThread::msleep(1500);
    QTest::qWait(1500);
    thread->Terminate();
    const qint64 ranMs = recording.elapsed();
    ASSERT_TRUE(thread->wait(5000));

    const QString file = fDir.filePath("heard.wav");
    const TSoundMeasure heard = TSoundMeasure::Of(file);
    EXPECT_NEAR(heard.frequency, 440.0, 10.0);
    EXPECT_NEAR(heard.RmsDb(), 20.0 * std::log10(0.125 / std::sqrt(2.0)), 1.0);
    // The sound server may start a new capture stream a tenth of a second late on a loaded machine.
    EXPECT_NEAR(heard.seconds * 1000.0, double(ranMs), 200.0);
    // The header counts exactly what the file holds.
    QFile wav(file);
    ASSERT_TRUE(wav.open(QIODevice::ReadOnly));
    const QByteArray header = wav.read(44);
    EXPECT_EQ(qFromLittleEndian<quint32>(header.constData() + 40), quint32(wav.size() - 44));
    EXPECT_EQ(qFromLittleEndian<quint32>(header.constData() + 4), quint32(wav.size() - 8));
    EXPECT_EQ(qFromLittleEndian<quint16>(header.constData() + 22), 2u) << "the null sink's two channels";
    EXPECT_EQ(qFromLittleEndian<quint32>(header.constData() + 24), 44100u) << "at the null sink's rate";
}

TEST_F(DeviceRecordThread, TheRecordingDeviceIsRecordedToWavAndMp3)
{
    TVirtualMicrophone microphone;
    ASSERT_TRUE(microphone.Valid());
    const QString tone = TMediaFixtures::Instance().Tone(QStringLiteral("record_tone1000.wav"), 1000, 8.0);
    ASSERT_FALSE(tone.isEmpty());
    const TLowLatencySink sink(QStringLiteral("test_mic"));
    ASSERT_TRUE(sink.Valid());
    TSpawnedTool player;
    ASSERT_TRUE(StartPlaying(player, tone, QStringLiteral("test_mic")));
    QTest::qWait(500);
    auto wav = StartRecording(TCaptureEndpoint::Device, QStringLiteral("in.wav"), 0);
    auto mp3 = StartRecording(TCaptureEndpoint::Device, QStringLiteral("in.mp3"), 4);
    QTest::qWait(2000);
    wav.reset();
    mp3.reset();

    const TSoundMeasure heardWav = TSoundMeasure::Of(fDir.filePath("in.wav"));
    EXPECT_NEAR(heardWav.frequency, 1000.0, 20.0);
    EXPECT_NEAR(heardWav.RmsDb(), 20.0 * std::log10(0.125 / std::sqrt(2.0)), 1.0);
    QFile mp3File(fDir.filePath("in.mp3"));
    ASSERT_TRUE(mp3File.open(QIODevice::ReadOnly));
    const TMp3Frames frames = ParseMp3Frames(mp3File.readAll());
    ASSERT_GT(frames.frames.size(), 50u);
    for (const TMp3Frame& f : frames.frames) ASSERT_EQ(f.bitRateKbps, 128);
    const TSoundMeasure heardMp3 = TSoundMeasure::OfDecoded(mp3File.fileName(), 0.2);
    EXPECT_NEAR(heardMp3.frequency, 1000.0, 20.0);
    EXPECT_NEAR(heardMp3.RmsDb(), heardWav.RmsDb(), 1.0);
}

TEST_F(DeviceRecordThread, CapturesThatShareAStartGateBeginTogether)
{
    // Both captures hear the same sound (the default source is the null sink's monitor), so
    // the tone's onset lies at the same place in both files when they began at one moment.
    ASSERT_EQ(Pactl({"get-default-source"}), QStringLiteral("test_sink.monitor"));
    const QString tone = TMediaFixtures::Instance().Tone(QStringLiteral("record_onset.wav"), 440, 1.0);
    ASSERT_FALSE(tone.isEmpty());
    const TLowLatencySink sink;
    ASSERT_TRUE(sink.Valid());
    double worstMs = 0.0;
    for (int round = 0; round < 3; ++round) {
        auto gate = std::make_shared<TStartGate>(2);
        const QString out = fDir.filePath(QStringLiteral("out%1.wav").arg(round));
        const QString in = fDir.filePath(QStringLiteral("in%1.wav").arg(round));
        TDeviceRecordThread heard(TCaptureEndpoint::WhatIsHeard, out, 0, gate);
        TDeviceRecordThread device(TCaptureEndpoint::Device, in, 0, gate);
        QSignalSpy heardReady(&heard, &TDeviceRecordThread::capturing);
        QSignalSpy deviceReady(&device, &TDeviceRecordThread::capturing);
        heard.start();
        device.start();
        ASSERT_TRUE(heardReady.count() > 0 || heardReady.wait(5000));
        ASSERT_TRUE(deviceReady.count() > 0 || deviceReady.wait(5000));
        QTest::qWait(300);
        TSpawnedTool player;
        ASSERT_TRUE(StartPlaying(player, tone));
        ASSERT_TRUE(player.Finish(10000));
        heard.Terminate();
        device.Terminate();
        ASSERT_TRUE(heard.wait(5000) && device.wait(5000));
        const long outOnset = OnsetFrame(out, 2);
        const long inOnset = OnsetFrame(in, 2);
        ASSERT_GT(outOnset, 0);
        ASSERT_GT(inOnset, 0);
        const double skewMs = std::abs(outOnset - inOnset) * 1000.0 / 44100.0;
        std::printf("start skew %.2f ms (sound flowing %.2f ms apart)\n", skewMs,
                    std::abs(duration<double, std::milli>(heard.StartedAt() - device.StartedAt()).count()));
        worstMs = std::max(worstMs, skewMs);
    }
    EXPECT_LT(worstMs, 10.0);
}

TEST_F(DeviceRecordThread, NoSoundServerFailsWithoutAFile)
{
    const TScopedEnv server("PULSE_SERVER", "unix:/nonexistent/native");
    TDeviceRecordThread thread(TCaptureEndpoint::WhatIsHeard, fDir.filePath("none.wav"), 0);
    QSignalSpy failed(&thread, &TDeviceRecordThread::failed);
    QSignalSpy capturing(&thread, &TDeviceRecordThread::capturing);
    thread.start();
    EXPECT_TRUE(failed.wait(5000));
    EXPECT_EQ(capturing.count(), 0);
    EXPECT_FALSE(QFile::exists(fDir.filePath("none.wav")));
}

TEST_F(DeviceRecordThread, AFileThatCannotBeCreatedFails)
{
    TDeviceRecordThread thread(TCaptureEndpoint::WhatIsHeard, fDir.filePath("no/such/folder/out.mp3"), 8);
    QSignalSpy failed(&thread, &TDeviceRecordThread::failed);
    thread.start();
    EXPECT_TRUE(failed.wait(5000));
}
