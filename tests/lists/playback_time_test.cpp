/*
 * Checks FillPlaybackTimes against a playlist model whose rows point at real WAV files, and skips
 * when the media-info library cannot be loaded. Wav builds each file in memory, and WriteBytes
 * stores it in a temporary folder. The first test checks which durations get filled, which are
 * kept and which are marked, and counts calls of the pause callback. The second test removes a row
 * from inside that callback and checks that filling then stops.
 */
#include "lists/playback_time.h"

#include "list_test_files.h"
#include "lists/media_info_library.h"
#include "lists/playlist_model.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// A PCM WAV file of `milliseconds` of silence: 8 kHz, mono, 8 bits.
QByteArray Wav(int milliseconds)
{
    // At 8000 samples a second and one byte per mono sample, each millisecond is 8 bytes of data,
    // so 900 ms gives 7200 bytes.
    const quint32 samples = quint32(milliseconds) * 8;
    QByteArray wav;
    // v is a by-value copy, so it can be overwritten with its little-endian form before its
    // address is appended.
    const auto u32 = [&](quint32 v) { wav.append(reinterpret_cast<const char*>(&(v = qToLittleEndian(v))), 4); };
    const auto u16 = [&](quint16 v) { wav.append(reinterpret_cast<const char*>(&(v = qToLittleEndian(v))), 2); };
    wav.append("RIFF");
    // The RIFF size counts everything after this field: "WAVE" (4 bytes), the fmt chunk (24 bytes)
    // and the data header (8 bytes), which make 36, plus the samples.
    u32(36 + samples);
    wav.append("WAVEfmt ");
    // The fmt chunk is 16 bytes long and holds format 1 (PCM), 1 channel, 8000 Hz, 8000 bytes a
    // second, 1-byte frames and 8 bits a sample.
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(8000);
    u16(1);
    u16(8);
    wav.append("data");
    u32(samples);
    // 0x80 is the midpoint of unsigned 8-bit PCM, which is silence.
    wav.append(QByteArray(int(samples), char(0x80)));
    return wav;
}

TEST(PlaybackTime, FillsEmptyDurationsAndMarksMissingFiles)
{
    if (!TMediaInfoLibrary().Loaded()) GTEST_SKIP() << "libmediainfo.so.0 is not installed";
    QTemporaryDir dir;
    WriteBytes(dir.filePath("long.wav"), Wav(62'500));
    WriteBytes(dir.filePath("short.wav"), Wav(900));
    WriteBytes(dir.filePath("notes.mp3"), "just text");
    TPlaylistModel model;
    model.Append({{dir.filePath("long.wav"), ""},
                  {dir.filePath("gone.wav"), ""},
                  {dir.filePath("short.wav"), "12:34:56"},
                  {dir.filePath("short.wav"), ""},
                  {dir.filePath("notes.mp3"), ""}});
    int pauses = 0;
    FillPlaybackTimes(model, [&] { ++pauses; });
    // 62 500 ms is 62.5 s, and the expected text shows whole seconds: 00:01:02.
    EXPECT_EQ(model.Duration(0), QStringLiteral("00:01:02"));
    // The missing file is marked "(!)". The prefilled duration is kept although it is wrong for
    // its file. 900 ms shows as 00:00:00, and text named .mp3 leaves the duration empty.
    EXPECT_EQ(model.Duration(1), QStringLiteral("(!)"));
    EXPECT_EQ(model.Duration(2), QStringLiteral("12:34:56"));
    EXPECT_EQ(model.Duration(3), QStringLiteral("00:00:00"));
    EXPECT_EQ(model.Duration(4), QString());
    // Four pauses, one for each row that started without a duration; the prefilled row adds none.
    EXPECT_EQ(pauses, 4);
}

TEST(PlaybackTime, StopsWhenRowsChangeMeanwhile)
{
    if (!TMediaInfoLibrary().Loaded()) GTEST_SKIP() << "libmediainfo.so.0 is not installed";
    QTemporaryDir dir;
    WriteBytes(dir.filePath("a.wav"), Wav(3000));
    TPlaylistModel model;
    model.Append({{dir.filePath("a.wav"), ""}, {dir.filePath("a.wav"), ""}, {dir.filePath("a.wav"), ""}});
    int pauses = 0;
    FillPlaybackTimes(model, [&] {
        // Removing a row on the second pause changes the rows while filling is under way.
        if (++pauses == 2) model.RemoveRows(0, 1);
    });
    // Both rows that remain keep empty durations, so nothing more is filled once the rows have
    // changed.
    EXPECT_EQ(model.Count(), 2);
    EXPECT_EQ(model.Duration(0), QString());
    EXPECT_EQ(model.Duration(1), QString());
}

} // namespace
