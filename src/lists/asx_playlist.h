#pragma once

#include "lists/station.h"

#include <QByteArray>
#include <QStringList>
#include <vector>

// ASX playlists, read line by line rather than as XML, because files in the wild are often not
// well-formed. A line holding "ref href" (in the usual spellings) is a reference; its address is
// the text between its first two double quotes.

struct TAsxReference {
    QString Title;
    QString Address;
};

// Every reference in file order. A reference inside an <entry> takes the first title line of
// that entry, wherever it stands; otherwise the first title line after it; failing both, the
// title of the reference before it.
std::vector<TAsxReference> ReadAsxReferences(const QByteArray& bytes);

// References whose address is a network address, named by their title.
std::vector<TStation> ReadAsxStations(const QByteArray& bytes);

// References that are not network addresses: the importer keeps those naming existing files.
QStringList ReadAsxPaths(const QByteArray& bytes);
