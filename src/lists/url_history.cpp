/*
 * Keeps the recently opened addresses in memory and in their file, and tests text for the stream
 * schemes. Load clears the entries and rebuilds them from the decoded lines, Save writes them in
 * one atomic step, and Opened reorders them in place.
 */
#include "lists/url_history.h"

#include "lists/list_file.h"
#include "lists/text_lines.h"
#include "platform/store/atomic_file.h"

#include <QFileInfo>

namespace {
const char* const kSchemes[] = {"http://", "ftp://", "mms://", "rtsp://"};
}

bool HasStreamScheme(const QString& text)
{
    for (const char* scheme : kSchemes)
        if (text.contains(QLatin1String(scheme))) return true;
    return false;
}

bool StartsWithStreamScheme(const QString& text)
{
    for (const char* scheme : kSchemes)
        if (text.startsWith(QLatin1String(scheme))) return true;
    return false;
}

bool TUrlHistory::Load(const QString& path)
{
    fEntries.clear();
    // A missing file counts as an empty history, not as a failure.
    if (!QFileInfo::exists(path)) return true;
    const auto bytes = ReadFileBytes(path);
    if (!bytes) return false;
    for (const QString& line : DecodeTextLines(*bytes)) {
        const QString address = line.trimmed();
        // Empty lines, repeats and lines past the limit are dropped in file order, so the first
        // occurrence of an address wins.
        if (!address.isEmpty() && !fEntries.contains(address) && fEntries.size() < kMaxEntries) fEntries << address;
    }
    return true;
}

bool TUrlHistory::Save(const QString& path, QString* error) const { return WriteFileAtomically(path, EncodeListFile(fEntries), error); }

void TUrlHistory::Opened(const QString& address)
{
    // Removing every copy before prepending keeps each address once, whether it was listed before
    // or not.
    fEntries.removeAll(address);
    fEntries.prepend(address);
    while (fEntries.size() > kMaxEntries) fEntries.removeLast();
}
