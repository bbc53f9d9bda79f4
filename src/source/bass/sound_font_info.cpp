/*
 * Reads the descriptive texts of a SoundFont 2 file from the first megabyte of it.
 * ReadSoundFontInfo loads that head and the file's full size, and ParseSoundFontInfo checks the
 * RIFF "sfbk" header and walks the chunks of the INFO list that must come first. The texts are
 * decoded into a TSoundFontInfo. Any size that runs past its parent or past the bytes read, or a
 * missing 4-byte "ifil" chunk, rejects the file.
 */
#include "source/bass/sound_font_info.h"

#include "platform/store/local_name.h"

#include <QByteArray>
#include <QStringDecoder>
#include <cstdint>
#include <cstdio>

namespace {

// The INFO list comes first and is small; sample data follows and is never read.
constexpr qint64 kHeadLimit = 1 << 20;

// Decodes the bytes in little-endian order, as RIFF stores them, whatever the host's byte order.
std::uint32_t LittleEndian32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return std::uint32_t(u[0]) | std::uint32_t(u[1]) << 8 | std::uint32_t(u[2]) << 16 | std::uint32_t(u[3]) << 24;
}

// The text ends at the first zero byte, or at the chunk's end when there is none; bytes that are
// not valid UTF-8 are read as Latin-1.
QString Text(const char* data, std::uint32_t size)
{
    QByteArray bytes(data, qsizetype(size));
    if (const qsizetype end = bytes.indexOf('\0'); end >= 0) bytes.truncate(end);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : decoded;
}

} // namespace

std::optional<TSoundFontInfo> ParseSoundFontInfo(const QByteArray& head, qint64 fileSize)
{
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "sfbk") return std::nullopt;
    // The RIFF size counts the bytes after its 8-byte header, so a file claiming more than it
    // holds is rejected.
    const qint64 riffEnd = 8 + qint64(LittleEndian32(head.constData() + 4));
    if (riffEnd > fileSize) return std::nullopt;
    // The first list of the form must be INFO and must hold the version chunk.
    if (head.size() < 24 || head.mid(12, 4) != "LIST" || head.mid(20, 4) != "INFO") return std::nullopt;
    // The LIST size counts from offset 20; the list must fit inside both the RIFF form and the
    // bytes read, so the walk below never reads past the head.
    const qint64 listEnd = 20 + qint64(LittleEndian32(head.constData() + 16));
    if (listEnd > riffEnd || listEnd > head.size()) return std::nullopt;

    TSoundFontInfo info;
    bool version = false;
    for (qint64 at = 24; at + 8 <= listEnd;) {
        const char* chunk = head.constData() + at;
        const std::uint32_t size = LittleEndian32(chunk + 4);
        if (at + 8 + qint64(size) > listEnd) return std::nullopt;
        const QByteArray id(chunk, 4);
        // The version chunk counts only when it is exactly 4 bytes long; a later "ifil" chunk
        // overrides an earlier one.
        if (id == "ifil") version = size == 4;
        else if (id == "INAM") info.name = Text(chunk + 8, size);
        else if (id == "ICOP") info.copyright = Text(chunk + 8, size);
        else if (id == "ICMT") info.comment = Text(chunk + 8, size);
        // Chunks are padded to even sizes, so a 5-byte chunk advances 8 + 5 + 1 = 14 bytes.
        at += 8 + qint64(size) + (size & 1);
    }
    if (!version) return std::nullopt;
    return info;
}

std::optional<TSoundFontInfo> ReadSoundFontInfo(const QString& fileName)
{
    std::FILE* file = std::fopen(LocalNameBytes(fileName).constData(), "rbe");
    if (!file) return std::nullopt;
    // At most kHeadLimit bytes are read, and the head is then cut to what fread actually read.
    QByteArray head(kHeadLimit, Qt::Uninitialized);
    const std::size_t read = std::fread(head.data(), 1, std::size_t(head.size()), file);
    qint64 size = -1;
    // The full size comes from seeking to the end; if that fails the size stays -1 and nothing is
    // returned.
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    std::fclose(file);
    head.truncate(qsizetype(read));
    if (size < 0) return std::nullopt;
    return ParseSoundFontInfo(head, size);
}
