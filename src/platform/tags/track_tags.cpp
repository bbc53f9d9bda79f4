/*
 * Fills the title, album and artists shown for a track from TagLib's generic property map, so
 * every tag format TagLib reads yields the same fields; if the file cannot be opened or has no
 * tag, the struct stays empty.
 */
#include "platform/tags/track_tags.h"

#include "platform/store/local_name.h"
#include "platform/tags/taglib_text.h"

#include <taglib/fileref.h>
#include <taglib/tfilestream.h>
#include <taglib/tpropertymap.h>

TTrackTags ReadTrackTags(const QString& path)
{
    TTrackTags tags;
    // The second argument opens the stream read-only.
    TagLib::FileStream stream(LocalNameBytes(path).constData(), true);
    if (!stream.isOpen()) return tags;
    // False skips reading audio properties, which are not used here.
    const TagLib::FileRef ref(&stream, false);
    if (ref.isNull() || !ref.tag()) return tags;
    const TagLib::PropertyMap properties = ref.tag()->properties();
    // Only the first value of a key is used, trimmed; a missing key or an empty value list gives
    // an empty string.
    const auto first = [&](const char* key) {
        const auto it = properties.find(key);
        return it == properties.end() || it->second.isEmpty() ? QString() : ToQString(it->second.front()).trimmed();
    };
    tags.title = first("TITLE");
    tags.album = first("ALBUM");
    if (const auto it = properties.find("ARTIST"); it != properties.end())
        for (const TagLib::String& artist : it->second)
            if (const QString name = ToQString(artist).trimmed(); !name.isEmpty()) tags.artists << name;
    return tags;
}
