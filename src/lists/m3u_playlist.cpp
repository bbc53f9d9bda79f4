/*
 * Reads and writes M3U playlists. Reading decodes the bytes into lines through DecodeTextLines,
 * then either keeps every non-empty line as a path or picks out station addresses. Writing joins
 * the entries with CRLF after a UTF-8 byte-order mark and passes the bytes to WriteFileAtomically.
 */
#include "lists/m3u_playlist.h"

#include "lists/network_address.h"
#include "lists/text_lines.h"
#include "platform/store/atomic_file.h"
#include "platform/store/local_name.h"

QStringList ReadM3uPaths(const QByteArray& bytes, TTextEncoding encoding)
{
    QStringList paths = DecodeTextLines(bytes, encoding);
    paths.removeAll(QString());
    return paths;
}

std::vector<TStation> ReadM3uStations(const QByteArray& bytes, TTextEncoding encoding)
{
    std::vector<TStation> stations;
    // A "#" anywhere skips the line, so extended-M3U tag lines drop out, and so does any address
    // that contains a "#".
    for (const QString& line : DecodeTextLines(bytes, encoding))
        if (!line.contains(u'#') && line.contains(QLatin1String("://")) && !IsFileAddress(line)) stations.push_back({StationNameFromAddress(line), line});
    return stations;
}

QByteArray WriteM3u(const QStringList& entries)
{
    QString text;
    for (const QString& entry : entries) text += StorableLocalName(entry) + QStringLiteral("\r\n");
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

bool SaveM3u(const QString& path, const QStringList& entries, QString* error)
{
    return WriteFileAtomically(path, WriteM3u(entries), error);
}
