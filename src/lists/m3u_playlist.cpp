#include "lists/m3u_playlist.h"

#include "lists/network_address.h"
#include "lists/text_lines.h"
#include "platform/store/atomic_file.h"

QStringList ReadM3uPaths(const QByteArray& bytes)
{
    QStringList paths = DecodeTextLines(bytes);
    paths.removeAll(QString());
    return paths;
}

std::vector<TStation> ReadM3uStations(const QByteArray& bytes)
{
    std::vector<TStation> stations;
    for (const QString& line : DecodeTextLines(bytes))
        if (!line.contains(u'#') && line.contains(QLatin1String("://"))) stations.push_back({StationNameFromAddress(line), line});
    return stations;
}

QByteArray WriteM3u(const QStringList& entries)
{
    QString text;
    for (const QString& entry : entries) text += entry + QStringLiteral("\r\n");
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

bool SaveM3u(const QString& path, const QStringList& entries, QString* error)
{
    return WriteFileAtomically(path, WriteM3u(entries), error);
}
