/*
 * Checks SafeFileName, which turns a title into a file name within a UTF-8 byte budget, and
 * MaxNameBytes, which reports the name limit of a folder's file system. The second test feeds the
 * folder's real limit into SafeFileName and creates the file, so a name that is too long would
 * show up as a failed open.
 */
#include "platform/store/safe_file_name.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Titles and station names a server chooses become names that stay inside the folder, are not
// hidden, carry no control characters and fit the file system, cut between whole characters.
TEST(SafeFileName, TitlesBecomeNamesThatStayInTheFolderAndFit)
{
    // 250 two-byte letters are 500 bytes; at 255 only 127 whole letters (254 bytes) fit.
    const QString e250 = QString(250, QChar(0xE9));
    // One four-byte UTF-8 character: 70 of them are 280 bytes, and 63 (252 bytes) fit in 255.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x8E\xB5");
    const struct {
        const char* what;
        QString text;
        int maxBytes;
        QString name;
    } cases[] = {
        {"plain", QStringLiteral("Band - Song"), 255, QStringLiteral("Band - Song")},
        {"reserved characters", QStringLiteral("One/Two: Three?"), 255, QStringLiteral("OneTwo Three")},
        {"all reserved", QStringLiteral("a\"*/:<>?\\|b"), 255, QStringLiteral("ab")},
        {"parent folder", QStringLiteral("../x"), 255, QStringLiteral("x")},
        {"only dots", QStringLiteral(".."), 255, QString()},
        {"hidden", QStringLiteral(".hidden"), 255, QStringLiteral("hidden")},
        {"blanks and dots first", QStringLiteral(" . .x "), 255, QStringLiteral("x")},
        {"control characters", QStringLiteral("a\x01" "b\nc\x7F" "d\u0085e"), 255, QStringLiteral("abcde")},
        {"two-byte letters cut whole", e250, 255, QString(127, QChar(0xE9))},
        {"four-byte characters cut whole", emoji.repeated(70), 255, emoji.repeated(63)},
        {"room for a number", QString(300, u'x'), 244, QString(244, u'x')},
        {"empty", QString(), 255, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = SafeFileName(c.text, c.maxBytes);
        EXPECT_EQ(name, c.name);
        // Whatever the case, the result never goes over the byte budget.
        EXPECT_LE(name.toUtf8().size(), c.maxBytes);
    }
}

TEST(SafeFileName, TheLongestSafeNameCanBeCreated)
{
    QTemporaryDir folder;
    const int limit = MaxNameBytes(folder.path());
    EXPECT_GE(limit, 14);
    // 1000 characters outside ASCII, far past any limit, so the cut falls between multibyte
    // characters.
    const QString name = SafeFileName(QString(1000, QChar(0x4E2D)), limit);
    QFile file(folder.filePath(name));
    // The open succeeds only if the name fits the file system's real limit; the message shows the
    // name's byte length.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << name.toUtf8().size();
}
