#include "lists/network_address.h"

bool IsNetworkAddress(const QString& text)
{
    const QString lower = text.toLower();
    for (const char* scheme : {"http://", "ftp://", "mms://", "rtsp://"})
        if (lower.contains(QLatin1String(scheme))) return true;
    return false;
}

QString StationNameFromAddress(const QString& address)
{
    QString name = address;
    name.remove(u'.');
    name.replace(u':', u'-');
    name = name.mid(name.lastIndexOf(u'/') + 1);
    return name.toUpper().trimmed();
}
