// M4A files: their content read from the movie box, and played through the graph to the sample.
#include "platform/graph/mp4_audio_track.h"

#include "platform/graph/decoder_filter.h"
#include "platform/graph/element_filter.h"
#include "platform/graph/filter_class_ids.h"
#include "platform/graph/media_graph.h"
#include "platform/graph/splitter_filter.h"
#include "support/file_bytes.h"
#include "support/media_fixtures.h"
#include "support/wait_until.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <gst/audio/audio.h>
#include <gtest/gtest.h>
#include <taglib/mp4file.h>

namespace {

TMediaFixtures& Media() { return TMediaFixtures::Instance(); }

constexpr int kRate = 44100;
constexpr int kContent = 66150; // 1.5 s
constexpr double kAmplitude = 0.5;
// Where the encoder has settled after the sine's sudden start.
constexpr std::int64_t kSettled = 3000;

// The expected value of a sample: the same 1 kHz sine of amplitude 0.5 that aevalsrc generates,
// indexed from the content's first sample.
double Sine(std::int64_t sample) { return kAmplitude * std::sin(2 * M_PI * 1000.0 * double(sample) / kRate); }

QString SineM4a(const QString& name, const QStringList& muxing = {})
{
    // A 1.5 s mono 1 kHz sine at 44.1 kHz, 66150 samples, encoded as AAC with an eng language tag;
    // muxing appends container options such as turning off the edit list.
    return Media().Make(name, QStringList{"-f", "lavfi", "-i", QStringLiteral("aevalsrc=%1*sin(2*PI*1000*t):s=%2:d=1.5").arg(kAmplitude).arg(kRate),
                                          "-c:a", "aac", "-b:a", "192k", "-metadata:s:a:0", "language=eng"} + muxing);
}

std::optional<TMp4AudioTrack> OfBytes(const QByteArray& bytes)
{
    return TMp4AudioTrack::OfFile(
        [&](std::uint64_t offset, std::size_t size, std::uint8_t* out) {
            // Ranges beyond the buffer are refused; the comparison is written as size > total −
            // offset so that a huge offset plus size cannot overflow.
            if (offset > std::uint64_t(bytes.size()) || size > std::uint64_t(bytes.size()) - offset) return false;
            std::memcpy(out, bytes.constData() + offset, size);
            return true;
        },
        std::uint64_t(bytes.size()));
}

// The decoded samples of a file from `fromMs` to its end, through the splitter and the decoder,
// and the name the splitter gives its stream.
struct TDecoded {
    std::vector<float> samples;
    QString name;
};
TDecoded Decoded(const QString& file, qint64 fromMs)
{
    TMediaGraph graph;
    auto* splitter = static_cast<TSplitterFilter*>(
        graph.AddFilter(std::make_unique<TSplitterFilter>(TSplitterFilter::TMode::Parse), QStringLiteral("LAV Splitter Source")));
    TGraphFilter* decoder = graph.AddFilter(std::make_unique<TDecoderFilter>(filter_class::kAudioDecoder, TFilterRole::AudioDecoder, true),
                                            QStringLiteral("LAV Audio Decoder"));
    // fakesink with sync off takes buffers as fast as they come, so decoding is not paced in real
    // time.
    GstElement* sinkElement = gst_element_factory_make("fakesink", nullptr);
    g_object_set(sinkElement, "sync", FALSE, nullptr);
    TGraphFilter* sink = graph.AddFilter(std::make_unique<TElementFilter>(QUuid(), TFilterRole::Other, sinkElement), QStringLiteral("Counter"));
    TDecoded decoded;
    std::vector<float>& samples = decoded.samples;
    GstPad* sinkPad = sink->Pin(TPinDirection::Input, 0);
    // The probe sees buffers and flush events: a flush stop from a seek clears what was gathered,
    // so only samples from the seek target onward are kept.
    gst_pad_add_probe(sinkPad, GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_FLUSH), [](GstPad* pad, GstPadProbeInfo* info, gpointer data) {
        auto& samples = *static_cast<std::vector<float>*>(data);
        if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_EVENT_FLUSH) {
            if (GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) == GST_EVENT_FLUSH_STOP) samples.clear();
            return GST_PAD_PROBE_OK;
        }
        GstCaps* caps = gst_pad_get_current_caps(pad);
        GstAudioInfo format;
        const bool known = caps && gst_audio_info_from_caps(&format, caps);
        if (caps) gst_caps_unref(caps);
        // A mono stream: planar or interleaved, the samples follow each other.
        if (!known || GST_AUDIO_INFO_FORMAT(&format) != GST_AUDIO_FORMAT_F32LE || GST_AUDIO_INFO_CHANNELS(&format) != 1) return GST_PAD_PROBE_OK;
        GstMapInfo map;
        GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
        gst_buffer_map(buffer, &map, GST_MAP_READ);
        const auto* values = reinterpret_cast<const float*>(map.data);
        // map.size / 4 floats are appended in order.
        samples.insert(samples.end(), values, values + map.size / sizeof(float));
        gst_buffer_unmap(buffer, &map);
        return GST_PAD_PROBE_OK;
    }, &samples, nullptr);
    // On failure an empty result comes back after recording a failure, so the caller's checks then
    // fail on an empty sample list.
    if (graph.LoadSource(splitter, file) != hr::S_OK || graph.ConnectPins(splitter, 0, decoder, 0) != hr::S_OK ||
        graph.ConnectPins(decoder, 0, sink, 0) != hr::S_OK) {
        ADD_FAILURE() << "cannot build the graph";
        return {};
    }
    // The seek happens in a prerolled, paused graph; the flush it causes drops the samples
    // gathered before it.
    graph.Pause();
    graph.WaitForState(5000);
    if (fromMs > 0) {
        graph.SetPositionMs(fromMs);
        graph.WaitForState(5000);
    }
    QSignalSpy complete(&graph, &TMediaGraph::graphComplete);
    graph.Run();
    EXPECT_TRUE(WaitUntil([&] { return !complete.isEmpty(); }, 10000));
    graph.Stop();
    // The stream name is read after the graph has stopped.
    decoded.name = splitter->StreamInfo(0).name;
    return decoded;
}

} // namespace

TEST(Mp4AudioTrack, TheContentIsWhatTheEditListOrITunSMPBDeclares)
{
    QTemporaryDir dir;
    // Without an edit list FFmpeg declares nothing: iTunes' field then says where the content lies.
    const QString bare = SineM4a(QStringLiteral("bare.m4a"), {"-use_editlist", "0"});
    const QString itunes = dir.filePath(QStringLiteral("itunes.m4a"));
    ASSERT_TRUE(QFile::copy(bare, itunes));
    {
        TagLib::MP4::File file(itunes.toLocal8Bit().constData());
        ASSERT_TRUE(file.isValid());
        // The iTunSMPB fields are hex: the second, 0x400, is the 1024-sample priming the test
        // expects as the start, and the fourth is the content length, 66150 written as 16 hex
        // digits.
        const TagLib::String smpb = QStringLiteral(" 00000000 00000400 00000000 %1 00000000").arg(kContent, 16, 16, QLatin1Char('0')).toStdString();
        file.tag()->setItem("----:com.apple.iTunes:iTunSMPB", TagLib::MP4::Item(TagLib::StringList(smpb)));
        ASSERT_TRUE(file.save());
    }
    const struct {
        const char* what;
        QString file;
        std::optional<std::int64_t> start; // nullopt: the file is not one of ours
    } cases[] = {
        {"FFmpeg's edit list", SineM4a(QStringLiteral("edited.m4a")), 1024},
        {"iTunSMPB", itunes, 1024},
        {"neither: the table as it is", bare, 0},
        {"video", Media().Make(QStringLiteral("video.mp4"), {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=25:d=1", "-f", "lavfi", "-i",
                                                             "sine=d=1", "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac"}), std::nullopt},
        {"two audio tracks", Media().Make(QStringLiteral("two.m4a"), {"-f", "lavfi", "-i", "sine=d=1", "-f", "lavfi", "-i", "sine=d=1",
                                                                      "-map", "0", "-map", "1", "-c:a", "aac"}), std::nullopt},
        {"ALAC", Media().Make(QStringLiteral("alac.m4a"), {"-f", "lavfi", "-i", "sine=d=1", "-c:a", "alac"}), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.file.isEmpty());
        const auto track = TMp4AudioTrack::Read(c.file);
        // Video, a second audio track or ALAC make Read return nullopt.
        ASSERT_EQ(track.has_value(), c.start.has_value());
        if (!track) continue;
        EXPECT_EQ(track->rate, std::uint32_t(kRate));
        EXPECT_EQ(track->channels, 1);
        EXPECT_EQ(track->language, "eng");
        EXPECT_EQ(track->contentStart, *c.start);
        // FFmpeg cuts the last frame's time to the content's end; with nothing declared the
        // priming counts as content.
        EXPECT_EQ(track->ContentSamples(), kContent + 1024 - *c.start);
        EXPECT_EQ(track->ClipStart(0, track->contentStart), *c.start);
        EXPECT_EQ(track->EndFrame(), track->frames.size()) << "every frame is sent";
        // ClipEnd of the last frame trims whatever of that frame's 1024 samples lies past
        // contentEnd.
        EXPECT_EQ(track->ClipEnd(track->frames.size() - 1, track->contentStart), track->frames.back().start + 1024 - track->contentEnd);
    }
}

TEST(Mp4AudioTrack, DamagedMovieBoxesAreRefusedWithoutReadingPastThem)
{
    const QByteArray whole = ReadBytes(SineM4a(QStringLiteral("edited.m4a")));
    ASSERT_TRUE(OfBytes(whole).has_value());
    // The offset of the moov box's size field, four bytes before its type.
    const qsizetype moov = whole.indexOf("moov") - 4;
    ASSERT_GT(moov, 0);
    // Finds a box type after moov and overwrites bytes counted from the end of the type (at + 4),
    // so an offset of −8 reaches the box's own size field; if the type is not found the bytes stay
    // unchanged.
    const auto patched = [&](const char* box, int offset, const QByteArray& value) {
        QByteArray bytes = whole;
        const qsizetype at = bytes.indexOf(box, moov);
        if (at > 0) bytes.replace(at + 4 + offset, value.size(), value);
        return bytes;
    };
    const QByteArray huge("\xff\xff\xff\xff", 4);
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"sample count past any limit", patched("stsz", 8, huge)},
        {"time entries past the box", patched("stts", 4, huge)},
        {"chunk offsets past the file", patched("stco", 8, huge)},
        {"chunk runs past the box", patched("stsc", 4, huge)},
        {"a box larger than its parent", patched("stbl", -8, huge)},
        {"a box of size 4", patched("mdia", -8, QByteArray("\0\0\0\4", 4))},
        {"edit list entries past the box", patched("elst", 4, huge)},
        {"a descriptor longer than its box", patched("esds", 5, QByteArray("\x7f", 1))},
        {"priming beyond the frames", patched("elst", 12, QByteArray("\x7f\0\0\0", 4))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Guards against a patch that found no box and left the file as it was.
        ASSERT_NE(c.bytes, whole);
        EXPECT_FALSE(OfBytes(c.bytes).has_value());
    }
    // Cut anywhere in the movie box: refused, never read beyond the end.
    for (qsizetype size = moov; size < whole.size(); size += 7) EXPECT_FALSE(OfBytes(whole.left(size)).has_value()) << size;
}

TEST(Mp4AudioTrack, TheGraphDecodesTheContentToTheSampleFromTheStartAndAfterASeek)
{
    const QString file = SineM4a(QStringLiteral("edited.m4a"));
    ASSERT_FALSE(file.isEmpty());
    for (const qint64 fromMs : {0, 500}) {
        SCOPED_TRACE(fromMs);
        // The index of the first expected sample: 500 ms × 44100 / 1000 = 22050.
        const std::int64_t first = fromMs * kRate / 1000;
        const TDecoded decoded = Decoded(file, fromMs);
        const std::vector<float>& samples = decoded.samples;
        EXPECT_EQ(decoded.name, QStringLiteral("A: [en] (MPEG-4 AAC audio)")) << "named as the MP4 demuxer names it";
        // From 0 ms about 66150 samples, from 500 ms about 44100, each within 2.
        EXPECT_NEAR(double(samples.size()), double(kContent - first), 2) << "the priming dropped, every frame decoded";
        // The sound is the sine from where it was asked for: one sample off would be 0.07 off.
        // (The encoder leaves 0.06 of error where the sine starts, as FFmpeg decodes it too.)
        double worst = 0;
        for (std::size_t i = 0; i < samples.size(); ++i)
            if (first + std::int64_t(i) >= kSettled) worst = std::max(worst, std::abs(samples[i] - Sine(first + std::int64_t(i))));
        EXPECT_LT(worst, 0.01);
        // Prints the count and the largest difference even when the test passes, for inspection.
        std::printf("[ m4a      ] from %lld ms: %zu samples, largest difference from the sine %.4f\n", static_cast<long long>(fromMs), samples.size(), worst);
    }
}
