#pragma once

#include <QString>
#include <QStringList>

// Read-only listings of the tags the editor does not edit, one "name = value" line each. A file
// that cannot be read, or has no such tag, gives no lines.

// APEv2 items: text, "<size> bytes" for binary data, "Unknown format" for any other kind.
QStringList ListApeItems(const QString& path);
// Ogg Vorbis or Opus comments: "Vendor = ..." first, pictures as "<size> bytes".
QStringList ListVorbisComments(const QString& path);
// FLAC: the non-empty comments, then every other metadata block by its type number, then the
// picture blocks, each block as its size.
QStringList ListFlacMetadata(const QString& path);
// MP4 atoms: track and disc as "n / total", covers by count and size, free-form atoms left out.
QStringList ListMp4Atoms(const QString& path);
// WMA attributes: text, numbers, pictures as their size.
QStringList ListWmaAttributes(const QString& path);
