#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

// Builds shell-link files byte by byte: header, optional target ID list, link info.
struct TShellLinkSpec {
    std::uint32_t linkFlags = 0x1 | 0x2;  // has a target ID list, has link info
    std::uint32_t linkInfoFlags = 0x1;    // volume ID and local base path
    QByteArray basePath;                  // 8-bit, written with its terminating NUL
    QByteArray pathSuffix;
    std::optional<QString> unicodeBasePath;  // when set, the long link-info header with UTF-16 copies
    QString unicodePathSuffix;
};

inline void PutU32(QByteArray& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.append(char((v >> (8 * i)) & 0xFF));
}

inline void PutU16(QByteArray& out, std::uint16_t v)
{
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

inline void PutUtf16(QByteArray& out, const QString& text)
{
    for (QChar c : text) PutU16(out, c.unicode());
    PutU16(out, 0);
}

inline QByteArray BuildShellLink(const TShellLinkSpec& spec)
{
    QByteArray link;
    PutU32(link, 0x4C);
    link.append(QByteArray::fromHex("0114020000000000c000000000000046"));
    PutU32(link, spec.linkFlags);
    link.append(QByteArray(0x4C - link.size(), '\0'));  // attributes, times, size, icon, show, hot key

    if (spec.linkFlags & 0x1) {
        // One shell item of 6 bytes, then the terminating zero size.
        QByteArray items;
        PutU16(items, 6);
        items.append("\x1f\x50\x00\x00", 4);
        PutU16(items, 0);
        PutU16(link, std::uint16_t(items.size()));
        link.append(items);
    }

    const bool unicode = spec.unicodeBasePath.has_value();
    const std::uint32_t headerSize = unicode ? 0x24 : 0x1C;
    QByteArray volume;
    PutU32(volume, 0x11);  // size
    PutU32(volume, 3);     // fixed drive
    PutU32(volume, 0x1234);
    PutU32(volume, 0x10);  // label offset
    volume.append('\0');

    QByteArray strings;
    const std::uint32_t volumeOffset = headerSize;
    const std::uint32_t baseOffset = volumeOffset + std::uint32_t(volume.size());
    strings.append(spec.basePath).append('\0');
    const std::uint32_t suffixOffset = baseOffset + std::uint32_t(strings.size());
    strings.append(spec.pathSuffix).append('\0');
    std::uint32_t baseUnicodeOffset = 0, suffixUnicodeOffset = 0;
    if (unicode) {
        baseUnicodeOffset = baseOffset + std::uint32_t(strings.size());
        PutUtf16(strings, *spec.unicodeBasePath);
        suffixUnicodeOffset = baseOffset + std::uint32_t(strings.size());
        PutUtf16(strings, spec.unicodePathSuffix);
    }

    QByteArray info;
    PutU32(info, headerSize + std::uint32_t(volume.size() + strings.size()));
    PutU32(info, headerSize);
    PutU32(info, spec.linkInfoFlags);
    PutU32(info, volumeOffset);
    PutU32(info, baseOffset);
    PutU32(info, 0);  // no network link
    PutU32(info, suffixOffset);
    if (unicode) {
        PutU32(info, baseUnicodeOffset);
        PutU32(info, suffixUnicodeOffset);
    }
    if (spec.linkFlags & 0x2) link.append(info).append(volume).append(strings);
    return link;
}

// The offset of the link info in a link BuildShellLink made with a target ID list.
inline constexpr int kBuiltLinkInfoAt = 0x4C + 2 + 8;
