/*
 * Tests the stream_metadata helpers on the texts and zero-separated lists a stream hands back.
 * They cover ICY StreamTitle values, Ogg comment keys merged into display lines, ICY and WMA
 * station headers, and type codes mapped to extensions. List builds the zero-ended lists that the
 * cases pass in as raw char pointers.
 */
#include "source/stream_metadata.h"

#include <gtest/gtest.h>

using namespace stream_metadata;

namespace {
// Tag lists are texts each ended by a zero, the list by an empty text.
QByteArray List(std::initializer_list<const char*> texts)
{
    QByteArray list;
    // QByteArray(t) stops at t's zero, so each text gains exactly one terminator, and the final
    // extra zero ends the list: {"a", "b"} gives a\0b\0\0.
    for (const char* t : texts) list += QByteArray(t) + '\0';
    return list + '\0';
}
} // namespace

TEST(StreamMetadata, StreamTitles)
{
    const struct {
        const char* meta;
        const char* title;
    } cases[] = {
        {"StreamTitle='Artist - Song';StreamUrl='';", "Artist - Song"},
        {"StreamTitle='It''s';", "It"},
        {"StreamUrl='x';", ""},
        {"StreamTitle='", ""},
        {"StreamTitle='  padded  ';", "padded"},
        {"StreamTitle='Caf\xc3\xa9';", "Caf\u00e9"},
    };
    // The title ends at the first closing quote, so It''s gives It. An unclosed quote or a missing
    // key gives an empty title, and outer spaces are trimmed.
    for (const auto& c : cases) EXPECT_EQ(TitleFromStreamTitle(c.meta), QString::fromUtf8(c.title)) << c.meta;
    EXPECT_EQ(TitleFromStreamTitle(nullptr), QString());
}

TEST(StreamMetadata, OggCommentLines)
{
    const QByteArray all = List({"ARTIST=A", "TITLE=T", "ALBUM=L", "GENRE=G", "DATE=2001"});
    const TOggLines lines = OggLines(all.constData());
    // Artist and title are joined with " - ", and so are album and genre; the date stays on its
    // own.
    EXPECT_EQ(lines.title, QStringLiteral("A - T"));
    EXPECT_EQ(lines.album, QStringLiteral("L - G"));
    EXPECT_EQ(lines.date, QStringLiteral("2001"));
    const QByteArray titleOnly = List({"title=T"});
    // Lowercase keys are matched too, and with no artist the title stands alone.
    EXPECT_EQ(OggLines(titleOnly.constData()).title, QStringLiteral("T"));
    // With no album or genre the album line is still the bare separator.
    EXPECT_EQ(OggLines(titleOnly.constData()).album, QStringLiteral(" - "));
    // An album artist is no artist; a later comment of a key replaces the earlier one.
    const QByteArray tricky = List({"Artist=First", "ALBUMARTIST=Various", "artist=Second"});
    EXPECT_EQ(OggLines(tricky.constData()).title, QStringLiteral("Second"));
}

TEST(StreamMetadata, StationTagsFromHeaders)
{
    const QByteArray icy = List({"ICY 200 OK", "icy-name:Radio One", "Icy-Genre:Jazz"});
    const TStationTags tags = StationTags(icy.constData(), nullptr, nullptr, nullptr);
    EXPECT_EQ(tags.name, QStringLiteral("Radio One"));
    EXPECT_EQ(tags.genre, QStringLiteral("Jazz"));
    // fullTag joins every header line with CR LF, the status line included, while name and genre
    // take the text after the colon whatever the key's case.
    EXPECT_EQ(tags.fullTag, QStringLiteral("ICY 200 OK\r\nicy-name:Radio One\r\nIcy-Genre:Jazz"));
    const QByteArray wma = List({"Title=Song"});
    const QByteArray codec = List({"WMA", "9.2"});
    const TStationTags fromWma = StationTags(nullptr, nullptr, wma.constData(), codec.constData());
    EXPECT_EQ(fromWma.wmaTitle, QStringLiteral("Song"));
    // The codec list's texts are joined with a space.
    EXPECT_EQ(fromWma.wmaCodec, QStringLiteral("WMA 9.2"));
}

TEST(StreamMetadata, FileTypeNames)
{
    EXPECT_EQ(ExtensionName(0x10300), QStringLiteral("wma"));
    EXPECT_EQ(ExtensionName(0x10005), QStringLiteral("mp3"));
    EXPECT_EQ(ExtensionName(0x20004), QStringLiteral("it"));
    EXPECT_EQ(ExtensionName(0x50003), QStringLiteral("wav"));
    // An unknown type code falls back to zzz.
    EXPECT_EQ(ExtensionName(0x12345), QStringLiteral("zzz"));
}
