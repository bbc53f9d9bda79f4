/*
 * Decodes the bytes of a text file into a QString. When QStringConverter recognises an encoding
 * from the data, that encoding is used and a leading mark is dropped. Otherwise the bytes are
 * tried as UTF-8, and if that fails they are read as Windows-1252, with a 32-entry table for bytes
 * 0x80 to 0x9F.
 */
#include "platform/store/text_decoding.h"

#include <QStringConverter>
#include <QStringDecoder>

namespace {

// Windows-1252 bytes 0x80 to 0x9F; the five bytes the code page leaves unassigned keep their
// own code point, as the system's conversion does.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString DecodeWindows1252(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? kWindows1252High[b - 0x80] : char16_t(b));
    }
    return text;
}

} // namespace

QString DecodeTextFile(const QByteArray& bytes)
{
    if (const auto encoding = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*encoding);
        QString text = decoder.decode(bytes);
        if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
        return text;
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // One invalid UTF-8 sequence anywhere sends the whole file to Windows-1252, because the
    // decoder takes all the bytes in a single stateless call.
    return utf8.hasError() ? DecodeWindows1252(bytes) : text;
}
