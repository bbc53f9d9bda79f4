/*
 * Checks that local names carry any file-system bytes through a QString. LocalNameFromBytes and
 * LocalNameBytes must round-trip every sequence, HasRawBytes flags sequences that are not valid
 * UTF-8, and ReadableName shows those bytes as replacement characters. The same names must also
 * survive stored text and file URLs, and files named with such bytes must be found on disk.
 */
#include "platform/store/local_name.h"

#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

// Names as the file system may hand them over: each must come back as the same bytes, and only the
// bytes that are not UTF-8 may read as replacement characters.
TEST(LocalName, EveryByteSequenceGoesBackToItsBytes)
{
    // raw says whether the bytes are not valid UTF-8; readable is the display form, with one
    // replacement character for each rejected byte, as the cases show.
    const struct {
        const char* what;
        QByteArray bytes;
        bool raw;
        QString readable;
    } cases[] = {
        {"ascii", "/music/song.mp3", false, QStringLiteral("/music/song.mp3")},
        {"utf-8", "/m\xC3\xBAsica/caf\xC3\xA9 \xE2\x80\x93 \xF0\x9F\x8E\xB5.mp3", false, QStringLiteral("/música/café – 🎵.mp3")},
        {"latin-1", "/old/caf\xE9.mp3", true, QStringLiteral("/old/caf\uFFFD.mp3")},
        {"latin-1 before utf-8", "\xE9\xC3\xA9", true, QStringLiteral("\uFFFDé")},
        {"cut sequence at the end", "a\xE2\x80", true, QStringLiteral("a\uFFFD\uFFFD")},
        {"overlong slash", "a\xC0\xAF", true, QStringLiteral("a\uFFFD\uFFFD")},
        {"encoded surrogate", "\xED\xB3\xA9", true, QStringLiteral("\uFFFD\uFFFD\uFFFD")},
        {"past U+10FFFF", "\xF4\x90\x80\x80", true, QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD")},
        {"lone continuation bytes", "\x80\xBF", true, QStringLiteral("\uFFFD\uFFFD")},
        {"empty", "", false, QString()},
    };
    for (const auto& c : cases) {
        const QString name = LocalNameFromBytes(c.bytes);
        EXPECT_EQ(LocalNameBytes(name), c.bytes) << c.what;
        EXPECT_EQ(HasRawBytes(name), c.raw) << c.what;
        EXPECT_EQ(ReadableName(name), c.readable) << c.what;
        if (!c.raw) {
            EXPECT_EQ(name, QString::fromUtf8(c.bytes)) << c.what << ": the name Qt would give";
        }
        // Through the program's text files and file:// URLs too, which hold absolute names.
        const QByteArray absolute = c.bytes.startsWith('/') ? c.bytes : '/' + c.bytes;
        EXPECT_EQ(LocalNameBytes(LocalNameFromStored(StorableLocalName(LocalNameFromBytes(absolute)))), absolute) << c.what;
        EXPECT_EQ(LocalNameBytes(LocalNameFromFileUrl(FileUrlOfLocalName(LocalNameFromBytes(absolute)))), absolute) << c.what;
    }
    // What other programs write: a dropped or listed URL with a percent-escaped Latin-1 byte.
    EXPECT_EQ(LocalNameBytes(LocalNameFromFileUrl(QUrl(QStringLiteral("file:///old/caf%E9%20x.mp3")))), QByteArray("/old/caf\xE9 x.mp3"));
    EXPECT_EQ(LocalNameFromStored(QStringLiteral("file:///a%20b/c.mp3")), QStringLiteral("/a b/c.mp3"));
    // Text that is not a file URL is left as it is.
    EXPECT_EQ(LocalNameFromStored(QStringLiteral("http://host/x.mp3")), QStringLiteral("http://host/x.mp3"));
    EXPECT_EQ(StorableLocalName(QStringLiteral("/plain/é.mp3")), QStringLiteral("/plain/é.mp3")) << "readable names stay readable";
}

TEST(LocalName, FilesAndFoldersWithRawBytesAreFound)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QByteArray base = QFile::encodeName(root.path());
    const QByteArray folder = base + "/d\xE9mo";
    const QByteArray file = folder + "/caf\xE9.mp3";
    // Made with POSIX calls on the raw bytes, so the names on disk keep their Latin-1 bytes
    // without passing through QString.
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    const int fd = ::open(file.constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);

    EXPECT_TRUE(IsLocalFolder(LocalNameFromBytes(folder)));
    EXPECT_FALSE(IsLocalFile(LocalNameFromBytes(folder)));
    EXPECT_TRUE(IsLocalFile(LocalNameFromBytes(file)));
    EXPECT_FALSE(IsLocalFile(ReadableName(LocalNameFromBytes(file)))) << "the replacement character names another file";
}
