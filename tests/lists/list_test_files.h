/*
 * Test helpers: encode text in each encoding a playlist may arrive in, write and read raw file
 * bytes, and print QString, TStation and TMediaEntry in googletest failure messages.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringEncoder>
#include <vector>

// Text in the encodings playlists arrive in.
inline QByteArray Utf8WithBom(const QString& text) { return QByteArray("\xEF\xBB\xBF") + text.toUtf8(); }
inline QByteArray Utf16LeWithBom(const QString& text)
{
    // WriteBom makes the encoder put the byte-order mark before the text.
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}
inline QByteArray Utf16BeWithBom(const QString& text)
{
    QStringEncoder encoder(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

// The same text in every encoding a playlist may come in, each with a name for failure messages.
struct TEncodedText {
    const char* what;
    QByteArray bytes;
};
// The four variants always hold the same text, so one expectation checked against each proves the
// reader handles all of them.
inline std::vector<TEncodedText> EveryEncoding(const QString& text)
{
    return {{"utf-8 with mark", Utf8WithBom(text)},
            {"utf-8 without mark", text.toUtf8()},
            {"utf-16 le", Utf16LeWithBom(text)},
            {"utf-16 be", Utf16BeWithBom(text)}};
}

inline void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // qFatal ends the whole run, so no test goes on with a file that was not fully written.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) qFatal("cannot write %s", qPrintable(path));
}

inline QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Readable failure messages.
#include "lists/media_entry.h"
#include "lists/station.h"

#include <ostream>

// googletest finds these overloads by argument-dependent lookup, so they stay in the namespace of
// the printed types.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const TStation& s, std::ostream* os) { *os << '{' << s.Name.toStdString() << " ; " << s.Address.toStdString() << '}'; }
inline void PrintTo(const TMediaEntry& e, std::ostream* os) { *os << '{' << e.FileName.toStdString() << " ; " << e.Duration.toStdString() << '}'; }
