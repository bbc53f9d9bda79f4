/*
 * Tests TBassDecoder end to end on files made for each test. Load opens a file, or returns false
 * with the library's error number. GetData is then pulled in blocks until it returns a
 * non-positive count, and the PCM is timed with MSecConv and measured for pitch, loudness and peak
 * by TPcmMeasure. The cases cover encoded formats, formats from outside encoders, float output,
 * seeking, tracker modules, MIDI through a SoundFont, bad files, the static bitrate and address
 * helpers, and the data callback.
 */
#include "source/bass_decoder.h"
#include "source/bass/bass_api.h"

#include "pcm_measure.h"
#include "test_media.h"

#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace test_media;

namespace {

TBassDecoder MakeDecoder(const QString& soundFont = {})
{
    // The third argument, null here, is the data callback that the last test supplies.
    return TBassDecoder(nullptr, nullptr, nullptr, 5000, 3750, 5000, soundFont);
}

// Everything the decoder gives, up to `limit` bytes.
std::vector<std::uint8_t> DecodeAll(TBassDecoder& decoder, std::size_t limit = 64u << 20)
{
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> block(8192);
    // Stops at the first non-positive return, which the tests read as the end; the 64 MiB default
    // limit can be passed by at most one 8192-byte block.
    while (out.size() < limit) {
        const int n = decoder.GetData(block.data(), int(block.size()));
        if (n <= 0) break;
        out.insert(out.end(), block.begin(), block.begin() + n);
    }
    return out;
}

// One encoded format: the file name also gives the test-name suffix, and typeName is what
// Extension must report.
struct TFormatCase {
    const char* name;
    QStringList codec; // ffmpeg output arguments
    const char* typeName;
};

class DecodedFormat : public testing::TestWithParam<TFormatCase> {};

} // namespace

TEST_P(DecodedFormat, ToneComesOutAtItsLengthAndFrequency)
{
    const TFormatCase& c = GetParam();
    // A two-second 440 Hz tone made by ffmpeg with the case's output arguments.
    const QString file = Media().Tone(QString::fromLatin1(c.name), 440, 2.0, c.codec);
    ASSERT_FALSE(file.isEmpty());
    TBassDecoder decoder = MakeDecoder();
    int error = 0;
    ASSERT_TRUE(decoder.Load(file, error)) << c.name << " error " << error;
    EXPECT_FALSE(decoder.IsShoutcast());
    EXPECT_EQ(decoder.Extension(), QString::fromLatin1(c.typeName));
    EXPECT_NEAR(double(decoder.DurationMS()), 2000.0, 60.0) << c.name;
    const auto pcm = DecodeAll(decoder);
    // MSecConv serves as bytes per second of decoded PCM, so dividing the byte count by it gives
    // seconds.
    const double seconds = double(pcm.size()) / double(decoder.MSecConv());
    EXPECT_NEAR(seconds, 2.0, 0.06) << c.name;
    const auto measured = TPcmMeasure::Of(pcm, decoder.Channels(), decoder.BytesPerSample(), decoder.SampleRate());
    EXPECT_NEAR(measured.frequency, 440.0, 8.0) << c.name;
    EXPECT_GT(measured.rms, 0.05) << c.name;
    // Past the end, GetData must keep returning -1 rather than new data.
    EXPECT_EQ(decoder.GetData(std::vector<std::uint8_t>(64).data(), 64), -1) << "the end stays the end";
}

// The name generator drops the leading "t.", so the test names read mp3, ogg, flac and so on.
INSTANTIATE_TEST_SUITE_P(Files, DecodedFormat,
                         testing::Values(TFormatCase{"t.mp3", {"-c:a", "libmp3lame"}, "mp3"},
                                         TFormatCase{"t.ogg", {"-c:a", "libvorbis"}, "ogg"},
                                         TFormatCase{"t.flac", {"-c:a", "flac"}, "zzz"},
                                         TFormatCase{"t.opus", {"-c:a", "libopus"}, "opus"},
                                         TFormatCase{"t.m4a", {"-c:a", "aac"}, "mp4"},
                                         TFormatCase{"t.aac", {"-c:a", "aac", "-f", "adts"}, "aac"},
                                         TFormatCase{"t.wav", {"-c:a", "pcm_s16le"}, "wav"},
                                         TFormatCase{"t.wv", {"-c:a", "wavpack"}, "zzz"}),
                         [](const auto& info) { return std::string(info.param.name).substr(2); });

// Formats only outside encoders write. The length of an SV8 file comes from its stream header
// (FFmpeg's estimate is short: 1.67 s for this tone).
TEST(BassDecoder, MusepackAndMonkeysAudioDecode)
{
    const struct {
        QString file;
        std::uint32_t channelType;
    } cases[] = {{MusepackTone(), bass::kTypeMpc}, {MonkeysAudioTone(), bass::kTypeApe}};
    for (const auto& c : cases) {
        ASSERT_FALSE(c.file.isEmpty()) << "the encoder failed for type " << std::hex << c.channelType;
        TBassDecoder decoder = MakeDecoder();
        int error = 0;
        ASSERT_TRUE(decoder.Load(c.file, error)) << c.file.toStdString() << " error " << error;
        // The decoder names neither type; the library layer under it tells them apart.
        const TBassHandle probe = BASS_StreamCreateFile(c.file.toUtf8().constData(), 0, 0, bass::kStreamDecode);
        TBassChannelInfo info;
        ASSERT_TRUE(BASS_ChannelGetInfo(probe, &info));
        EXPECT_EQ(info.ctype, c.channelType);
        BASS_StreamFree(probe);
        // The length must be exactly 2000 ms here, stricter than the 60 ms allowed for the
        // ffmpeg-made formats.
        EXPECT_EQ(decoder.DurationMS(), 2000) << c.file.toStdString();
        const auto pcm = DecodeAll(decoder);
        EXPECT_NEAR(double(pcm.size()) / double(decoder.MSecConv()), 2.0, 0.06) << c.file.toStdString();
        const auto measured = TPcmMeasure::Of(pcm, decoder.Channels(), decoder.BytesPerSample(), decoder.SampleRate());
        EXPECT_NEAR(measured.frequency, 440.0, 15.0) << c.file.toStdString();
        EXPECT_GT(measured.rms, 0.05) << c.file.toStdString();
    }
}

TEST(BassDecoder, FloatOutputWhenAvailable)
{
    const QString file = Media().Tone("t.mp3", 440, 2.0, {"-c:a", "libmp3lame"});
    TBassDecoder decoder = MakeDecoder();
    int error = 0;
    ASSERT_TRUE(decoder.Load(file, error));
    // The decoder is expected to give float samples, so each sample takes four bytes and one
    // second of this one-channel tone is 44100 × 1 × 4 = 176400 bytes.
    EXPECT_TRUE(decoder.Float());
    EXPECT_EQ(decoder.BytesPerSample(), 4);
    EXPECT_EQ(decoder.MSecConv(), 44100 * 1 * 4);
}

TEST(BassDecoder, SeekingLandsOnTheAskedPosition)
{
    const struct {
        const char* name;
        QStringList codec;
    } cases[] = {{"t.flac", {"-c:a", "flac"}}, {"t.mp3", {"-c:a", "libmp3lame"}}, {"t.ogg", {"-c:a", "libvorbis"}}, {"t.m4a", {"-c:a", "aac"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = Media().Tone(QString::fromLatin1(c.name), 440, 2.0, c.codec);
        TBassDecoder decoder = MakeDecoder();
        int error = 0;
        // What the whole file decodes to (an encoder's padding at the end included).
        ASSERT_TRUE(decoder.Load(file, error));
        // The first full decode drains the decoder, so it is loaded again before seeking; the
        // measured whole length includes any end padding.
        const double whole = double(DecodeAll(decoder).size()) / double(decoder.MSecConv());
        ASSERT_TRUE(decoder.Load(file, error));
        decoder.SetPositionMS(1500);
        // The reported position must equal the request exactly.
        EXPECT_EQ(decoder.PositionMS(), 1500);
        const auto rest = DecodeAll(decoder);
        // The remainder must be the whole minus 1.5 s within 5 ms: a file that decodes to 2.03 s
        // must leave between 0.525 and 0.535 s.
        EXPECT_NEAR(double(rest.size()) / double(decoder.MSecConv()), whole - 1.5, 0.005);
        // Clean from its first sample: a decoder started cold (MP3 without its bit reservoir)
        // puts a gap there that moves the measured pitch by some 50 Hz (an encoder's padding at
        // the end moves it by up to 15).
        const auto measured = TPcmMeasure::Of(rest, decoder.Channels(), decoder.BytesPerSample(), decoder.SampleRate());
        EXPECT_NEAR(measured.frequency, 440.0, 15.0);
    }
}

TEST(BassDecoder, ModuleRendersThroughTheTrackerLibraryWhateverTheCase)
{
    // The upper-case extension checks that the tracker path is taken whatever the case of the
    // name, while Extension still reports lower-case mod.
    const QString file = Write(QStringLiteral("square.MOD"), SquareWaveModule());
    TBassDecoder decoder = MakeDecoder();
    int error = 0;
    ASSERT_TRUE(decoder.Load(file, error)) << error;
    EXPECT_EQ(decoder.Extension(), QStringLiteral("mod"));
    EXPECT_NEAR(double(decoder.DurationMS()), 7680.0, 30.0);
    const auto pcm = DecodeAll(decoder);
    EXPECT_NEAR(double(pcm.size()) / double(decoder.MSecConv()), 7.68, 0.05);
    const auto measured = TPcmMeasure::Of(pcm, decoder.Channels(), decoder.BytesPerSample(), decoder.SampleRate());
    // The expected pitch works out to 7093789.2 / 856 / 32, about 259 Hz, checked within 6 Hz.
    EXPECT_NEAR(measured.frequency, 7093789.2 / 856 / 32, 6.0);
    EXPECT_GT(measured.rms, 0.05);
}

TEST(BassDecoder, MidiPlaysAudiblyWithTheSoundFont)
{
    const QString font = QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2");
    // Without the SoundFont file the test is skipped, not failed.
    if (!QFile::exists(font)) GTEST_SKIP() << "no SoundFont";
    const QString file = Write(QStringLiteral("note.mid"), OneNoteMidi());
    TBassDecoder decoder = MakeDecoder(font);
    int error = 0;
    ASSERT_TRUE(decoder.Load(file, error)) << error;
    EXPECT_EQ(decoder.Extension(), QStringLiteral("midi"));
    EXPECT_NEAR(double(decoder.DurationMS()), 1000.0, 5.0);
    const auto pcm = DecodeAll(decoder);
    const auto measured = TPcmMeasure::Of(pcm, decoder.Channels(), decoder.BytesPerSample(), decoder.SampleRate());
    EXPECT_GT(measured.rms, 0.01);
}

TEST(BassDecoder, MidiIsAsLoudAsOtherMusicWithoutClippingItsDensestPassages)
{
    const QString font = QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2");
    if (!QFile::exists(font)) GTEST_SKIP() << "no SoundFont";
    const struct {
        const char* name;
        std::vector<TMidiVoice> voices;
        double minimumRms; // a decoded MP3 of ordinary music lies around 0.1 to 0.25
    } cases[] = {
        {"piano.mid", {{0, 0, {69}, 90}}, 0.02},
        {"band.mid", {{0, 0, {60, 64, 67}, 90}, {1, 33, {36}, 100}, {2, 48, {72, 76}, 80}, {9, 0, {36, 42}, 100}}, 0.07},
        // An orchestra's forte: fifteen notes at once over drums.
        {"tutti.mid",
         {{0, 0, {48, 60, 64, 67}, 110}, {1, 48, {55, 64, 72}, 110}, {2, 61, {48, 55, 60}, 110}, {3, 52, {64, 67}, 100},
          {4, 33, {36}, 110}, {9, 0, {36, 42, 49}, 110}},
         0.12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Denser voice sets must reach a higher RMS while the peak stays under 0.99, so loudness
        // is gained without clipping.
        const QString file = Write(QString::fromLatin1(c.name), ChordsMidi(c.voices, 8));
        TBassDecoder decoder = MakeDecoder(font);
        int error = 0;
        ASSERT_TRUE(decoder.Load(file, error)) << error;
        const auto pcm = DecodeAll(decoder);
        const auto measured = TPcmMeasure::Of(pcm, decoder.Channels(), decoder.BytesPerSample(), decoder.SampleRate());
        EXPECT_GT(measured.rms, c.minimumRms);
        EXPECT_LT(measured.peak, 0.99) << "unclipped";
    }
}

TEST(BassDecoder, BadFilesFailWithTheLibrarysNumber)
{
    QByteArray random(20000, '\0');
    QRandomGenerator generator(8);
    // A seeded generator makes the random bytes, and so the failures, the same on every run.
    for (char& c : random) c = char(generator.bounded(256));
    const QString mp3 = Media().Tone("t.mp3", 440, 2.0, {"-c:a", "libmp3lame"});
    QFile whole(mp3);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    struct TCase {
        QString file;
        int error;
    } cases[] = {
        {Media().Path("missing.mp3"), bass::kErrorFileOpen},
        {Write("empty.mp3", {}), bass::kErrorFileFormat},
        {Write("random.flac", random), bass::kErrorFileFormat},
        {Write("random.xm", random), bass::kErrorFileFormat},
        {Write("random.mid", "MThd" + random), bass::kErrorFileFormat},
        {Write("song.ofr", "OFR " + random), bass::kErrorFileFormat},
    };
    // A missing file must fail with the open error; every other case must fail format detection,
    // including files that start with a header-like tag ("MThd", "OFR ") followed by noise.
    for (const TCase& c : cases) {
        TBassDecoder decoder = MakeDecoder();
        int error = 0;
        // Load reports failure by returning false and writing the library's error number into
        // error.
        EXPECT_FALSE(decoder.Load(c.file, error)) << c.file.toStdString();
        EXPECT_EQ(error, c.error) << c.file.toStdString();
    }
    // A cut file decodes what it holds and ends.
    const QString cut = Write("cut.mp3", whole.read(whole.size() / 3));
    TBassDecoder decoder = MakeDecoder();
    int error = 0;
    ASSERT_TRUE(decoder.Load(cut, error));
    const auto pcm = DecodeAll(decoder);
    EXPECT_GT(pcm.size(), 0u);
    EXPECT_LT(double(pcm.size()) / double(decoder.MSecConv()), 1.0);
}

TEST(BassDecoder, FileBitrateRoundsHalvesUp)
{
    // Bitrate in kbit/s from bytes and seconds: 2880000 × 8 / 180 / 1000 = 128 exactly, and
    // 2891250 gives 128.5, which rounds up to 129. A zero duration gives 0 instead of a division
    // by zero.
    EXPECT_EQ(TBassDecoder::FileBitrate(2880000, 180.0), 128);
    EXPECT_EQ(TBassDecoder::FileBitrate(2891250, 180.0), 129);
    EXPECT_EQ(TBassDecoder::FileBitrate(1000, 0.0), 0);
}

TEST(BassDecoder, IcyxAddressesOpenAsHttp)
{
    // Only the icyx scheme is rewritten to http; host, port and path pass through unchanged.
    EXPECT_EQ(TBassDecoder::OpenedName(QStringLiteral("icyx://radio.example:8000/live")), QStringLiteral("http://radio.example:8000/live"));
}

TEST(BassDecoder, NothingDecodedCallsNoDataCallback)
{
    int calls = 0;
    // The third constructor argument is a data callback, and counting its calls shows when
    // decoding handed out data.
    TBassDecoder decoder(nullptr, nullptr, [&](const void*, std::uint32_t) { ++calls; }, 5000, 3750, 5000, {});
    const QString file = Media().Tone("t.wav", 440, 2.0, {"-c:a", "pcm_s16le"});
    int error = 0;
    ASSERT_TRUE(decoder.Load(file, error));
    std::vector<std::uint8_t> block(2048);
    // Drains the file completely, so every later call finds nothing.
    while (decoder.GetData(block.data(), 2048) > 0) {}
    const int before = calls;
    EXPECT_GT(before, 0);
    EXPECT_EQ(decoder.GetData(block.data(), 2048), -1);
    // The call that returns -1 must not invoke the callback, so the count stays where draining
    // left it.
    EXPECT_EQ(calls, before);
}
