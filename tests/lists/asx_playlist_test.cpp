/*
 * Reads ASX playlist text into title and address pairs, and splits references into local paths and
 * network stations. Pairs flattens ReadAsxReferences so each case compares against a plain list.
 * The cases cover tag and attribute case, how titles scope to entries, entryref, and unquoted or
 * unterminated href values.
 */
#include "lists/asx_playlist.h"

#include "list_test_files.h"

#include <gtest/gtest.h>

namespace {

// Keeps only each reference's title and address, in the order read.
std::vector<std::pair<QString, QString>> Pairs(const QByteArray& asx)
{
    std::vector<std::pair<QString, QString>> pairs;
    for (const TAsxReference& ref : ReadAsxReferences(asx)) pairs.emplace_back(ref.Title, ref.Address);
    return pairs;
}

using P = std::pair<QString, QString>;

} // namespace

// An unquoted href yields the whole line as the address with no title. An unterminated quote runs
// to the end of the line.
TEST(AsxPlaylist, EachReferenceTakesItsOwnEntrysTitle)
{
    const struct {
        const char* what;
        QByteArray asx;
        std::vector<P> expected;
    } cases[] = {
        {"title before the reference",
         "<asx version=\"3.0\">\n<title>My stations</title>\n"
         "<entry>\n<title>One</title>\n<ref href=\"http://one.example/a\"/>\n</entry>\n"
         "<entry>\n<title>Two</title>\n<ref href=\"http://two.example/b\"/>\n</entry>\n"
         "<entry>\n<title>Three</title>\n<REF HREF=\"mms://three.example/c\"/>\n</entry>\n</asx>\n",
         {{"One", "http://one.example/a"}, {"Two", "http://two.example/b"}, {"Three", "mms://three.example/c"}}},
        {"title after the reference, two references in one entry",
         "<Asx>\n<Entry>\n<Ref href=\"http://one.example/a\"/>\n<Ref Href=\"http://one.example/backup\"/>\n<Title>One</Title>\n</Entry>\n"
         "<Entry>\n<Ref href=\"http://two.example/b\"/>\n<Title>Two</Title>\n</Entry>\n</Asx>\n",
         {{"One", "http://one.example/a"}, {"One", "http://one.example/backup"}, {"Two", "http://two.example/b"}}},
        {"an entry without a title keeps the one before",
         "<asx>\n<entry>\n<title>One</title>\n<ref href=\"http://a/1\"/>\n</entry>\n<entry>\n<ref href=\"http://a/2\"/>\n</entry>\n</asx>\n",
         {{"One", "http://a/1"}, {"One", "http://a/2"}}},
        {"no entries: the next title line, else the one before",
         "<asx>\n<ref href=\"http://a/1\"/>\n<title>After</title>\n<ref href=\"http://a/2\"/>\n</asx>\n",
         {{"After", "http://a/1"}, {"After", "http://a/2"}}},
        {"an entryref is a reference but opens no entry",
         "<asx>\n<entryref href=\"http://a/more.asx\"/>\n<ref href=\"http://a/1\"/>\n<title>T</title>\n</asx>\n",
         {{"T", "http://a/more.asx"}, {"T", "http://a/1"}}},
        {"unquoted and unterminated addresses",
         "<ref href=http://a/1>\n<ref href=\"http://a/2\n",
         {{"", "<ref href=http://a/1>"}, {"", "http://a/2"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(Pairs(c.asx), c.expected) << c.what;
}

// The "Local" entry has no reference and adds nothing. The path entry has no title. The upper-case
// HTTP scheme still makes the last reference a station.
TEST(AsxPlaylist, NetworkReferencesAreStationsAndTheRestPaths)
{
    const QByteArray asx = "<asx>\n<entry><title>Local</title></entry>\n<entry>\n<ref href=\"/music/a.mp3\"/>\n</entry>\n"
                           "<entry>\n<title>Net</title>\n<ref href=\"HTTP://Radio.Example/x\"/>\n</entry>\n</asx>\n";
    // Only the non-network reference comes back as a path; the station is left out.
    EXPECT_EQ(ReadAsxPaths(asx), QStringList{QStringLiteral("/music/a.mp3")});
    EXPECT_EQ(ReadAsxStations(asx), (std::vector<TStation>{{QStringLiteral("Net"), QStringLiteral("HTTP://Radio.Example/x")}}));
}
