// The SoundFont's descriptive fields from its INFO list.
#include "source/bass/sound_font_info.h"

#include <gtest/gtest.h>

namespace {

// Writes the bytes lowest first: 0x12345678 becomes 78 56 34 12.
QByteArray Le32(quint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}

// Gives the id, the size and the payload.
QByteArray Chunk(const char* id, const QByteArray& data)
{
    QByteArray chunk = QByteArray(id, 4) + Le32(quint32(data.size())) + data;
    // Chunks keep even sizes: an odd payload gets one zero pad byte that the size field leaves
    // out, so "Odd" has size 3 but takes 12 bytes in all.
    if (data.size() % 2) chunk += '\0';
    return chunk;
}

// A SoundFont's head: RIFF "sfbk" with its INFO list and an empty sample list.
QByteArray SoundFont(const QByteArray& infoChunks)
{
    const QByteArray info = Chunk("LIST", "INFO" + infoChunks);
    // The form size covers the "sfbk" type and both lists, but not the 8-byte RIFF header in front
    // of it.
    const QByteArray body = "sfbk" + info + Chunk("LIST", "sdta");
    return "RIFF" + Le32(quint32(body.size())) + body;
}

} // namespace

TEST(SoundFontInfo, TheInfoFieldsOfTheShippedFontAndDamagedOrForeignFiles)
{
    // Needs the font file at this system path; the assertion stops the test when the file cannot
    // be read.
    const auto fluid = ReadSoundFontInfo(QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2"));
    ASSERT_TRUE(fluid);
    EXPECT_EQ(fluid->name, QStringLiteral("Fluid R3 GM"));
    EXPECT_EQ(fluid->copyright, QStringLiteral("Frank Wen 2000-2002, 2008; Toby Smithe 2008"));
    EXPECT_EQ(fluid->comment, QStringLiteral("Licensed under the MIT License."));

    // Every valid case carries this ifil chunk, and the "no version" case shows that a font
    // without one is rejected.
    const QByteArray version = Chunk("ifil", QByteArray("\x02\x00\x01\x00", 4));
    const struct {
        const char* what;
        QByteArray bytes;
        bool valid;
        const char* name;
    } cases[] = {
        {"fields", SoundFont(version + Chunk("INAM", "Piano\0") + Chunk("ICMT", "one\r\ntwo\0")), true, "Piano"},
        {"odd-sized chunk padded", SoundFont(version + Chunk("INAM", "Odd") + Chunk("ICOP", "(c)\0")), true, "Odd"},
        {"Latin-1 text", SoundFont(version + Chunk("INAM", "Caf\xe9\0")), true, "Caf\xc3\xa9"},
        {"no version", SoundFont(Chunk("INAM", "Piano\0")), false, ""},
        {"a WAV file", "RIFF" + Le32(36) + "WAVEfmt " + Le32(16) + QByteArray(16, '\0'), false, ""},
        {"a chunk past its list", SoundFont(version + QByteArray("INAM") + Le32(5000) + "x"), false, ""},
        {"empty", QByteArray(), false, ""},
        {"form longer than the file", "RIFF" + Le32(1 << 30) + "sfbk" + Chunk("LIST", "INFO" + version), false, ""},
    };
    for (const auto& c : cases) {
        // The whole array is passed with its own size, so the last cases give sizes that reach
        // past the bytes actually there.
        const auto info = ParseSoundFontInfo(c.bytes, c.bytes.size());
        ASSERT_EQ(info.has_value(), c.valid) << c.what;
        if (info) {
            EXPECT_EQ(info->name, QString::fromUtf8(c.name)) << c.what;
        }
    }
    // The comment keeps its CR LF pair and loses its terminating zero.
    EXPECT_EQ(ParseSoundFontInfo(cases[0].bytes, cases[0].bytes.size())->comment, QStringLiteral("one\r\ntwo"));
    EXPECT_FALSE(ReadSoundFontInfo(QStringLiteral("/nonexistent/font.sf2")));
}

