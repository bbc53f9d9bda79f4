#pragma once

#include <QByteArray>
#include <QString>

// ID3v1 holds single-byte text. It is written as Latin-1: a character Latin-1 cannot hold is
// written as the Latin-1 letters of its compatibility decomposition ("ř" as "r", "ﬁ" as "fi"),
// or as "?" when it has none ("Ж", "€"), never as the low byte of its code.
QByteArray ID3v1TextBytes(const QString& text);

// Makes TagLib read and write ID3v1 text this way. Idempotent; every reader and writer of
// ID3v1 tags calls it first.
void UseID3v1Latin1Text();
