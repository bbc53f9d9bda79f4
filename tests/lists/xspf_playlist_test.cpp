/*
 * Tests ReadXspfStations, which turns the bytes of an XSPF playlist into stations that all carry
 * the playlist's own title, plus an optional error. Table-driven cases cover where the title sits,
 * trimming of locations, text encodings, and malformed input. For malformed input, stations read
 * before the fault are kept and the error is named SInvalidContent.
 */
#include "lists/xspf_playlist.h"

#include "list_test_files.h"

#include <gtest/gtest.h>

// In the first case the track title "ignored" gives way to the playlist title, and &amp; decodes
// to &. The padded mms location is trimmed, and only a track's first location counts. The track
// with no location gives no station, so three tracks yield two stations. A title placed after the
// track list still names the stations read before it. A title nested in an extension is not the
// playlist's.
TEST(XspfPlaylist, StationsNamedAfterThePlaylist)
{
    const struct {
        const char* what;
        QByteArray xspf;
        std::vector<TStation> expected;
    } cases[] = {
        {"title and tracks",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\">\n"
         "<title>Jazz &amp; more</title>\n<trackList>\n"
         "<track><title>ignored</title><location>http://a.example/1</location></track>\n"
         "<track><location>\n  mms://b.example/2\n</location><location>http://second/</location></track>\n"
         "<track><title>no location</title></track>\n"
         "</trackList>\n</playlist>\n",
         {{"Jazz & more", "http://a.example/1"}, {"Jazz & more", "mms://b.example/2"}}},
        {"no title",
         "<playlist><trackList><track><location>http://a/1</location></track></trackList></playlist>",
         {{"", "http://a/1"}}},
        {"title after the track list",
         "<playlist><trackList><track><location>http://a/1</location></track></trackList><title>Late</title></playlist>",
         {{"Late", "http://a/1"}}},
        {"no track list", "<playlist><title>Empty</title></playlist>", {}},
        {"nested titles are not the playlist's",
         "<playlist><extension><title>x</title></extension><trackList><track><location>http://a/1</location></track></trackList></playlist>",
         {{"", "http://a/1"}}},
    };
    // Each case compares the whole station list and requires no error; c.what labels the failing
    // case.
    for (const auto& c : cases) {
        const TXspfStations read = ReadXspfStations(c.xspf);
        EXPECT_EQ(read.Stations, c.expected) << c.what;
        EXPECT_FALSE(read.Error) << c.what;
    }
}

TEST(XspfPlaylist, ReadsEveryEncoding)
{
    const QString body = QStringLiteral("<playlist><title>Радио</title><trackList><track><location>http://радио.example/</location></track></trackList></playlist>");
    const std::vector<TStation> expected = {{QStringLiteral("Радио"), QStringLiteral("http://радио.example/")}};
    // Each case from EveryEncoding carries the same body as bytes plus a label. The Cyrillic title
    // and host check that non-ASCII text survives decoding.
    const auto cases = EveryEncoding(body);
    for (const auto& c : cases) {
        const TXspfStations read = ReadXspfStations(c.bytes);
        EXPECT_EQ(read.Stations, expected) << c.what;
        EXPECT_FALSE(read.Error) << c.what;
    }
}

// `kept` counts the stations read before the fault. The misspelt closing tag of the second track
// keeps one station. Trailing garbage after the root keeps one. Empty and non-XML input keep none.
TEST(XspfPlaylist, MalformedDocumentsReportInvalidContentAndKeepEarlierStations)
{
    const struct {
        const char* what;
        QByteArray xspf;
        std::size_t kept;
    } cases[] = {
        {"broken after the first track",
         "<playlist><title>T</title><trackList><track><location>http://a/1</location></track><track><location>http://a/2</locaton></track></trackList></playlist>",
         1},
        {"cut off", "<playlist><title>T</title><trackList><track><location>http://a/1</location></track>", 1},
        {"garbage after the document", "<playlist><trackList><track><location>http://a/1</location></track></trackList></playlist><x/>", 1},
        {"empty file", "", 0},
        {"not xml", "#EXTM3U\nhttp://a/1\n", 0},
    };
    for (const auto& c : cases) {
        const TXspfStations read = ReadXspfStations(c.xspf);
        EXPECT_EQ(read.Stations.size(), c.kept) << c.what;
        // ASSERT rather than EXPECT because the next line dereferences read.Error.
        ASSERT_TRUE(read.Error) << c.what;
        EXPECT_EQ(read.Error->Entry().name, "SInvalidContent") << c.what;
    }
}
