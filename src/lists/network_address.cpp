/*
 * Recognises network and file addresses in playlist text, and derives local paths and station
 * names from them, using only string tests and QUrl.
 */
#include "lists/network_address.h"

#include "platform/store/local_name.h"

#include <QUrl>

bool IsNetworkAddress(const QString& text)
{
    const QString lower = text.toLower();
    for (const char* scheme : {"http://", "ftp://", "mms://", "rtsp://"})
        if (lower.contains(QLatin1String(scheme))) return true;
    return false;
}

bool IsFileAddress(const QString& text) { return text.startsWith(QLatin1String("file:"), Qt::CaseInsensitive); }

QString LocalPathOfEntry(const QString& entry)
{
    if (!IsFileAddress(entry)) return entry;
    // An invalid URL or a foreign host gives an empty path, which tells the caller there is
    // nothing to open.
    const QUrl url(entry);
    // "file://localhost/x" is the same file as "file:///x"; another host is not ours to open.
    if (!url.isValid() || (!url.host().isEmpty() && url.host().compare(u"localhost", Qt::CaseInsensitive) != 0)) return QString();
    return LocalNameFromFileUrl(url);
}

QString StationNameFromAddress(const QString& address)
{
    QString name = address;
    name.remove(u'.');
    name.replace(u':', u'-');
    // Without any "/", lastIndexOf gives -1, so the +1 keeps the whole text.
    name = name.mid(name.lastIndexOf(u'/') + 1);
    return name.toUpper().trimmed();
}
