/*
 * Splits decoded file text into lines, and reads whole files into memory.
 */
#include "lists/text_lines.h"

#include "platform/store/text_decoding.h"

#include <QFile>
#include <QStringConverter>

QStringList DecodeTextLines(const QByteArray& bytes, TTextEncoding encoding)
{
    // A byte-order mark decides even when UTF-8 is requested; only unmarked text skips
    // DecodeTextFile's detection.
    const bool marked = QStringConverter::encodingForData(bytes).has_value();
    const QString text = encoding == TTextEncoding::Utf8 && !marked ? QString::fromUtf8(bytes) : DecodeTextFile(bytes);
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') continue;
        lines << text.mid(start, i - start);
        // A CR followed directly by LF counts as one break, so "a\r\nb" gives two lines, not
        // three.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    // Text after the last break is the final line; a break at the very end leaves start at the
    // text's size and adds nothing.
    if (start < text.size()) lines << text.mid(start);
    return lines;
}

std::optional<QByteArray> ReadFileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}
