#include "lists/station_names.h"

// Derives a proposed station name from an address, and cleans a typed station name.
QString DerivedStationName(const QString& address)
{
    QString name = address;
    // Each scheme is removed wherever it occurs, not only at the start.
    for (const char* scheme : {"http://", "ftp://", "mms://", "rtsp://"}) name.remove(QLatin1String(scheme), Qt::CaseInsensitive);
    name.replace(u'.', u'-');
    name.replace(u':', u'-');
    if (name.endsWith(u'/')) name.chop(1);
    // With no "/" left, lastIndexOf gives -1 and mid(0) keeps the whole text.
    name = name.mid(name.lastIndexOf(u'/') + 1);
    return name.toUpper().trimmed();
}

QString CleanStationName(const QString& name)
{
    QString clean = name;
    for (const QChar c : QStringLiteral("\"*/:<>?\\|")) clean.remove(c);
    return clean.trimmed();
}
