#pragma once

#include <QByteArrayView>
#include <QString>

// Shell-link (".lnk") files, read from their published binary layout: a fixed header, an
// optional target ID list, then the link info that holds the target's local path.

// The local target path stored in `linkFileName`: the link info's local base path followed by
// its common path suffix, as stored (no separators are changed). Empty when the name's extension
// is not ".lnk", the file cannot be read, or it holds no local path.
QString GetTarget(const QString& linkFileName);

// The same for the file's bytes. Every offset and size in them is checked against the data, so
// a hostile file yields an empty path, never a read outside `data`.
QString ShellLinkLocalPath(QByteArrayView data);
