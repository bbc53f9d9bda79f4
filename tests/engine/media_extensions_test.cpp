/*
 * Tests the extension rules and tables. FileExtension takes the lower-cased extension of a path's
 * last component. The drop, scan and folder-navigation tables decide whether an extension counts
 * as media in each place. SpecialFileKind sorts playlists, shortcuts, DVD and cue files. The
 * tables routed to the BASS layer must lie within the drop table. IsStreamAddress spots a network
 * scheme anywhere in a text.
 */
#include "engine/address_scheme.h"
#include "engine/media_extensions.h"

#include <QLocale>
#include <span>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(MediaExtensions, ExtensionRuleAndTables)
{
    const struct {
        QString name;
        QString extension;
        // The three flags may differ per extension. For example, ".mpls" is accepted dropped and
        // when navigating but not when scanning, and ".bdmv" only when dropped.
        bool drop, scan, navigate;
    } cases[] = {
        {"/m/CLIP.MKV", ".mkv", true, true, true},
        {"/m/clip.mkv.txt", ".txt", false, false, false},
        {"/m/noextension", "", false, false, false},
        {"/m/v1.0/noextension", "", false, false, false},  // a dot in a folder does not count
        {"/m/trailing.", ".", false, false, false},
        {"/m/.mp3", ".mp3", true, true, true},
        {"/m/tune.MP+", ".mp+", true, false, false}, // accepted dropped, passed by in folders
        {"/m/tune.mp", ".mp", false, true, true},    // the other way round
        {"/m/00001.mpls", ".mpls", true, false, true},
        {"/m/index.bdmv", ".bdmv", true, false, false},
        {"/m/rec.DVR-MS", ".dvr-ms", true, true, true},
        {"/m/playlist.m3u", ".m3u", false, false, false},
        {"bare.ogg", ".ogg", true, true, true},
        {u"/m/FILM.M\u212AV"_s, ".mkv", true, true, true},  // the Kelvin sign lower-cases to "k"
    };
    for (const auto& c : cases) {
        // Only the last component's final dot counts. "trailing." gives ".", a name that is all
        // extension such as ".mp3" still has one, and no dot gives an empty string. The Kelvin
        // sign case expects full Unicode lower-casing.
        EXPECT_EQ(FileExtension(c.name), c.extension) << c.name.toStdString();
        // Lookups lower-case the extension themselves.
        const QStringView extension = ExtensionAsWritten(c.name);
        EXPECT_EQ(IsDropExtension(extension), c.drop) << c.name.toStdString();
        EXPECT_EQ(IsMediaExtension(extension), c.scan) << c.name.toStdString();
        EXPECT_EQ(IsFolderNavigationExtension(extension), c.navigate) << c.name.toStdString();
    }
}

TEST(MediaExtensions, LowerCasingIgnoresTheUsersLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // Under a Turkish default locale the dotted and dotless i's lower-case differently. The result
    // must still be ".avi", so lower-casing does not use the default locale.
    const QString extension = FileExtension(u"/m/FILM.AVI");
    QLocale::setDefault(before);
    EXPECT_EQ(extension, QStringLiteral(".avi"));
}

TEST(MediaExtensions, SpecialFiles)
{
    const struct {
        const char* name;
        TSpecialFile kind;
    } cases[] = {
        {"/d/Film.LNK", TSpecialFile::Shortcut}, {"/d/a.asx", TSpecialFile::Asx}, {"/d/a.Pls", TSpecialFile::Pls},
        {"/d/a.m3u", TSpecialFile::M3u},         {"/d/a.xspf", TSpecialFile::Xspf}, {"/d/VIDEO_TS.IFO", TSpecialFile::Dvd},
        {"/d/a.M3U8", TSpecialFile::M3u},        {"/d/a.mp3", TSpecialFile::None},       {"/d/a.m3u9", TSpecialFile::None},
        {"/d/Album.CUE", TSpecialFile::CueSheet},
    };
    // Case is ignored, ".m3u8" counts as M3u, and ".m3u9" does not, so matching is on the whole
    // extension rather than a prefix.
    for (const auto& c : cases) EXPECT_EQ(SpecialFileKind(ExtensionAsWritten(QString::fromUtf8(c.name))), c.kind) << c.name;
}

// Whatever is routed to our own decoding layer must also be accepted as media when dropped.
TEST(MediaExtensions, DecoderRoutesOnlyMedia)
{
    // Wrapping each array in a span lets one loop walk three tables of different lengths.
    for (auto table : {std::span<const std::u16string_view>(BassOnlyExtensions),
                       std::span<const std::u16string_view>(BassMidiExtensions),
                       std::span<const std::u16string_view>(BassFallbackExtensions)})
        for (std::u16string_view e : table) {
            // Each u16string_view is viewed as a QStringView without copying, its size cast to
            // qsizetype.
            const QStringView extension(e.data(), qsizetype(e.size()));
            EXPECT_TRUE(IsDropExtension(extension)) << extension.toString().toStdString();
        }
}

TEST(MediaExtensions, MidiNeedsASoundFont)
{
    // Tracker formats such as ".xm" count as BASS-only whatever the second argument is. ".mid"
    // counts only when it is true, and ".mp3" never does.
    EXPECT_TRUE(IsBassOnlyExtension(u".xm", false));
    EXPECT_FALSE(IsBassOnlyExtension(u".mid", false));
    EXPECT_TRUE(IsBassOnlyExtension(u".mid", true));
    EXPECT_FALSE(IsBassOnlyExtension(u".mp3", true));
    EXPECT_TRUE(IsBassFallbackExtension(u".mp+"));
    EXPECT_FALSE(IsBassFallbackExtension(u".mkv"));
}

TEST(AddressScheme, SchemeAnywhereInAnyCase)
{
    const struct {
        const char* text;
        bool stream;
    } cases[] = {
        {"http://radio.example/live", true}, {"RTSP://cam.example/1", true}, {"Station mms://x.example", true},
        {"ftp://files.example/a.mp3", true}, {"/home/u/http.mp3", false},    {"http:/one-slash", false},
        {"file:///home/u/a.mp3", false},     {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsStreamAddress(QString::fromUtf8(c.text)), c.stream) << c.text;
}
