/*
 * Checks that DecodeTextFile honours a byte-order mark first, takes mark-less bytes as UTF-8 when
 * they are valid UTF-8, and otherwise reads each byte as Windows-1252, so the same accented path
 * comes out equal from four encodings.
 */
#include "platform/store/text_decoding.h"

#include <gtest/gtest.h>

namespace {

// Builds UTF-16 bytes by hand: the byte-order mark for the chosen order, then each 16-bit code
// unit split into its two bytes, so é (U+00E9) becomes E9 00 little-endian and 00 E9 big-endian.
QByteArray Utf16(const QString& text, bool bigEndian)
{
    QByteArray bytes(bigEndian ? "\xFE\xFF" : "\xFF\xFE", 2);
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
        bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
    }
    return bytes;
}

} // namespace

TEST(TextDecoding, MarkFirstThenUtf8WhenValidOtherwiseWindows1252)
{
    const QString accents = QStringLiteral("/música/Café Müller – “Élan”.mp3");
    const struct {
        const char* what;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"utf-8 with mark", QByteArray("\xEF\xBB\xBF") + accents.toUtf8(), accents},
        {"utf-8 without mark", accents.toUtf8(), accents},
        {"utf-16 le with mark", Utf16(accents, false), accents},
        {"utf-16 be with mark", Utf16(accents, true), accents},
        {"plain ascii", QByteArray("C:\\a.mp3;00:01:02"), QStringLiteral("C:\\a.mp3;00:01:02")},
        {"windows-1252 accents", QByteArray("/m\xFA" "sica/Caf\xE9 M\xFCller \x96 \x93\xC9lan\x94.mp3"), accents},
        {"windows-1252 euro, ellipsis, s caron", QByteArray("\x80 \x85 \x8A"), QStringLiteral("€ … Š")},
        {"unassigned windows-1252 bytes keep their code", QByteArray("\x81\x8D\x8F\x90\x9D"), QStringLiteral("\u0081\u008D\u008F\u0090\u009D")},
        {"invalid utf-8: a lone lead byte at the end", QByteArray("caf\xC3"), QStringLiteral("caf\u00C3")},
        {"invalid utf-8: an overlong slash", QByteArray("a\xC0\xAF" "b"), QStringLiteral("a\u00C0\u00AFb")},
        {"invalid utf-8: valid sequences beside a stray byte", QByteArray("\xC3\xA9t\xE9"), QStringLiteral("\u00C3\u00A9t\u00E9")},
        {"empty", QByteArray(), QString()},
    };
    // The case name goes into the failure message so that a mismatch names its encoding.
    for (const auto& c : cases) EXPECT_EQ(DecodeTextFile(c.bytes), c.text) << c.what;
}
