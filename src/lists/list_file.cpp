/*
 * Joins the lines into one text, with CRLF after each one including the last, then encodes that
 * text in a single pass.
 */
#include "lists/list_file.h"

#include <QStringEncoder>

QByteArray EncodeListFile(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines) text += line + QStringLiteral("\r\n");
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}
