#include "platform/desktop/shell_link.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cstdint>
#include <cstring>
#include <optional>

namespace {

constexpr std::uint32_t kHeaderSize = 0x4C;
constexpr unsigned char kLinkClsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                          0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
constexpr std::uint32_t kHasLinkTargetIdList = 0x1;
constexpr std::uint32_t kHasLinkInfo = 0x2;
constexpr std::uint32_t kForceNoLinkInfo = 0x100;
constexpr std::uint32_t kVolumeIdAndLocalBasePath = 0x1;
constexpr std::uint32_t kLinkInfoMinHeader = 0x1C;
constexpr std::uint32_t kLinkInfoUnicodeHeader = 0x24;
// Links are a few hundred bytes; nothing past the first MiB is read.
constexpr qint64 kMaxLinkBytes = 1 << 20;

// Little-endian reads that refuse to leave the view.
class TReader {
public:
    explicit TReader(QByteArrayView data) : fData(data) {}

    std::optional<std::uint32_t> U32(qsizetype at) const { return Uint(at, 4); }
    std::optional<std::uint32_t> U16(qsizetype at) const { return Uint(at, 2); }
    bool Has(qsizetype at, qsizetype size) const { return at >= 0 && size >= 0 && at <= fData.size() - size; }

private:
    std::optional<std::uint32_t> Uint(qsizetype at, int bytes) const
    {
        if (!Has(at, bytes)) return std::nullopt;
        std::uint32_t value = 0;
        for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | std::uint8_t(fData[at + i]);
        return value;
    }

    QByteArrayView fData;
};

// A NUL-terminated 8-bit string starting at `at` and ending inside `area`. It is in the writing
// system's code page, which the file does not name: UTF-8 when it decodes as such, else Latin-1.
std::optional<QString> AnsiString(QByteArrayView area, qsizetype at)
{
    if (at < 0 || at >= area.size()) return std::nullopt;
    const QByteArrayView rest = area.sliced(at);
    const qsizetype end = rest.indexOf('\0');
    if (end < 0) return std::nullopt;
    const QByteArrayView bytes = rest.first(end);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

// A NUL-terminated UTF-16LE string starting at `at` and ending inside `area`.
std::optional<QString> UnicodeString(QByteArrayView area, qsizetype at)
{
    if (at < 0) return std::nullopt;
    QString text;
    for (qsizetype i = at; i + 1 < area.size(); i += 2) {
        const char16_t unit = char16_t(std::uint8_t(area[i]) | (std::uint8_t(area[i + 1]) << 8));
        if (unit == 0) return text;
        text.append(QChar(unit));
    }
    return std::nullopt;
}

}  // namespace

QString ShellLinkLocalPath(QByteArrayView data)
{
    const TReader file(data);
    if (file.U32(0) != kHeaderSize || !file.Has(0, kHeaderSize)) return {};
    if (std::memcmp(data.data() + 4, kLinkClsid, sizeof kLinkClsid) != 0) return {};
    const std::uint32_t flags = *file.U32(20);
    if (!(flags & kHasLinkInfo) || (flags & kForceNoLinkInfo)) return {};

    qsizetype at = kHeaderSize;
    if (flags & kHasLinkTargetIdList) {
        const auto idListSize = file.U16(at);
        if (!idListSize) return {};
        at += 2 + qsizetype(*idListSize);
    }

    const auto infoSize = file.U32(at);
    if (!infoSize || !file.Has(at, qsizetype(*infoSize))) return {};
    const QByteArrayView area = data.sliced(at, qsizetype(*infoSize));
    const TReader info(area);
    const auto headerSize = info.U32(4);
    const auto infoFlags = info.U32(8);
    if (!headerSize || *headerSize < kLinkInfoMinHeader || !infoFlags || !(*infoFlags & kVolumeIdAndLocalBasePath)) return {};

    // The Unicode copies exist when the header is long enough to hold their offsets, and win
    // when given: the 8-bit copy may have lost characters to the code page.
    const bool hasUnicode = *headerSize >= kLinkInfoUnicodeHeader;
    const auto part = [&](qsizetype ansiField, qsizetype unicodeField) -> std::optional<QString> {
        if (hasUnicode) {
            const auto offset = info.U32(unicodeField);
            if (!offset) return std::nullopt;
            if (*offset != 0) return UnicodeString(area, qsizetype(*offset));
        }
        const auto offset = info.U32(ansiField);
        if (!offset || *offset == 0) return std::nullopt;
        return AnsiString(area, qsizetype(*offset));
    };
    const auto base = part(16, 28);
    const auto suffix = part(24, 32);
    return base && suffix ? *base + *suffix : QString();
}

QString GetTarget(const QString& linkFileName)
{
    if (QFileInfo(linkFileName).suffix().compare(u"lnk", Qt::CaseInsensitive) != 0) return {};
    QFile file(linkFileName);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return ShellLinkLocalPath(file.read(kMaxLinkBytes));
}
