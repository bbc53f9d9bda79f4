/*
 * Checks the PLS reader and writers for media entries and radio stations: the exact bytes written,
 * how durations become Length values and back, which counts and keys the reader accepts, and that
 * saving over an existing file leaves its other keys in place. Media rows pass through
 * WritePlsMedia and ReadPlsMedia. Stations pass through WritePlsStations and ReadPlsStations. The
 * Key helper pulls single values out of written files so that a test can check one key without
 * comparing every byte.
 */
#include "lists/pls_playlist.h"
#include "list_test_files.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns the value of the first "key=" line in a CRLF-separated PLS text. Requiring the '=' keeps
// "File1" from matching a "File10=" line.
QString Key(const QByteArray& pls, const QString& key)
{
    for (const QString& line : QString::fromUtf8(pls).split(QStringLiteral("\r\n")))
        if (line.startsWith(key + u'=')) return line.mid(key.size() + 1);
    // A marker that cannot be a real value, so a missing key fails differently from a key written
    // with an empty value.
    return QStringLiteral("<absent>");
}

} // namespace

TEST(PlsPlaylist, MediaLayoutAndRoundTripWithLengthCases)
{
    // Three duration cases in one list: a valid hh:mm:ss, an unparsable marker and no duration at
    // all.
    const std::vector<TMediaEntry> rows = {
        {QStringLiteral("/music/a b.mp3"), QStringLiteral("00:04:05")},
        {QStringLiteral("/music/Ölstück.flac"), QStringLiteral("(!)")},
        {QStringLiteral("/music/c.ogg"), QString()},
    };
    const QByteArray pls = WritePlsMedia({}, rows);
    // The expected file begins with a UTF-8 byte order mark and uses CRLF line ends. The non-ASCII
    // name is written as UTF-8 and every Title is empty. 00:04:05 gives 4*60+5 = 245; both "(!)"
    // and the empty duration give -1.
    EXPECT_EQ(pls, QByteArray("\xEF\xBB\xBF[playlist]\r\nNumberOfEntries=3\r\n"
                              "File1=/music/a b.mp3\r\nTitle1=\r\nLength1=245\r\n"
                              "File2=/music/\xC3\x96lst\xC3\xBC" "ck.flac\r\nTitle2=\r\nLength2=-1\r\n"
                              "File3=/music/c.ogg\r\nTitle3=\r\nLength3=-1\r\n"
                              "Version=2\r\n\r\n"));
    const std::vector<TMediaEntry> back = ReadPlsMedia(pls);
    // The unparsable "(!)" does not come back; a Length of -1 reads as an empty duration.
    const std::vector<TMediaEntry> expected = {
        {QStringLiteral("/music/a b.mp3"), QStringLiteral("00:04:05")},
        {QStringLiteral("/music/Ölstück.flac"), QString()},
        {QStringLiteral("/music/c.ogg"), QString()},
    };
    EXPECT_EQ(back, expected);
}

TEST(PlsPlaylist, DurationToLength)
{
    // Each case pairs a duration with the Length1 value written for it. "1:02:03" is refused, so
    // the hour needs two digits. "100:00:00" is refused on writing although reading turns 363599
    // into "100:59:59".
    const struct {
        const char* duration;
        const char* length;
    } cases[] = {
        {"00:04:05", "245"}, {"01:02:03", "3723"}, {"04:05", "245"},  // mm:ss is accepted too
        {"1:02:03", "-1"},   {"(!)", "-1"},        {"", "-1"},        {"ab:cd:ef", "-1"},
        {"100:00:00", "-1"},
    };
    for (const auto& c : cases) {
        // A single entry, so the Length1 key belongs to the duration under test.
        const QByteArray pls = WritePlsMedia({}, {{QStringLiteral("/a.mp3"), QString::fromUtf8(c.duration)}});
        EXPECT_EQ(Key(pls, QStringLiteral("Length1")), QString::fromUtf8(c.length)) << c.duration;
    }
}

TEST(PlsPlaylist, LengthAndCountReading)
{
    // Each body follows a "[Playlist]" header with a capital P and LF line ends, so the reader
    // accepts both.
    const struct {
        const char* what;
        const char* body;
        std::vector<TMediaEntry> expected;
    } cases[] = {
        {"no NumberOfEntries", "File1=/a.mp3\n", {}},
        {"non-numeric NumberOfEntries", "NumberOfEntries=two\nFile1=/a.mp3\n", {}},
        {"long length", "NumberOfEntries=1\nFile1=/a.mp3\nLength1=363599\n", {{"/a.mp3", "100:59:59"}}},
        {"non-numeric length", "NumberOfEntries=1\nFile1=/a.mp3\nLength1=long\n", {{"/a.mp3", ""}}},
        {"negative length", "NumberOfEntries=1\nFile1=/a.mp3\nLength1=-5\n", {{"/a.mp3", ""}}},
        {"entries beyond the count", "NumberOfEntries=1\nFile1=/a.mp3\nFile2=/b.mp3\n", {{"/a.mp3", ""}}},
        {"numbering gap, leading zero, other case",
         "numberofentries=4\nfile4=/d.mp3\nFile02=/x.mp3\nFILE1=/a.mp3\nlength4=61\n",
         {{"/a.mp3", ""}, {"/d.mp3", "00:01:01"}}},
        // A count of two billion must not mean two billion lookups.
        {"huge count", "NumberOfEntries=2147483647\nFile1=/a.mp3\n", {{"/a.mp3", ""}}},
    };
    // The reader returns nothing without a numeric NumberOfEntries. Negative or non-numeric
    // lengths come back as empty durations. Keys match in any letter case, and missing numbers are
    // skipped. "File02" is not taken as entry 2. Length4=61 reads back as 00:01:01.
    for (const auto& c : cases)
        EXPECT_EQ(ReadPlsMedia(QByteArray("[Playlist]\n") + c.body), c.expected) << c.what;
}

TEST(PlsPlaylist, StationsKeepWholeAddressesAndDropLocalFiles)
{
    // 38 characters of prefix plus 262 'x' give the 300 checked on the next line, so the address
    // cannot be cut to a shorter limit.
    const QString longAddress = QStringLiteral("http://radio.example.org/stream?token=") + QString(262, u'x');
    ASSERT_EQ(longAddress.size(), 300);
    const std::vector<TStation> stations = {
        {QStringLiteral("Long"), longAddress},
        {QStringLiteral("Jazz; Blues"), QStringLiteral("mms://radio.example.org/jazz")},
    };
    const QByteArray pls = WritePlsStations({}, stations);
    // Stations carry no duration, so every Length is written as -1.
    EXPECT_EQ(Key(pls, QStringLiteral("Length1")), QStringLiteral("-1"));
    // A semicolon in a station title survives in PLS, unlike in the station list file.
    EXPECT_EQ(Key(pls, QStringLiteral("Title2")), QStringLiteral("Jazz; Blues"));
    EXPECT_EQ(ReadPlsStations(pls), stations);

    // Only network addresses count as stations: the Windows path and the absolute path are
    // dropped. A title that contains an address does not make its entry a station.
    const QByteArray mixed = "[playlist]\nNumberOfEntries=3\nFile1=C:\\music\\a.mp3\nTitle1=Local\n"
                             "File2=/music/b.mp3\nTitle2=see http://example.org\nFile3=rtsp://x/y\n";
    // Entry 3 has no Title key, so its name comes back empty.
    EXPECT_EQ(ReadPlsStations(mixed), (std::vector<TStation>{{QString(), QStringLiteral("rtsp://x/y")}}));
}

TEST(PlsPlaylist, SavingOverALongerFileUpdatesItInPlace)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.pls"));
    std::vector<TMediaEntry> ten;
    // Ten entries with durations 00:00:01 to 00:00:10, so the file ends with File10 and
    // Length10=10.
    for (int i = 1; i <= 10; ++i) ten.push_back({QStringLiteral("/old/%1.mp3").arg(i), QStringLiteral("00:00:%1").arg(i, 2, 10, QLatin1Char('0'))});
    ASSERT_TRUE(SavePlsMedia(path, ten));
    // Appends a foreign section after the PLS text to check that a later save keeps keys it does
    // not own.
    WriteBytes(path, ReadBytes(path) + "[other]\r\nkeep=me\r\n");

    const std::vector<TMediaEntry> three = {{"/new/1.mp3", ""}, {"/new/2.mp3", "00:00:02"}, {"/new/3.mp3", ""}};
    ASSERT_TRUE(SavePlsMedia(path, three));
    const QByteArray pls = ReadBytes(path);
    EXPECT_EQ(Key(pls, QStringLiteral("NumberOfEntries")), QStringLiteral("3"));
    EXPECT_EQ(Key(pls, QStringLiteral("File1")), QStringLiteral("/new/1.mp3"));
    // Saving three rows rewrites entries 1 to 3 and the count. The old entries 4 to 10 stay in the
    // file, as does the foreign section.
    EXPECT_EQ(Key(pls, QStringLiteral("File4")), QStringLiteral("/old/4.mp3"));
    EXPECT_EQ(Key(pls, QStringLiteral("Length10")), QStringLiteral("10"));
    EXPECT_EQ(Key(pls, QStringLiteral("keep")), QStringLiteral("me"));
    // The keys keep their places: the count still comes first, Version after the old entries.
    EXPECT_LT(pls.indexOf("NumberOfEntries=3"), pls.indexOf("File1="));
    EXPECT_GT(pls.indexOf("Version=2"), pls.indexOf("Length10="));
    // Because NumberOfEntries is 3, the stale entries left in the file are not read back.
    EXPECT_EQ(ReadPlsMedia(pls), three);
}

TEST(PlsPlaylist, ReadsEveryEncoding)
{
    const QString text = QStringLiteral("[playlist]\r\nNumberOfEntries=1\r\nFile1=http://радио.example/поток\r\nTitle1=Радио\r\n");
    // EveryEncoding gives the same text in several byte encodings, each with a label in what.
    // Every one must decode to the same Cyrillic station.
    const auto cases = EveryEncoding(text);
    for (const auto& c : cases)
        EXPECT_EQ(ReadPlsStations(c.bytes), (std::vector<TStation>{{QStringLiteral("Радио"), QStringLiteral("http://радио.example/поток")}})) << c.what;
}
