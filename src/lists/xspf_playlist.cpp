#include "lists/xspf_playlist.h"

#include "lists/network_address.h"

#include <QXmlStreamReader>

namespace {

QString ElementText(QXmlStreamReader& xml)
{
    return xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
}

// The first <location> of a <track>; the reader ends on the track's end tag.
QString TrackLocation(QXmlStreamReader& xml)
{
    QString location;
    bool found = false;
    while (xml.readNextStartElement()) {
        if (!found && xml.name() == QLatin1String("location")) {
            location = ElementText(xml);
            found = true;
        } else {
            xml.skipCurrentElement();
        }
    }
    return location;
}

} // namespace

TXspfStations ReadXspfStations(const QByteArray& bytes)
{
    QXmlStreamReader xml(bytes);
    QStringList addresses;
    QString title;
    bool titleSeen = false, trackListSeen = false;
    if (xml.readNextStartElement()) {
        while (xml.readNextStartElement()) {
            if (!titleSeen && xml.name() == QLatin1String("title")) {
                title = ElementText(xml);
                titleSeen = true;
            } else if (!trackListSeen && xml.name() == QLatin1String("trackList")) {
                trackListSeen = true;
                while (xml.readNextStartElement()) {
                    const QString location = TrackLocation(xml);
                    // A track cut short by a fault is not taken; one without a location has
                    // nothing to play.
                    if (!xml.hasError() && !location.isEmpty()) addresses << location;
                }
            } else {
                xml.skipCurrentElement();
            }
        }
    }
    // Reading to the end reports faults after the document element too.
    while (!xml.atEnd()) xml.readNext();

    TXspfStations result;
    for (const QString& address : addresses) {
        if (IsFileAddress(address)) {
            result.LocalFiles << address;
        } else {
            result.Stations.push_back({title, address});
        }
    }
    if (xml.hasError()) result.Error = TTextName("SInvalidContent");
    return result;
}
