/*
 * Serves the TrackList interface by reading the playlist afresh through the service's player on
 * each call, turning rows into track ids and back with the service's static helpers.
 */
#include "platform/desktop/mpris_track_list_adaptor.h"

#include "platform/desktop/mpris_service.h"

TMprisTrackListAdaptor::TMprisTrackListAdaptor(QObject* object, TMprisService& service) : QDBusAbstractAdaptor(object), fService(service)
{
    // Signals of the object the adaptor is attached to are not relayed; only the adaptor's own
    // reach the bus.
    setAutoRelaySignals(false);
}

QList<QDBusObjectPath> TMprisTrackListAdaptor::Tracks() const
{
    const IMprisPlayer& player = fService.Player();
    QList<QDBusObjectPath> ids;
    for (int row = 0; row < player.TrackCount(); ++row) ids << TMprisService::TrackId(player.Track(row));
    return ids;
}

TMprisMetadataList TMprisTrackListAdaptor::GetTracksMetadata(const QList<QDBusObjectPath>& trackIds) const
{
    const IMprisPlayer& player = fService.Player();
    TMprisMetadataList list;
    for (const QDBusObjectPath& id : trackIds) {
        const int row = TMprisService::RowOfTrackId(id, player.TrackCount());
        // Ids that name no row are skipped, so the reply can be shorter than the request.
        if (row >= 0) list << TMprisService::Metadata(player.Track(row));
    }
    return list;
}

void TMprisTrackListAdaptor::AddTrack(const QString&, const QDBusObjectPath&, bool) {}

void TMprisTrackListAdaptor::RemoveTrack(const QDBusObjectPath&) {}

void TMprisTrackListAdaptor::GoTo(const QDBusObjectPath& trackId)
{
    const int row = TMprisService::RowOfTrackId(trackId, fService.Player().TrackCount());
    // An id that names no row changes nothing.
    if (row >= 0) fService.Player().GoTo(row);
}
