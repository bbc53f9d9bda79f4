#pragma once

#include "lists/station.h"
#include "lists/text_lines.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// M3U playlists: one entry per line; extended-M3U "#" lines are tolerated and never written.

// Every non-empty line, untrimmed: the importer keeps those naming existing files.
QStringList ReadM3uPaths(const QByteArray& bytes, TTextEncoding encoding = TTextEncoding::FromMark);

// Lines holding "://" and no "#" anywhere, named after their address; "file:" URLs are local files.
std::vector<TStation> ReadM3uStations(const QByteArray& bytes, TTextEncoding encoding = TTextEncoding::FromMark);

// The entries one per line, UTF-8 with a byte-order mark and CRLF line ends.
QByteArray WriteM3u(const QStringList& entries);
bool SaveM3u(const QString& path, const QStringList& entries, QString* error = nullptr);
