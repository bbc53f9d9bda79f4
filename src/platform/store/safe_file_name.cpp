/*
 * Turns any text into a file name: it drops reserved and control characters, trims leading dots
 * and blanks and trailing blanks, and cuts the result to a UTF-8 byte budget, which MaxNameBytes
 * takes from the folder's file system.
 */
#include "platform/store/safe_file_name.h"

#include <QFile>
#include <unistd.h>

namespace {

bool Forbidden(char32_t c)
{
    constexpr char32_t kReserved[] = U"\"*/:<>?\\|";
    for (const char32_t r : kReserved)
        if (r != 0 && c == r) return true;
    return QChar::category(c) == QChar::Other_Control;
}

// Example: é (U+00E9) counts 2 bytes, and any character past U+FFFF counts 4.
int Utf8Bytes(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

} // namespace

QString SafeFileName(const QString& text, int maxBytes)
{
    QString kept;
    for (const char32_t c : text.toUcs4())
        if (!Forbidden(c)) kept += QString::fromUcs4(&c, 1);
    qsizetype start = 0;
    while (start < kept.size() && (kept[start] == u'.' || kept[start].isSpace())) ++start;
    kept = kept.mid(start);

    QString name;
    int bytes = 0;
    for (const char32_t c : kept.toUcs4()) {
        bytes += Utf8Bytes(c);
        // Stops at the first character that would go over the limit: with maxBytes 3, "aé€" keeps
        // "aé" (1 + 2 bytes), because € would bring the total to 6.
        if (bytes > maxBytes) break;
        name += QString::fromUcs4(&c, 1);
    }
    while (!name.isEmpty() && name.back().isSpace()) name.chop(1);
    return name;
}

int MaxNameBytes(const QString& folder)
{
    const long limit = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    // pathconf returns -1 when the limit is unknown or the call fails; that value, and any of 4096
    // or more, falls back to 255.
    return limit > 0 && limit < 4096 ? int(limit) : 255;
}
