#include "platform/store/local_name.h"

#include <algorithm>
#include <sys/stat.h>

namespace {

// The 128 escapes cover bytes 0x80 to 0xFF only, because bytes below 0x80 are always valid; byte
// 0xE9 becomes U+DC80 + 0x69 = U+DCE9.
constexpr char16_t kFirstEscape = 0xDC80;
constexpr char16_t kLastEscape = 0xDCFF;

bool IsEscape(QChar c) { return c.unicode() >= kFirstEscape && c.unicode() <= kLastEscape; }

// The length of the valid UTF-8 sequence at `at`, or 0. Overlong forms, encoded surrogates and
// code points past U+10FFFF are not valid: an encoded surrogate decoded as such would encode
// back to a single escaped byte.
int ValidSequenceLength(const unsigned char* at, const unsigned char* end)
{
    const unsigned char lead = at[0];
    if (lead < 0x80) return 1;
    int length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // Narrowed second-byte ranges reject the invalid forms: after E0 it must be at least A0
        // (no overlong form), after ED at most 9F (no surrogate), after F0 at least 90, after F4
        // at most 8F (nothing past U+10FFFF); so ED A0 gives 0.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // The length test keeps a sequence cut short at the end from being read past `end`; bytes
    // after the second need only the 10xxxxxx continuation pattern.
    if (end - at < length || at[1] < low || at[1] > high) return 0;
    for (int i = 2; i < length; ++i)
        if ((at[i] & 0xC0) != 0x80) return 0;
    return length;
}

bool StatName(const QString& name, struct stat& status) { return ::stat(LocalNameBytes(name).constData(), &status) == 0; }

}  // namespace

QString LocalNameFromBytes(QByteArrayView bytes)
{
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = at + bytes.size();
    const auto* run = at;  // the valid UTF-8 not yet decoded
    // This pass stops at the first invalid byte and leaves `at` there, while `run` still marks the
    // start, so the loop below resumes at that byte and the valid prefix becomes the first decoded
    // run.
    while (at < end) {
        const int length = ValidSequenceLength(at, end);
        if (length == 0) break;
        at += length;
    }
    if (at == end) return QString::fromUtf8(bytes);  // nearly every name
    QString name;
    name.reserve(bytes.size());
    const auto decodeRun = [&] { name += QString::fromUtf8(reinterpret_cast<const char*>(run), at - run); };
    while (at < end) {
        if (const int length = ValidSequenceLength(at, end)) {
            at += length;
            continue;
        }
        decodeRun();
        // Example: 0xC3 followed by 'A' is not a valid sequence, so 0xC3 becomes U+DC80 + 0x43 =
        // U+DCC3 and the 'A' starts the next run.
        name += QChar(char16_t(kFirstEscape + (*at - 0x80)));
        run = ++at;
    }
    // Decodes the valid bytes after the last escaped one; an empty run adds nothing.
    decodeRun();
    return name;
}

QByteArray LocalNameBytes(QStringView name)
{
    // Without escapes the string is ordinary UTF-16, and plain UTF-8 encoding gives back the
    // original bytes.
    if (!HasRawBytes(name)) return name.toUtf8();
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype runStart = 0;
    // The loop runs one past the end so that the last run is flushed. Each escape ends a run and
    // is written back as its single byte, so "a", U+DCE9, "b" gives the bytes 'a', 0xE9, 'b'.
    for (qsizetype i = 0; i <= name.size(); ++i) {
        if (i < name.size() && !IsEscape(name[i])) continue;
        bytes += name.sliced(runStart, i - runStart).toUtf8();
        if (i < name.size()) bytes += char(name[i].unicode() - kFirstEscape + 0x80);
        runStart = i + 1;
    }
    return bytes;
}

bool HasRawBytes(QStringView name) { return std::any_of(name.begin(), name.end(), IsEscape); }

QString ReadableName(QStringView name)
{
    QString readable = name.toString();
    // Each escape is replaced one for one, so the readable name has the same length as the name.
    for (QChar& c : readable)
        if (IsEscape(c)) c = QChar::ReplacementCharacter;
    return readable;
}

bool IsLocalFile(const QString& name)
{
    struct stat status {};
    // stat follows links, so a link to a regular file counts; an empty name is refused before any
    // system call.
    return !name.isEmpty() && StatName(name, status) && S_ISREG(status.st_mode);
}

bool IsLocalFolder(const QString& name)
{
    struct stat status {};
    // As in IsLocalFile, a link to a folder counts and an empty name is refused.
    return !name.isEmpty() && StatName(name, status) && S_ISDIR(status.st_mode);
}

QString LocalNameFromFileUrl(const QUrl& url)
{
    // The fully encoded path keeps the percent escapes of bytes that are not UTF-8.
    return LocalNameFromBytes(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

QUrl FileUrlOfLocalName(const QString& name)
{
    return QUrl::fromEncoded(QByteArrayLiteral("file://") + LocalNameBytes(name).toPercentEncoding("/"), QUrl::StrictMode);
}

QString StorableLocalName(const QString& name)
{
    // toEncoded yields ASCII only, so reading it as Latin-1 keeps it unchanged.
    return HasRawBytes(name) ? QString::fromLatin1(FileUrlOfLocalName(name).toEncoded()) : name;
}

QString LocalNameFromStored(const QString& text)
{
    if (!text.startsWith(QLatin1String("file://"), Qt::CaseInsensitive)) return text;
    const QUrl url(text);
    return url.isValid() && url.isLocalFile() ? LocalNameFromFileUrl(url) : text;
}
