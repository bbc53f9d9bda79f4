// The encoder delay and padding FFmpeg declares in its MP3 files, read from their first frame.
#include "platform/graph/mp3_encoder_padding.h"

#include "support/media_fixtures.h"
#include "support/spawned_tool.h"

#include <gtest/gtest.h>

// Files made with FFmpeg's libmp3lame must yield their fields; the lame tool's own file and
// FFmpeg's file without the Info frame must yield nothing.
TEST(Mp3EncoderPadding, FFmpegsFieldsAreReadAndLamesAreLeftToTheParser)
{
    TMediaFixtures& media = TMediaFixtures::Instance();
    const QString wav = media.Tone(QStringLiteral("padding_tone.wav"), 440, 1.0);
    ASSERT_FALSE(wav.isEmpty());
    const QString lame = media.Path(QStringLiteral("padding_lame.mp3"));
    // The lame tool encodes the same one-second tone at 128 kbps, as a file carrying only its own
    // fields.
    ASSERT_TRUE(TSpawnedTool::Run(QStringLiteral("lame"), {"--quiet", "-b", "128", wav, lame}, 60000));
    const struct {
        const char* what;
        QString file;
        bool declared;
        int rate;
        int samplesPerFrame;
    } cases[] = {
        {"FFmpeg, MPEG-1 stereo", media.Make("padding_stereo.mp3", {"-i", wav, "-ac", "2", "-c:a", "libmp3lame", "-b:a", "128k"}), true, 44100, 1152},
        {"FFmpeg, MPEG-1 mono", media.Make("padding_mono.mp3", {"-i", wav, "-c:a", "libmp3lame", "-b:a", "128k"}), true, 44100, 1152},
        {"FFmpeg, MPEG-2 at 22.05 kHz", media.Make("padding_mpeg2.mp3", {"-i", wav, "-ar", "22050", "-c:a", "libmp3lame", "-b:a", "64k"}), true, 22050, 576},
        {"FFmpeg with a longer ID3v2 tag", media.Make("padding_tagged.mp3", {"-i", wav, "-c:a", "libmp3lame", "-metadata", "title=a title"}), true, 44100, 1152},
        {"FFmpeg without the Info frame", media.Make("padding_bare.mp3", {"-i", wav, "-c:a", "libmp3lame", "-write_xing", "0"}), false, 0, 0},
        {"LAME: the parser reads its own", lame, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.file.isEmpty());
        const auto padding = TMp3EncoderPadding::Read(c.file);
        // has_value must match declared: files without FFmpeg's fields return nullopt.
        ASSERT_EQ(padding.has_value(), c.declared);
        if (!padding) continue;
        EXPECT_EQ(padding->rate, c.rate);
        EXPECT_EQ(padding->samplesPerFrame, c.samplesPerFrame);
        // LAME's delay of 576 with the decoder's 529; the frames hold exactly the second of sound.
        EXPECT_EQ(padding->skip, 576 + 529);
        // Frames times samples per frame, less skip and padding, is exactly one second: at 44100
        // Hz, frames × 1152 − 1105 − padding = 44100.
        EXPECT_EQ(padding->frames * padding->samplesPerFrame - padding->skip - padding->padding, c.rate);
    }
    // A missing file gives nullopt rather than an error.
    EXPECT_FALSE(TMp3EncoderPadding::Read(media.Path(QStringLiteral("no such file.mp3"))).has_value());
}
