/*
 * Inline converters between Qt and TagLib text and bytes: strings pass through a wide string, and
 * byte vectors copy their raw bytes with an explicit size.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <taglib/tbytevector.h>
#include <taglib/tstring.h>

// Conversions between Qt's and TagLib's strings and byte vectors.
inline QString ToQString(const TagLib::String& s) { return QString::fromStdWString(s.toWString()); }
inline TagLib::String ToTagString(const QString& s) { return TagLib::String(s.toStdWString()); }
// Passing the size keeps embedded zero bytes.
inline QByteArray ToQBytes(const TagLib::ByteVector& v) { return QByteArray(v.data(), qsizetype(v.size())); }
inline TagLib::ByteVector ToTagBytes(const QByteArray& b) { return TagLib::ByteVector(b.constData(), unsigned(b.size())); }
