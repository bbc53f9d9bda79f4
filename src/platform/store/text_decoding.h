#pragma once

#include <QByteArray>
#include <QString>

// Decodes the program's text files (settings, lists, playlists, CUE sheets). A byte-order mark
// decides first (UTF-8, UTF-16 LE/BE, UTF-32 LE/BE; the mark is dropped). Without one the bytes are
// UTF-8 when they are valid UTF-8, otherwise Windows-1252, the code page most such files were
// written in elsewhere: every byte then gives one character, so nothing turns into U+FFFD.
QString DecodeTextFile(const QByteArray& bytes);
