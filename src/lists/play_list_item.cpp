/*
 * Splits a full path at its last "/" into name and folder and joins them back. A path with no
 * slash becomes all name and an empty folder.
 */
#include "lists/play_list_item.h"

TPlayListItem TPlayListItem::FromFullPath(const QString& fullPath)
{
    const qsizetype slash = fullPath.lastIndexOf(u'/');
    return {fullPath.mid(slash + 1), fullPath.left(slash + 1)};
}

QString TPlayListItem::FullPath() const
{
    if (Path.isEmpty() || Path.endsWith(u'/')) return Path + FileName;
    return Path + u'/' + FileName;
}
