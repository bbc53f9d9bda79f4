#pragma once

#include <QByteArray>

// Where the audio of a tagged file lies: after an ID3v2 tag at its start and before the APEv2
// and ID3v1 tags at its end. A tag rewrite must leave these bytes as they were.
struct TAudioSpan {
    qsizetype begin = 0;
    qsizetype end = 0;
};
// The size of the ID3v2 tag at the start (header, frames and footer), 0 without one.
qsizetype ID3v2TagSize(const QByteArray& start);
TAudioSpan AudioSpan(const QByteArray& bytes);
QByteArray AudioBytes(const QByteArray& bytes);
