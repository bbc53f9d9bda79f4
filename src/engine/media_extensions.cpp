#include "engine/media_extensions.h"

#include <QSet>

#include <span>

namespace {

class TExtensionSet {
public:
    explicit TExtensionSet(std::span<const std::u16string_view> table)
    {
        for (std::u16string_view e : table) fSet.insert(QStringView(e.data(), qsizetype(e.size())));
    }
    bool Contains(QStringView extension) const { return fSet.contains(extension); }

private:
    QSet<QStringView> fSet;
};

// The folder tables hold extensions without their dots.
QStringView WithoutDot(QStringView extension)
{
    return extension.startsWith(u'.') ? extension.sliced(1) : QStringView();
}

}  // namespace

QString FileExtension(QStringView name)
{
    const QStringView file = name.sliced(name.lastIndexOf(u'/') + 1);
    const qsizetype dot = file.lastIndexOf(u'.');
    // Unicode lower-casing, not the user's locale: in a Turkish locale ".AVI" must still be media.
    return dot < 0 ? QString() : file.sliced(dot).toString().toLower();
}

TSpecialFile SpecialFileKind(QStringView extension)
{
    static constexpr struct {
        std::u16string_view extension;
        TSpecialFile kind;
    } kSpecial[] = {
        {u".lnk", TSpecialFile::Shortcut}, {u".asx", TSpecialFile::Asx},   {u".pls", TSpecialFile::Pls},
        {u".m3u", TSpecialFile::M3u},      {u".xspf", TSpecialFile::Xspf}, {u".ifo", TSpecialFile::Dvd},
    };
    for (const auto& s : kSpecial)
        if (extension == QStringView(s.extension.data(), qsizetype(s.extension.size()))) return s.kind;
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
