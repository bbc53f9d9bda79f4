/*
 * Maps a menu kind to its list of entries and checks one entry alone.
 */
#include "engine/medium_menus.h"

QList<TMenuEntry>& TMediumMenus::Of(TMenuKind kind)
{
    // The object is non-const here, so casting the const result back is allowed, and the switch
    // stays in one place.
    return const_cast<QList<TMenuEntry>&>(std::as_const(*this).Of(kind));
}

const QList<TMenuEntry>& TMediumMenus::Of(TMenuKind kind) const
{
    switch (kind) {
    case TMenuKind::Video: return video;
    case TMenuKind::Audio: return audio;
    case TMenuKind::Subtitles: return subtitles;
    case TMenuKind::Editions: return editions;
    case TMenuKind::Chapters: return chapters;
    case TMenuKind::Tracks: return tracks;
    // Filters, and any value outside the enum, fall through to the filters list.
    case TMenuKind::Filters: break;
    }
    return filters;
}

bool TMediumMenus::Check(TMenuKind kind, int position)
{
    QList<TMenuEntry>& entries = Of(kind);
    // An invalid position leaves every check mark unchanged.
    if (position < 0 || position >= entries.size()) return false;
    // Every other entry is unchecked, so at most one entry stays checked.
    for (int i = 0; i < entries.size(); ++i) entries[i].checked = i == position;
    return true;
}
