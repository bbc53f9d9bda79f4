/*
 * Tests reading a local target path out of shell-link bytes, using links built by BuildShellLink
 * and then altered field by field. Well-formed links must yield their path. Links must yield an
 * empty string when they lack a local path, have a wrong header size or class, or have sizes,
 * offsets or strings that reach past the data, and so must every truncation. GetTarget is checked
 * on files with several names.
 */
#include "platform/desktop/shell_link.h"

#include "shell_link_builder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Keeps the builder's default flags (a target ID list, plus link info with a local base path) and
// leaves the suffix empty.
TShellLinkSpec Local(const char* path)
{
    TShellLinkSpec spec;
    spec.basePath = path;
    return spec;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Overwrites four bytes of a little-endian field.
QByteArray WithU32(QByteArray bytes, int at, std::uint32_t value)
{
    // The bytes are taken by value, so the caller's link stays intact for the other cases.
    QByteArray field;
    PutU32(field, value);
    bytes.replace(at, 4, field);
    return bytes;
}

}  // namespace

TEST(ShellLink, ReadsTheLocalTargetPath)
{
    TShellLinkSpec withSuffix = Local("/music/");
    withSuffix.pathSuffix = "album/a.mp3";
    TShellLinkSpec withoutIdList = Local("/music/b.ogg");
    withoutIdList.linkFlags = 0x2;
    // The 8-bit copy has question marks where letters are missing, so the expected path can come
    // only from the Unicode base and suffix.
    TShellLinkSpec unicode = Local("/m?sic/?.flac");
    unicode.unicodeBasePath = QStringLiteral("/müsic/");
    unicode.unicodePathSuffix = QStringLiteral("ä.flac");
    const struct {
        const char* what;
        TShellLinkSpec spec;
        QString expected;
    } cases[] = {
        {"plain", Local("/music/a.mp3"), "/music/a.mp3"},
        {"base and suffix", withSuffix, "/music/album/a.mp3"},
        {"no target ID list", withoutIdList, "/music/b.ogg"},
        {"Unicode copy wins", unicode, QStringLiteral("/müsic/ä.flac")},
        {"UTF-8 bytes", Local("/m\xc3\xbcsic/a.mp3"), QStringLiteral("/müsic/a.mp3")},
        {"code-page bytes", Local("/m\xfcsic/a.mp3"), QStringLiteral("/müsic/a.mp3")},
        {"Windows path as stored", Local("C:\\Music\\a.mp3"), "C:\\Music\\a.mp3"},
    };
    // Valid UTF-8 bytes are read as UTF-8, while a lone 0xFC byte falls back to a single-byte code
    // page that gives ü. A Windows path comes back with its backslashes exactly as stored.
    for (const auto& c : cases) EXPECT_EQ(ShellLinkLocalPath(BuildShellLink(c.spec)), c.expected) << c.what;
}

TEST(ShellLink, NoLocalPathGivesNothing)
{
    TShellLinkSpec noInfo = Local("/music/a.mp3");
    noInfo.linkFlags = 0x1;
    TShellLinkSpec forcedOff = Local("/music/a.mp3");
    forcedOff.linkFlags |= 0x100;
    TShellLinkSpec networkOnly = Local("/music/a.mp3");
    networkOnly.linkInfoFlags = 0x2;
    const QByteArray good = BuildShellLink(Local("/music/a.mp3"));
    QByteArray badClsid = good;
    // Byte 5 lies inside the 16 class bytes that follow the 4-byte header size, so the class no
    // longer matches.
    badClsid[5] = 'x';
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"no link info", BuildShellLink(noInfo)},
        {"link info to be ignored", BuildShellLink(forcedOff)},
        {"network share only", BuildShellLink(networkOnly)},
        {"wrong header size", WithU32(good, 0, 0x4D)},
        {"wrong class", badClsid},
        {"empty", QByteArray()},
    };
    for (const auto& c : cases) EXPECT_EQ(ShellLinkLocalPath(c.bytes), QString()) << c.what;
}

// Under the address sanitizer these also show that nothing is read outside the data.
TEST(ShellLink, HostileSizesAndOffsetsGiveNothing)
{
    const QByteArray good = BuildShellLink(Local("/music/a.mp3"));
    ASSERT_EQ(ShellLinkLocalPath(good), QStringLiteral("/music/a.mp3"));
    // The link info follows the 0x4C header, the 2-byte ID list size and the builder's 8 bytes of
    // items. From there the fields sit at +0 size, +4 header size, +16 base offset, +24 suffix
    // offset and +28 Unicode base offset.
    const int info = kBuiltLinkInfoAt;
    QByteArray unterminated = good;
    unterminated.chop(1);  // the suffix's NUL
    // Appending x keeps the size unchanged, so the empty suffix now runs to the end of the data
    // with no terminator.
    unterminated.append('x');
    QByteArray idListTooLong = good;
    idListTooLong[0x4C] = char(0xFF);
    idListTooLong[0x4D] = char(0xFF);
    TShellLinkSpec unicode = Local("/a");
    unicode.unicodeBasePath = QStringLiteral("/b");
    const QByteArray unicodeGood = BuildShellLink(unicode);
    QByteArray unicodeUnterminated = unicodeGood;
    unicodeUnterminated.chop(2);
    unicodeUnterminated.append("x", 1);  // odd length, no terminating unit
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"ID list past the end", idListTooLong},
        {"link info size past the end", WithU32(good, info, 0xFFFFFFFF)},
        {"link info smaller than its header", WithU32(good, info, 8)},
        {"link info header too short", WithU32(good, info + 4, 0x10)},
        {"base path offset at the end", WithU32(good, info + 16, std::uint32_t(good.size() - info))},
        {"base path offset huge", WithU32(good, info + 16, 0xFFFFFFF0)},
        {"suffix offset huge", WithU32(good, info + 24, 0x80000000)},
        {"string without its NUL", unterminated},
        {"Unicode offset huge", WithU32(unicodeGood, info + 28, 0xFFFFFFFF)},
        {"Unicode string without its NUL", WithU32(unicodeUnterminated, info, std::uint32_t(unicodeUnterminated.size() - info))},
    };
    // In the "base path offset at the end" case, the offset equals the link info size and points
    // just past it. The last case sets the size field to match the odd-length data, so the reader
    // meets the missing UTF-16 terminator rather than a size mismatch.
    for (const auto& c : cases) EXPECT_EQ(ShellLinkLocalPath(c.bytes), QString()) << c.what;
    // Every cut through the file leaves the link info incomplete.
    for (qsizetype n = 0; n < good.size(); ++n) EXPECT_EQ(ShellLinkLocalPath(good.first(n)), QString()) << n;
}

TEST(ShellLink, GetTargetReadsOnlyLnkFiles)
{
    QTemporaryDir dir;
    const QByteArray link = BuildShellLink(Local("/music/a.mp3"));
    // The same link bytes are written under each name, so only the name decides the result. The
    // .lnk suffix is matched in any case; a bare lnk name, another extension or a missing file
    // gives nothing.
    for (const char* name : {"a.lnk", "b.LNK", "c.txt", "lnk"}) WriteFile(dir.filePath(name), link);
    EXPECT_EQ(GetTarget(dir.filePath("a.lnk")), QStringLiteral("/music/a.mp3"));
    EXPECT_EQ(GetTarget(dir.filePath("b.LNK")), QStringLiteral("/music/a.mp3"));
    EXPECT_EQ(GetTarget(dir.filePath("c.txt")), QString());
    EXPECT_EQ(GetTarget(dir.filePath("lnk")), QString());
    EXPECT_EQ(GetTarget(dir.filePath("missing.lnk")), QString());
}
