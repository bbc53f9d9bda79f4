#pragma once

#include "platform/desktop/mpris_player.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QObject>
#include <QVariantMap>

class TMprisPlayerAdaptor;
class TMprisTrackListAdaptor;

// The program as a media player on the session bus (MPRIS2, "org.mpris.MediaPlayer2.ondarix"):
// desktop panels, media keys and tools such as playerctl read its state and control it through
// the root, Player and TrackList interfaces. The program calls Refresh() whenever what it shows
// may have changed; the service compares every property with what it last announced and sends
// PropertiesChanged for those that differ, and Seeked when the position jumped. Without a session
// bus, or with the name taken, nothing is offered and the program runs on. UI thread.
class TMprisService : public QObject {
    Q_OBJECT
public:
    static QString ServiceName() { return QStringLiteral("org.mpris.MediaPlayer2.ondarix"); }

    explicit TMprisService(IMprisPlayer& player, const QDBusConnection& bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~TMprisService() override;

    bool Registered() const { return fRegistered; }
    IMprisPlayer& Player() const { return fPlayer; }

    void Refresh();
    // The playlist changed: the track list is announced anew.
    void TracksChanged();

    // The D-Bus forms of the program's state.
    static QDBusObjectPath TrackId(const TMprisTrack& track);
    static QVariantMap Metadata(const TMprisTrack& track);
    static QString StatusName(TMprisStatus status);
    // The row a track id names in the playlist of `count` rows; -1 for any other id.
    static int RowOfTrackId(const QDBusObjectPath& id, int count);

    // After a seek asked for over the bus, to the position asked for: the graph may still be on
    // its way there, so that position, not the one read now, is the new start.
    void AnnounceSeek(qint64 positionUs);

private:
    QVariantMap PlayerProperties() const;
    QVariantMap RootProperties() const;
    void SendChanges(const QString& interface, const QVariantMap& now, QVariantMap& announced);
    void WatchPosition();

    IMprisPlayer& fPlayer;
    QDBusConnection fBus;
    QObject* fObject;
    TMprisPlayerAdaptor* fPlayerAdaptor = nullptr;
    TMprisTrackListAdaptor* fTrackList = nullptr;
    bool fRegistered = false;
    QVariantMap fAnnouncedPlayer;
    QVariantMap fAnnouncedRoot;
    // Where the position should be now if nobody sought: the last one seen and when.
    qint64 fLastPositionUs = 0;
    QString fLastUrl;
    QElapsedTimer fSinceLastPosition;
};
