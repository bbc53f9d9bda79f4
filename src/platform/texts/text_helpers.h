#pragma once

#include <QString>

// "hh:mm:ss" from a number of seconds, each part at least two digits (hours may grow beyond).
QString FormatSeconds(quint32 seconds);

// Seconds from "hh:mm:ss" (exactly 8 characters) or "mm:ss" (exactly 5); -1 for any other text,
// including one whose parts are not numbers.
int ParseTimeText(const QString& text);

// The text before the first `separator`, or the whole text without one.
QString TextBefore(const QString& text, const QString& separator);
// The text after the first `separator`, at most 260 characters; empty without one.
QString TextAfter(const QString& text, const QString& separator);
