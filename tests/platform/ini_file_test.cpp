/*
 * Checks TIniFile's round trip between bytes and sections. It covers UTF-8 output with a
 * byte-order mark and CRLF lines, section and key names that ignore case, encoding taken from the
 * mark or from single-byte text, lenient parsing of broken lines, values kept on one line, and a
 * parse cost that grows linearly with the number of sections. Each test builds a file from bytes
 * or from writes, then reads it back through ReadString, Sections and Keys.
 */
#include "platform/store/ini_file.h"

#include <QElapsedTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <limits>

TEST(IniFile, WritesUtf8WithBomAndCrlfAndReadsBack)
{
    TIniFile ini;
    ini.WriteString(QStringLiteral("Global"), QStringLiteral("Skin"), QStringLiteral("WMP 2008"));
    ini.WriteString(QStringLiteral("Global"), QStringLiteral("RecPath"), QStringLiteral("/home/ю/Музыка/"));
    ini.WriteString(QStringLiteral("Language"), QStringLiteral("LangID"), QStringLiteral("1049"));
    const QByteArray bytes = ini.ToBytes();
    // Sections and keys come out in the order they were first written, each line ending in CRLF
    // after the UTF-8 mark.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF[Global]\r\nSkin=WMP 2008\r\n"));
    const TIniFile back = TIniFile::FromBytes(bytes);
    EXPECT_EQ(back.ReadString(QStringLiteral("Global"), QStringLiteral("RecPath")), QStringLiteral("/home/ю/Музыка/"));
    EXPECT_EQ(back.Sections(), (QStringList{QStringLiteral("Global"), QStringLiteral("Language")}));
}

TEST(IniFile, NamesIgnoreCaseButValuesKeepIt)
{
    // Lines ending in a bare LF are read as well.
    TIniFile ini = TIniFile::FromBytes("[global]\nBOOST=Yes\n");
    EXPECT_EQ(ini.ReadString(QStringLiteral("GLOBAL"), QStringLiteral("boost")), QStringLiteral("Yes"));
    ini.WriteString(QStringLiteral("Global"), QStringLiteral("Boost"), QStringLiteral("1"));
    // The existing section and key are updated in place, not duplicated under another case.
    EXPECT_EQ(ini.Sections(), QStringList{QStringLiteral("global")});
    // Keys reports the stored spelling BOOST.
    EXPECT_EQ(ini.Keys(QStringLiteral("Global")), QStringList{QStringLiteral("BOOST")});
    EXPECT_EQ(ini.ReadString(QStringLiteral("global"), QStringLiteral("BOOST")), QStringLiteral("1"));
}

TEST(IniFile, DetectsEncodingFromByteOrderMark)
{
    const QString text = QStringLiteral("[Global]\r\nEQ=Рок\r\n");
    QByteArray utf16le("\xFF\xFE");
    // Builds UTF-16LE by hand, low byte first, which works because every character of text is a
    // single UTF-16 unit.
    for (QChar c : text) utf16le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"utf-8 with mark", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {"utf-16 le with mark", utf16le},
        {"no mark, valid utf-8", text.toUtf8()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TIniFile::FromBytes(c.bytes).ReadString(QStringLiteral("Global"), QStringLiteral("EQ")), QStringLiteral("Рок")) << c.what;
}

TEST(IniFile, ToleratesMalformedLines)
{
    // The orphan key before any section, the empty key, the line without = and the comment are
    // dropped; the key name is trimmed while its value keeps its spaces; [B lacks its closing
    // bracket, so x stays in A; the repeated [A] merges, and the earlier value of key is kept.
    const TIniFile ini = TIniFile::FromBytes("orphan=1\n[A]\n=nokey\nnoequals\n; comment\n key = spaced value \n[B\nx=1\n[A]\nkey=second\n");
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("key")), QStringLiteral(" spaced value "));
    EXPECT_TRUE(ini.ReadString(QStringLiteral("A"), QStringLiteral("orphan")).isEmpty());
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("x")), QStringLiteral("1")); // "[B" is no section line
    EXPECT_EQ(ini.Sections(), QStringList{QStringLiteral("A")});
}

TEST(IniFile, ValuesStaySingleLine)
{
    TIniFile ini;
    ini.WriteString(QStringLiteral("G"), QStringLiteral("k"), QStringLiteral("a\r\n[Evil]\nb"));
    const TIniFile back = TIniFile::FromBytes(ini.ToBytes());
    EXPECT_FALSE(back.SectionExists(QStringLiteral("Evil")));
    // Each CR and each LF becomes one space, so the CRLF before [Evil] gives the two spaces.
    EXPECT_EQ(back.ReadString(QStringLiteral("G"), QStringLiteral("k")), QStringLiteral("a  [Evil] b"));
}

TEST(IniFile, ALatin1FileWithoutMarkKeepsItsAccentsThroughARewrite)
{
    // Written elsewhere in Windows-1252: every non-ASCII byte is invalid UTF-8.
    const TIniFile ini = TIniFile::FromBytes("[Global]\r\nRecPath=/home/Jos\xE9/M\xFA" "sica/\r\nEQ=R\xF6" "ck \x80\r\n");
    // The bytes are not valid UTF-8, so they are read as single-byte text and rewritten as UTF-8;
    // the accents and the 0x80 byte then survive as the characters shown.
    const TIniFile back = TIniFile::FromBytes(ini.ToBytes());
    EXPECT_EQ(back.ReadString(QStringLiteral("Global"), QStringLiteral("RecPath")), QStringLiteral("/home/José/Música/"));
    EXPECT_EQ(back.ReadString(QStringLiteral("Global"), QStringLiteral("EQ")), QStringLiteral("Röck €"));
    EXPECT_TRUE(ini.ToBytes().startsWith("\xEF\xBB\xBF")) << "rewritten as UTF-8 with a mark";
}

namespace {

// `megabytes` of placement-like sections, the hostile case that used to take minutes.
QByteArray ManySections(int megabytes, int& sections)
{
    QByteArray bytes;
    sections = 0;
    // Each section is about 70 bytes, so 10 MB makes roughly 150 thousand sections; sections
    // counts them.
    while (bytes.size() < megabytes * 1024 * 1024) {
        bytes += "[Window" + QByteArray::number(sections) + "]\r\nShow=0\r\nLeft=" + QByteArray::number(sections) +
                 "\r\nTop=20\r\nRight=300\r\nBottom=400\r\n\r\n";
        ++sections;
    }
    // The trailing [WINDOW7] repeats an earlier section in another case, so it must merge with it
    // rather than add a section.
    return bytes + "[global]\r\nSkin=Air\r\n[WINDOW7]\r\nLeft=late\r\nExtra=1\r\n";
}

// The shortest of three parses, in microseconds.
qint64 ParseMicroseconds(const QByteArray& bytes)
{
    qint64 best = std::numeric_limits<qint64>::max();
    // Taking the fastest of three runs damps scheduling noise; nsecsElapsed divided by 1000 gives
    // microseconds.
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        const TIniFile ini = TIniFile::FromBytes(bytes);
        best = std::min(best, timer.nsecsElapsed() / 1000);
    }
    return best;
}

} // namespace

TEST(IniFile, ManySectionsFindTheirKeysAndParseInLinearTime)
{
    int sections = 0;
    const QByteArray large = ManySections(10, sections);
    const TIniFile ini = TIniFile::FromBytes(large);
    // One more than counted, for [global]; the repeated WINDOW7 adds no section.
    EXPECT_EQ(ini.Sections().size(), sections + 1);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Global"), QStringLiteral("Skin")), QStringLiteral("Air"));
    // A section given twice is one section; a key given twice keeps its first value.
    EXPECT_EQ(ini.ReadString(QStringLiteral("window7"), QStringLiteral("left")), QStringLiteral("7"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Window7"), QStringLiteral("Extra")), QStringLiteral("1"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("NoSuchWindow"), QStringLiteral("Left")), QString());

    // Not a speed target (bench/ measures that) but the shape of the cost, which holds on a slow or
    // instrumented build alike: ten times the sections cost about ten times the time, where a
    // quadratic parse costs a hundred times.
    int fewer = 0;
    const qint64 small = ParseMicroseconds(ManySections(1, fewer));
    const qint64 tenfold = ParseMicroseconds(large);
    // 30 lies between the linear 10 and the quadratic 100; the max with 1 keeps a parse under a
    // microsecond from making the bound zero.
    EXPECT_LT(tenfold, 30 * std::max<qint64>(small, 1)) << fewer << " sections in " << small << " us, " << sections << " in " << tenfold << " us";
}
