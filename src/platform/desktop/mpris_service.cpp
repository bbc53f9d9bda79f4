/*
 * Publishes the player on the session bus under MPRIS. It attaches the root, player and track list
 * adaptors to one object, registers that object, then claims the service name. It also keeps
 * copies of the property values last announced, so Refresh can send PropertiesChanged with only
 * the entries that differ. Position is not announced as a property. Seeked is emitted instead, for
 * seeks requested over the bus and for jumps that WatchPosition detects between refreshes. Every
 * public notifier does nothing unless registration fully succeeded.
 */
#include "platform/desktop/mpris_service.h"

#include "platform/desktop/mpris_player_adaptor.h"
#include "platform/desktop/mpris_root_adaptor.h"
#include "platform/desktop/mpris_track_list_adaptor.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QLoggingCategory>
#include <cstdlib>

namespace {
Q_LOGGING_CATEGORY(lcMpris, "ondarix.mpris")
const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kRootInterface = QStringLiteral("org.mpris.MediaPlayer2");
const QString kTrackPrefix = QStringLiteral("/org/ondarix/Track/");
// A position further than this from where playing on would have brought it was a seek.
constexpr qint64 kSeekToleranceUs = 1'500'000;
} // namespace

TMprisService::TMprisService(IMprisPlayer& player, const QDBusConnection& bus, QObject* parent)
    : QObject(parent), fPlayer(player), fBus(bus), fObject(new QObject(this))
{
    // TMprisMetadataList must be known to the D-Bus type system before any signal or reply
    // carrying it can be marshalled.
    qDBusRegisterMetaType<TMprisMetadataList>();
    // The adaptors are created before registerObject so that the registration exports them. The
    // root adaptor needs no pointer because fObject owns it.
    new TMprisRootAdaptor(fObject, *this);
    fPlayerAdaptor = new TMprisPlayerAdaptor(fObject, *this);
    fTrackList = new TMprisTrackListAdaptor(fObject, *this);
    if (!fBus.isConnected()) {
        qCInfo(lcMpris) << "no session bus: desktop media controls are not offered";
        return;
    }
    if (!fBus.registerObject(kObjectPath, fObject)) {
        qCWarning(lcMpris) << "the media player object could not be registered:" << fBus.lastError().message();
        return;
    }
    // Another program holding the name keeps it; this one then offers nothing.
    const auto reply = fBus.interface()->registerService(ServiceName(), QDBusConnectionInterface::DontQueueService,
                                                         QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        qCWarning(lcMpris) << "the media player name is taken:" << ServiceName();
        // The object is withdrawn so that nothing stays exported without the name.
        fBus.unregisterObject(kObjectPath);
        return;
    }
    fRegistered = true;
    // Baseline snapshots: the first Refresh then sends only real changes, and WatchPosition has a
    // starting position, track and time.
    fAnnouncedPlayer = PlayerProperties();
    fAnnouncedRoot = RootProperties();
    fLastPositionUs = fPlayer.PositionUs();
    fLastUrl = fPlayer.Current().url;
    fSinceLastPosition.start();
}

TMprisService::~TMprisService()
{
    if (!fRegistered) return;
    fBus.interface()->unregisterService(ServiceName());
    fBus.unregisterObject(kObjectPath);
}

QString TMprisService::StatusName(TMprisStatus status)
{
    switch (status) {
    case TMprisStatus::Playing: return QStringLiteral("Playing");
    case TMprisStatus::Paused: return QStringLiteral("Paused");
    case TMprisStatus::Stopped: break;
    }
    return QStringLiteral("Stopped");
}

QDBusObjectPath TMprisService::TrackId(const TMprisTrack& track)
{
    // Row 3 gives /org/ondarix/Track/3, a stream without a row gives /org/ondarix/Stream, and
    // nothing playing gives the MPRIS NoTrack path.
    if (track.row >= 0) return QDBusObjectPath(kTrackPrefix + QString::number(track.row));
    if (!track.url.isEmpty()) return QDBusObjectPath(QStringLiteral("/org/ondarix/Stream"));
    return QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"));
}

int TMprisService::RowOfTrackId(const QDBusObjectPath& id, int count)
{
    const QString path = id.path();
    // For example, "/org/ondarix/Track/7" with a count of 5 gives -1, as do "/org/ondarix/Track/x"
    // and the stream path.
    if (!path.startsWith(kTrackPrefix)) return -1;
    bool ok = false;
    const int row = path.mid(kTrackPrefix.size()).toInt(&ok);
    return ok && row >= 0 && row < count ? row : -1;
}

QVariantMap TMprisService::Metadata(const TMprisTrack& track)
{
    QVariantMap map;
    map.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(TrackId(track)));
    // mpris:trackid is always present, while the other fields appear only with a URL and only when
    // known, so an unknown length (0) is left out.
    if (track.url.isEmpty()) return map;
    map.insert(QStringLiteral("xesam:url"), track.url);
    if (!track.title.isEmpty()) map.insert(QStringLiteral("xesam:title"), track.title);
    if (!track.artists.isEmpty()) map.insert(QStringLiteral("xesam:artist"), track.artists);
    if (!track.album.isEmpty()) map.insert(QStringLiteral("xesam:album"), track.album);
    if (track.lengthUs > 0) map.insert(QStringLiteral("mpris:length"), qlonglong(track.lengthUs));
    if (!track.artUrl.isEmpty()) map.insert(QStringLiteral("mpris:artUrl"), track.artUrl);
    return map;
}

QVariantMap TMprisService::PlayerProperties() const
{
    // Position is left out; jumps in it are announced through Seeked instead.
    return {{QStringLiteral("PlaybackStatus"), StatusName(fPlayer.Status())},
            {QStringLiteral("Rate"), fPlayer.Rate()},
            {QStringLiteral("Metadata"), Metadata(fPlayer.Current())},
            {QStringLiteral("Volume"), fPlayer.Volume()},
            {QStringLiteral("MinimumRate"), fPlayer.MinimumRate()},
            {QStringLiteral("MaximumRate"), fPlayer.MaximumRate()},
            {QStringLiteral("CanGoNext"), fPlayer.CanGoNext()},
            {QStringLiteral("CanGoPrevious"), fPlayer.CanGoPrevious()},
            {QStringLiteral("CanPlay"), fPlayer.CanPlayPause()},
            {QStringLiteral("CanPause"), fPlayer.CanPlayPause()},
            {QStringLiteral("CanSeek"), fPlayer.CanSeek()}};
}

QVariantMap TMprisService::RootProperties() const
{
    return {{QStringLiteral("Fullscreen"), fPlayer.FullScreen()}, {QStringLiteral("CanSetFullscreen"), fPlayer.CanSetFullScreen()}};
}

void TMprisService::SendChanges(const QString& interface, const QVariantMap& now, QVariantMap& announced)
{
    QVariantMap changed;
    for (auto it = now.begin(); it != now.end(); ++it)
        if (announced.value(it.key()) != it.value()) changed.insert(it.key(), it.value());
    if (changed.isEmpty()) return;
    // The whole current map becomes the new baseline once any entry differs.
    announced = now;
    QDBusMessage signal = QDBusMessage::createSignal(kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
    // The empty list is the signal's invalidated-properties argument.
    signal << interface << changed << QStringList();
    fBus.send(signal);
}

// Callers run this after the player's state changes; it compares both interfaces and then checks
// the position for jumps.
void TMprisService::Refresh()
{
    if (!fRegistered) return;
    SendChanges(kPlayerInterface, PlayerProperties(), fAnnouncedPlayer);
    SendChanges(kRootInterface, RootProperties(), fAnnouncedRoot);
    WatchPosition();
}

void TMprisService::WatchPosition()
{
    const qint64 now = fPlayer.PositionUs();
    const QString url = fPlayer.Current().url;
    const bool playing = fPlayer.Status() == TMprisStatus::Playing;
    // The expected position assumes playback carried on. With a last position of 10 s, 2000 ms
    // elapsed and a rate of 1, the expected position is 12 s; at rate 2 it is 14 s. While not
    // playing, the expected position is the last position.
    const qint64 expected = fLastPositionUs + (playing ? qint64(double(fSinceLastPosition.elapsed()) * 1000.0 * fPlayer.Rate()) : 0);
    // Another track starts where it starts; its metadata announces it, not a seek.
    const bool sameTrack = url == fLastUrl;
    fLastUrl = url;
    fLastPositionUs = now;
    fSinceLastPosition.restart();
    // Continuing the example, a position of 12.3 s is within 1.5 s of 12 s and goes unreported,
    // while 40 s emits Seeked(40 s).
    if (sameTrack && std::llabs(now - expected) > kSeekToleranceUs) emit fPlayerAdaptor->Seeked(now);
}

// Resetting the baseline to the target keeps the next WatchPosition from reporting the same seek
// again.
void TMprisService::AnnounceSeek(qint64 positionUs)
{
    if (!fRegistered) return;
    fLastPositionUs = positionUs;
    fSinceLastPosition.restart();
    emit fPlayerAdaptor->Seeked(fLastPositionUs);
}

void TMprisService::TracksChanged()
{
    if (!fRegistered) return;
    // The whole list is sent with the current track's id, not as a row-by-row difference.
    emit fTrackList->TrackListReplaced(fTrackList->Tracks(), TrackId(fPlayer.Current()));
}
