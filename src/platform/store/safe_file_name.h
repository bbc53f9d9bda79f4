#pragma once

#include <QString>

// A file or folder name made from a text the program does not control (a stream's title, a
// station's name or address), safe to create inside a chosen folder on Linux: the characters
// " * / : < > ? \ | are removed (as names made by earlier versions leave them out), and so are
// control characters; leading dots and blanks go (no "..", no hidden file), trailing blanks too;
// the rest is cut at a character boundary to at most `maxBytes` bytes of UTF-8. Empty when
// nothing is left.
QString SafeFileName(const QString& text, int maxBytes);

// The longest name in bytes the file system of `folder` takes (255 when it does not say).
int MaxNameBytes(const QString& folder);
