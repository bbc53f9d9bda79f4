#pragma once

#include <QByteArray>
#include <QStringList>

// The program's own list files ("playlist", "urllist", ...): UTF-16 little-endian with a
// byte-order mark, every line ended by CRLF. Read them back with DecodeTextLines.
QByteArray EncodeListFile(const QStringList& lines);
