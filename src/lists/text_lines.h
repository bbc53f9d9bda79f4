#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The lines of a text file, decoded by DecodeTextFile (byte-order mark, else UTF-8 when valid,
// else Windows-1252); CRLF, LF and lone CR all end a line; a final line break adds no empty line.
// Lines are kept exactly, blanks included.
// ".m3u8" lists are UTF-8 by definition: without a mark they are read as UTF-8.
enum class TTextEncoding { FromMark, Utf8 };
QStringList DecodeTextLines(const QByteArray& bytes, TTextEncoding encoding = TTextEncoding::FromMark);

// The whole file, or nothing when it cannot be read.
std::optional<QByteArray> ReadFileBytes(const QString& path);
