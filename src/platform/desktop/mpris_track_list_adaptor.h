#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QList>
#include <QVariantMap>

class TMprisService;

using TMprisMetadataList = QList<QVariantMap>;

// org.mpris.MediaPlayer2.TrackList: the playlist's rows, announced whole (TrackListReplaced)
// whenever the playlist changes. The list is not edited from outside; GoTo plays a row.
class TMprisTrackListAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.TrackList")
    Q_PROPERTY(QList<QDBusObjectPath> Tracks READ Tracks)
    Q_PROPERTY(bool CanEditTracks READ CanEditTracks)
public:
    TMprisTrackListAdaptor(QObject* object, TMprisService& service);

    QList<QDBusObjectPath> Tracks() const;
    bool CanEditTracks() const { return false; }

public slots:
    TMprisMetadataList GetTracksMetadata(const QList<QDBusObjectPath>& trackIds) const;
    // The list cannot be edited from outside (CanEditTracks is false): these change nothing.
    void AddTrack(const QString& uri, const QDBusObjectPath& afterTrack, bool setAsCurrent);
    void RemoveTrack(const QDBusObjectPath& trackId);
    void GoTo(const QDBusObjectPath& trackId);

signals:
    void TrackListReplaced(const QList<QDBusObjectPath>& tracks, const QDBusObjectPath& currentTrack);

private:
    TMprisService& fService;
};
