#include "engine/media_extensions.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace {

// Every table entry is short ASCII, so an extension is packed into one integer, lower-cased on the
// way: a folder scan looks up every file name, and this needs no allocation.
std::optional<std::uint64_t> AsciiKey(QStringView extension)
{
    if (extension.isEmpty() || extension.size() > 8) return std::nullopt;
    std::uint64_t key = 0;
    for (QChar c : extension) {
        char16_t u = c.unicode();
        if (u == 0 || u >= 0x80) return std::nullopt;
        if (u >= u'A' && u <= u'Z') u += u'a' - u'A';
        key = (key << 8) | u;
    }
    return key;
}

std::optional<std::uint64_t> Key(QStringView extension)
{
    if (const auto key = AsciiKey(extension)) return key;
    // A few non-ASCII letters lower-case to ASCII ones (the Kelvin sign to "k").
    return extension.size() <= 8 ? AsciiKey(extension.toString().toLower()) : std::nullopt;
}

class TExtensionSet {
public:
    explicit TExtensionSet(std::span<const std::u16string_view> table)
    {
        for (std::u16string_view e : table) fKeys.push_back(*AsciiKey(QStringView(e.data(), qsizetype(e.size()))));
        std::sort(fKeys.begin(), fKeys.end());
    }
    bool Contains(QStringView extension) const
    {
        const auto key = Key(extension);
        return key && std::binary_search(fKeys.begin(), fKeys.end(), *key);
    }

private:
    std::vector<std::uint64_t> fKeys;
};

// The folder tables hold extensions without their dots.
QStringView WithoutDot(QStringView extension)
{
    return extension.startsWith(u'.') ? extension.sliced(1) : QStringView();
}

}  // namespace

QStringView ExtensionAsWritten(QStringView name)
{
    const QStringView file = name.sliced(name.lastIndexOf(u'/') + 1);
    const qsizetype dot = file.lastIndexOf(u'.');
    return dot < 0 ? QStringView() : file.sliced(dot);
}

QString FileExtension(QStringView name)
{
    // Unicode lower-casing, not the user's locale: in a Turkish locale ".AVI" must still be media.
    return ExtensionAsWritten(name).toString().toLower();
}

TSpecialFile SpecialFileKind(QStringView extension)
{
    static constexpr struct {
        std::u16string_view extension;
        TSpecialFile kind;
    } kSpecial[] = {
        {u".lnk", TSpecialFile::Shortcut}, {u".asx", TSpecialFile::Asx},   {u".pls", TSpecialFile::Pls},
        {u".m3u", TSpecialFile::M3u},      {u".m3u8", TSpecialFile::M3u},  {u".xspf", TSpecialFile::Xspf},
        {u".ifo", TSpecialFile::Dvd},
        {u".cue", TSpecialFile::CueSheet},
    };
    const auto key = Key(extension);
    for (const auto& s : kSpecial)
        if (key && key == AsciiKey(QStringView(s.extension.data(), qsizetype(s.extension.size())))) return s.kind;
    return TSpecialFile::None;
}

bool IsDropExtension(QStringView extension)
{
    static const TExtensionSet set(DropExtensions);
    return set.Contains(extension);
}

bool IsMediaExtension(QStringView extension)
{
    static const TExtensionSet set(MediaExtensions);
    return set.Contains(WithoutDot(extension));
}

bool IsFolderNavigationExtension(QStringView extension)
{
    static const TExtensionSet set(FolderNavigationExtensions);
    return set.Contains(WithoutDot(extension));
}

bool IsBassOnlyExtension(QStringView extension, bool soundFontAvailable)
{
    static const TExtensionSet always(BassOnlyExtensions);
    static const TExtensionSet midi(BassMidiExtensions);
    return always.Contains(extension) || (soundFontAvailable && midi.Contains(extension));
}

bool IsBassFallbackExtension(QStringView extension)
{
    static const TExtensionSet set(BassFallbackExtensions);
    return set.Contains(extension);
}
