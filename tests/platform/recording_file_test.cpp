// The files a device recording writes: WAV with sizes that stay true while it grows and past
// its format's limit, MP3 at a constant bit rate, both ending whole on a full disk.
#include "platform/audio/sample_ring.h"
#include "platform/encoder/mp3_encoder.h"
#include "platform/encoder/mp3_file_writer.h"
#include "platform/encoder/wav_file_writer.h"
#include "support/full_tmpfs.h"
#include "support/mp3_frames.h"
#include "support/sound_measure.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace {

// `seconds` of a sine at `frequency` and `amplitude` (full scale 1) in every channel.
std::vector<std::int16_t> Tone(TPcmFormat format, double frequency, double seconds, double amplitude = 0.5)
{
    // Frames are rounded from seconds times rate: 10 s at 44100 Hz gives 441000 frames.
    const std::size_t frames = std::size_t(std::lround(seconds * format.rate));
    std::vector<std::int16_t> samples(frames * format.channels);
    for (std::size_t i = 0; i < frames; ++i) {
        // Scaling by 32767 keeps amplitude 1 inside int16; the default 0.5 peaks at 16384.
        const auto value = std::int16_t(std::lround(32767.0 * amplitude * std::sin(2.0 * std::numbers::pi * frequency * double(i) / format.rate)));
        // The same value goes into every channel of the frame, interleaved frame by frame.
        for (unsigned c = 0; c < format.channels; ++c) samples[i * format.channels + c] = value;
    }
    return samples;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // An unreadable file gives an empty array, which the size checks that follow then fail.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Fields are read little-endian, as WAV stores them; the caller must make sure at + 4 is within
// the array.
std::uint32_t U32(const QByteArray& b, int at) { return qFromLittleEndian<std::uint32_t>(b.constData() + at); }
std::uint16_t U16(const QByteArray& b, int at) { return qFromLittleEndian<std::uint16_t>(b.constData() + at); }

// A file whose header counts exactly the sound it holds.
void ExpectConsistentWav(const QString& path, TPcmFormat format)
{
    const QByteArray bytes = ReadAll(path);
    // ASSERT, so the field reads below never run past the end of a short file.
    ASSERT_GE(bytes.size(), 44) << path.toStdString();
    EXPECT_EQ(bytes.left(4), "RIFF");
    EXPECT_EQ(bytes.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(U32(bytes, 16), 16u);
    EXPECT_EQ(U16(bytes, 20), 1u) << "integer PCM";
    EXPECT_EQ(U16(bytes, 22), format.channels);
    EXPECT_EQ(U32(bytes, 24), format.rate);
    // The byte rate for 16-bit samples is rate × channels × 2: 44100 Hz stereo gives 176400.
    EXPECT_EQ(U32(bytes, 28), format.rate * format.channels * 2u);
    EXPECT_EQ(U16(bytes, 32), format.channels * 2u);
    EXPECT_EQ(U16(bytes, 34), 16u);
    EXPECT_EQ(bytes.mid(36, 4), "data");
    // The data size must equal everything after the 44-byte header, and the RIFF size is the file
    // length less the 8 bytes of the RIFF id and its size field.
    EXPECT_EQ(U32(bytes, 40), std::uint32_t(bytes.size() - 44)) << path.toStdString();
    EXPECT_EQ(U32(bytes, 4), std::uint32_t(bytes.size() - 8)) << path.toStdString();
    EXPECT_EQ((bytes.size() - 44) % (format.channels * 2), 0) << "whole frames only";
}

} // namespace

TEST(SampleRing, KeepsWholeFramesInOrderAndCountsWhatDidNotFit)
{
    // Capacity is rounded down to whole frames: 10 bytes hold two 4-byte frames, 8 bytes.
    TSampleRing ring(10, 4); // room for two frames of four bytes
    EXPECT_EQ(ring.Capacity(), 8u);
    const char first[] = "abcdefghijkl";
    // Put returns the bytes it accepted: 8 of the 12, and the other 4 are counted by Lost.
    EXPECT_EQ(ring.Put(first, 12), 8u) << "the third frame does not fit, and no part of it goes in";
    EXPECT_EQ(ring.Lost(), 4u);
    char out[16] = {};
    // Asking for 6 bytes gives 4, because 6 rounds down to one whole frame.
    EXPECT_EQ(ring.Take(out, 6), 4u) << "only whole frames come out";
    EXPECT_EQ(std::string(out, 4), "abcd");
    // The next frame wraps around the end of the buffer.
    EXPECT_EQ(ring.Put("mnop", 4), 4u);
    // A null pointer stands for a gap in the capture; the ring is full, so nothing is accepted.
    EXPECT_EQ(ring.Put(nullptr, 4), 0u) << "full again";
    EXPECT_EQ(ring.Take(out, 16), 8u);
    EXPECT_EQ(std::string(out, 8), "efghmnop");
    // After the 8-byte Take the ring is empty, so the gap now goes in as 4 zero bytes.
    EXPECT_EQ(ring.Put(nullptr, 4), 4u) << "a gap in the capture goes in as silence";
    EXPECT_EQ(ring.Take(out, 16), 4u);
    EXPECT_EQ(std::string(out, 4), std::string(4, '\0'));
    EXPECT_EQ(ring.Available(), 0u);
}

TEST(WavFileWriter, HeaderCarriesTheCaptureFormat)
{
    // A 48000-Hz stereo device: 2 channels, 192000 bytes a second, block align 4, 16 bits.
    const TPcmFormat format{48000, 2};
    // Header takes the data size; the RIFF size is 1000 + 36 = 1036.
    const QByteArray header = TWavFileWriter::Header(format, 1000);
    ASSERT_EQ(header.size(), 44);
    EXPECT_EQ(U16(header, 22), 2u);
    EXPECT_EQ(U32(header, 24), 48000u);
    EXPECT_EQ(U32(header, 28), 192000u);
    EXPECT_EQ(U16(header, 32), 4u);
    EXPECT_EQ(U16(header, 34), 16u);
    EXPECT_EQ(U32(header, 40), 1000u);
    EXPECT_EQ(U32(header, 4), 1036u);
}

TEST(WavFileWriter, SizesAreTrueAfterEverySecondSoACutFileStaysReadable)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("AudioOut.wav");
    const TPcmFormat format{44100, 2};
    TWavFileWriter writer(path, format);
    ASSERT_TRUE(writer.Open());
    const QByteArray fresh = ReadAll(path);
    ASSERT_EQ(fresh.size(), 44);
    // Header fields are checked right after Open, before any Write.
    EXPECT_EQ(U32(fresh, 4), 0u) << "both sizes are 0 until the first second is in";
    EXPECT_EQ(U32(fresh, 40), 0u);

    const std::vector<std::int16_t> tone = Tone(format, 440.0, 10.0);
    // 10 s of 44100-Hz stereo is 1,764,000 bytes; a hundredth of that, 17640 bytes, is 0.1 s.
    const std::size_t tenth = tone.size() * 2 / 100; // a tenth of a second, in bytes
    const auto* bytes = reinterpret_cast<const char*>(tone.data());
    for (int i = 0; i < 25; ++i) ASSERT_EQ(writer.Write(bytes + i * tenth, tenth), TWriteResult::Ok);
    // 2.5 s written, nothing finished: the header counts the first two seconds, as a file left
    // by a crash at this moment would.
    const QByteArray cut = ReadAll(path);
    // 176400 bytes a second; the header is updated only at whole seconds, so after 2.5 s it counts
    // 2 s.
    EXPECT_EQ(U32(cut, 40), 2u * 176400u);
    EXPECT_EQ(U32(cut, 4), 2u * 176400u + 36u);
    EXPECT_NEAR(TSoundMeasure::Of(path).seconds, 2.0, 0.01) << "sox reads the counted part";

    for (int i = 25; i < 100; ++i) ASSERT_EQ(writer.Write(bytes + i * tenth, tenth), TWriteResult::Ok);
    // Finish writes the final sizes, including the last part-second.
    ASSERT_EQ(writer.Finish(), TWriteResult::Ok);
    // Ten seconds of 44100-Hz stereo: 1,764,000 bytes of sound and a RIFF size 36 more.
    const QByteArray done = ReadAll(path);
    EXPECT_EQ(U32(done, 40), 1764000u);
    EXPECT_EQ(U32(done, 4), 1764036u);
    ExpectConsistentWav(path, format);
    const TSoundMeasure heard = TSoundMeasure::Of(path);
    EXPECT_NEAR(heard.seconds, 10.0, 0.001);
    EXPECT_NEAR(heard.frequency, 440.0, 5.0);
}

TEST(WavFileWriter, ASilentStopStillLeavesAValidFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("empty.wav");
    const TPcmFormat format{44100, 1};
    TWavFileWriter writer(path, format);
    ASSERT_TRUE(writer.Open());
    // Finish right after Open, with no data at all.
    ASSERT_EQ(writer.Finish(), TWriteResult::Ok);
    ExpectConsistentWav(path, format);
}

TEST(WavFileWriter, ARecordingPastTheFileLimitGoesOnInNumberedFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("AudioOut_2013.03.03_14.05.09.wav");
    const TPcmFormat format{8000, 2};
    // A limit of 10,001 bytes holds 2500 frames; writes of 3 s cross it in the middle of a write.
    TWavFileWriter writer(path, format, 10001);
    ASSERT_TRUE(writer.Open());
    const std::vector<std::int16_t> tone = Tone(format, 1000.0, 3.0);
    const auto* bytes = reinterpret_cast<const char*>(tone.data());
    const std::size_t total = tone.size() * 2;
    // Writes of 3000 bytes: 3 s of 8000-Hz stereo is 96000 bytes in 32 writes, and file ends such
    // as 10000 fall inside a write (9000 to 12000).
    for (std::size_t at = 0; at < total; at += 3000) ASSERT_EQ(writer.Write(bytes + at, std::min<std::size_t>(3000, total - at)), TWriteResult::Ok);
    ASSERT_EQ(writer.Finish(), TWriteResult::Ok);

    // 96000 / 10000 = 9.6, so ten files, the last holding 6000 bytes of sound.
    ASSERT_EQ(writer.Files().size(), 10); // 96,000 bytes in files of 10,000
    EXPECT_EQ(writer.Files()[0], path);
    // The first file keeps its name; later ones get _2, _3 and so on before the extension.
    EXPECT_EQ(writer.Files()[1], dir.filePath("AudioOut_2013.03.03_14.05.09_2.wav"));
    EXPECT_EQ(writer.Files()[9], dir.filePath("AudioOut_2013.03.03_14.05.09_10.wav"));
    QByteArray joined;
    for (const QString& file : writer.Files()) {
        SCOPED_TRACE(file.toStdString());
        ExpectConsistentWav(file, format);
        const QByteArray content = ReadAll(file);
        EXPECT_LE(content.size() - 44, 10000);
        joined += content.mid(44);
    }
    // Joining the data parts must rebuild the input byte for byte.
    EXPECT_EQ(joined, QByteArray(bytes, qsizetype(total))) << "every sample once, in order";
}

TEST(WavFileWriter, AFullDiskEndsWithAValidFileOfWhatFitted)
{
    // A 1 MiB file system that fills fast; the test skips where it cannot be mounted.
    TFullTmpfs disk("1m");
    if (!disk.Valid()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    const QString path = disk.Path() + QStringLiteral("/AudioIn.wav");
    const TPcmFormat format{44100, 2};
    TWavFileWriter writer(path, format);
    ASSERT_TRUE(writer.Open());
    const std::vector<std::int16_t> tone = Tone(format, 440.0, 1.0);
    // Odd-sized writes, so the disk fills in the middle of one.
    const std::size_t chunk = 4 * 1111;
    const auto* bytes = reinterpret_cast<const char*>(tone.data());
    TWriteResult result = TWriteResult::Ok;
    std::size_t written = 0;
    for (int i = 0; i < 1000 && result == TWriteResult::Ok; ++i) {
        // The offset cycles inside the 1-s tone (176400 bytes) and stops one chunk short of its
        // end, so every read stays in bounds.
        const std::size_t at = (i * chunk) % (tone.size() * 2 - chunk);
        result = writer.Write(bytes + at, chunk);
        // Only accepted writes are counted, so the file size can be checked against them.
        if (result == TWriteResult::Ok) written += chunk;
    }
    ASSERT_EQ(result, TWriteResult::DiskFull);
    // After DiskFull the writer refuses any further data.
    EXPECT_EQ(writer.Write(bytes, chunk), TWriteResult::Failed) << "the recording has ended";
    EXPECT_EQ(writer.Finish(), TWriteResult::Ok);
    ExpectConsistentWav(path, format);
    // The write that hit the full disk leaves nothing behind: the size is the header plus the
    // accepted writes.
    EXPECT_EQ(QFile(path).size(), qint64(44 + written)) << "exactly the writes that fitted";
    // 4 s at 176400 bytes a second is 705600 bytes, well inside the megabyte.
    EXPECT_GT(TSoundMeasure::Of(path).seconds, 4.0);
}

class Mp3Encoder : public testing::TestWithParam<int> {};

TEST_P(Mp3Encoder, EveryFrameCarriesTheChosenRateAndTheFileDecodesToTheTone)
{
    // One run for each rate given at the instantiation below: 32, 128 and 320.
    const int bitRate = GetParam();
    QTemporaryDir dir;
    // Each format goes to its own file, named by its channel count.
    for (const TPcmFormat format : {TPcmFormat{44100, 2}, TPcmFormat{48000, 1}}) {
        SCOPED_TRACE(format.channels);
        const QString path = dir.filePath(QStringLiteral("tone%1.mp3").arg(format.channels));
        TMp3FileWriter writer(path, format, bitRate);
        ASSERT_TRUE(writer.Open());
        const std::vector<std::int16_t> tone = Tone(format, 1000.0, 3.0);
        const std::size_t total = tone.size() * 2;
        for (std::size_t at = 0; at < total; at += 4800)
            ASSERT_EQ(writer.Write(reinterpret_cast<const char*>(tone.data()) + at, std::min<std::size_t>(4800, total - at)), TWriteResult::Ok);
        ASSERT_EQ(writer.Finish(), TWriteResult::Ok);

        const QByteArray data = ReadAll(path);
        const TMp3Frames parsed = ParseMp3Frames(data);
        EXPECT_EQ(parsed.unparsed, 0) << "the file is frames and nothing else (no tag, no cut frame)";
        // 3 s is 115 or 125 frames of 1152 samples, plus the encoder's delay.
        EXPECT_GE(parsed.frames.size(), std::size_t(3 * format.rate / 1152));
        for (const TMp3Frame& f : parsed.frames) {
            ASSERT_EQ(f.bitRateKbps, bitRate);
            ASSERT_EQ(f.sampleRate, int(format.rate)) << "no resampling";
            ASSERT_EQ(f.mono, format.channels == 1);
            ASSERT_TRUE(f.original);
        }
        EXPECT_FALSE(data.contains("Xing") || data.contains("Info")) << "no VBR header";
        const TSoundMeasure heard = TSoundMeasure::OfDecoded(path);
        EXPECT_NEAR(heard.frequency, 1000.0, 20.0);
        // The RMS of a sine of amplitude 0.5 is 0.5 / √2, about −9.03 dB of full scale.
        EXPECT_NEAR(heard.RmsDb(), 20.0 * std::log10(0.5 / std::sqrt(2.0)), 0.5);
        EXPECT_NEAR(heard.seconds, 3.0, 0.1);
    }
}

// Each of the three rates runs the parameterized test once.
INSTANTIATE_TEST_SUITE_P(BitRates, Mp3Encoder, testing::Values(32, 128, 320));

TEST(Mp3Encoder, RefusesWhatTheFormatCannotCarry)
{
    EXPECT_FALSE(TMp3Encoder(44100, 2, 100).Valid()) << "100 kbit/s is no MPEG bit rate";
    // Three channels, then a zero sample rate, both refused.
    EXPECT_FALSE(TMp3Encoder(44100, 3, 128).Valid());
    EXPECT_FALSE(TMp3Encoder(0, 2, 128).Valid());
    EXPECT_TRUE(TMp3Encoder(44100, 2, 320).Valid());
}

TEST(Mp3FileWriter, AFullDiskEndsTheFileAtAWholeFrame)
{
    TFullTmpfs disk("1m");
    if (!disk.Valid()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    const QString path = disk.Path() + QStringLiteral("/AudioOut.mp3");
    const TPcmFormat format{44100, 2};
    TMp3FileWriter writer(path, format, 320);
    ASSERT_TRUE(writer.Open());
    const std::vector<std::int16_t> tone = Tone(format, 1000.0, 1.0);
    TWriteResult result = TWriteResult::Ok;
    // The whole 1-s tone is written again and again: 100 s at 320 kbit/s is about 4 MB, more than
    // the 1 MiB disk, so DiskFull must come.
    for (int i = 0; i < 100 && result == TWriteResult::Ok; ++i) result = writer.Write(tone.data(), tone.size() * 2);
    ASSERT_EQ(result, TWriteResult::DiskFull);
    EXPECT_EQ(writer.Finish(), TWriteResult::Ok);
    const TMp3Frames parsed = ParseMp3Frames(ReadAll(path));
    EXPECT_EQ(parsed.unparsed, 0);
    // A 320 kbit/s frame at 44100 Hz is about 1045 bytes, so 500 frames is about half the disk.
    EXPECT_GT(parsed.frames.size(), 500u) << "most of the megabyte holds sound";
}
