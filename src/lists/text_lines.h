#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The lines of a text file: encoding from its byte-order mark (UTF-8 or UTF-16), otherwise the
// locale's; CRLF, LF and lone CR all end a line; a final line break adds no empty line.
// Lines are kept exactly, blanks included.
QStringList DecodeTextLines(const QByteArray& bytes);

// The whole file, or nothing when it cannot be read.
std::optional<QByteArray> ReadFileBytes(const QString& path);
