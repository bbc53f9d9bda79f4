#pragma once

#include <QStringList>

// The 148 ID3v1 genre names (genres 0 to 147) in the order the genre lists show them.
const QStringList& GenreNames();

// The ID3v1 genre number of a name (case is ignored), 255 for a name the list does not hold.
int ID3v1GenreNumber(const QString& name);
// The name of an ID3v1 genre number, empty for none.
QString ID3v1GenreName(int number);
