/*
 * Exposes the player through the MPRIS Player interface by forwarding each property read and
 * method call to the service's IMprisPlayer. Commands are gated by the same capability checks that
 * the properties report. Changes made from here are announced through the service: the setters
 * call Refresh, and position changes call AnnounceSeek, which emits this adaptor's Seeked signal.
 */
#include "platform/desktop/mpris_player_adaptor.h"

#include "platform/desktop/mpris_service.h"

#include <algorithm>

TMprisPlayerAdaptor::TMprisPlayerAdaptor(QObject* object, TMprisService& service) : QDBusAbstractAdaptor(object), fService(service)
{
    // Seeked goes out only when the service emits it on this adaptor; it is not relayed from the
    // object's own signals.
    setAutoRelaySignals(false);
}

QString TMprisPlayerAdaptor::PlaybackStatus() const { return TMprisService::StatusName(fService.Player().Status()); }

double TMprisPlayerAdaptor::Rate() const { return fService.Player().Rate(); }

void TMprisPlayerAdaptor::SetRate(double rate)
{
    // A rate of 0 means pause; rates outside the limits are not set.
    if (rate == 0.0) return Pause();
    if (rate >= MinimumRate() && rate <= MaximumRate()) fService.Player().SetRate(rate);
    fService.Refresh();
}

QVariantMap TMprisPlayerAdaptor::Metadata() const { return TMprisService::Metadata(fService.Player().Current()); }

double TMprisPlayerAdaptor::Volume() const { return fService.Player().Volume(); }

void TMprisPlayerAdaptor::SetVolume(double volume)
{
    // For example, 1.4 becomes 1.0 and -0.2 becomes 0.0.
    fService.Player().SetVolume(std::clamp(volume, 0.0, 1.0));
    fService.Refresh();
}

qlonglong TMprisPlayerAdaptor::Position() const { return fService.Player().PositionUs(); }

double TMprisPlayerAdaptor::MinimumRate() const { return fService.Player().MinimumRate(); }

double TMprisPlayerAdaptor::MaximumRate() const { return fService.Player().MaximumRate(); }

bool TMprisPlayerAdaptor::CanGoNext() const { return fService.Player().CanGoNext(); }

bool TMprisPlayerAdaptor::CanGoPrevious() const { return fService.Player().CanGoPrevious(); }

bool TMprisPlayerAdaptor::CanPlay() const { return fService.Player().CanPlayPause(); }

bool TMprisPlayerAdaptor::CanPause() const { return fService.Player().CanPlayPause(); }

bool TMprisPlayerAdaptor::CanSeek() const { return fService.Player().CanSeek(); }

void TMprisPlayerAdaptor::Next()
{
    if (CanGoNext()) fService.Player().Next();
}

void TMprisPlayerAdaptor::Previous()
{
    if (CanGoPrevious()) fService.Player().Previous();
}

void TMprisPlayerAdaptor::Pause()
{
    if (CanPause()) fService.Player().Pause();
}

void TMprisPlayerAdaptor::PlayPause()
{
    // CanPause and CanPlay both report the player's single play/pause capability.
    if (CanPause()) fService.Player().PlayPause();
}

void TMprisPlayerAdaptor::Stop() { fService.Player().Stop(); }

void TMprisPlayerAdaptor::Play()
{
    if (CanPlay()) fService.Player().Play();
}

void TMprisPlayerAdaptor::Seek(qlonglong offset)
{
    if (!CanSeek()) return;
    IMprisPlayer& player = fService.Player();
    const qint64 length = player.Current().lengthUs;
    const qint64 target = player.PositionUs() + offset;
    // Past the end is the next track; before the start is the start.
    if (length > 0 && target > length) {
        if (CanGoNext()) player.Next();
        return;
    }
    player.SetPositionUs(std::max<qint64>(target, 0));
    // Announcing directly also resets the service's position baseline, so the next Refresh does
    // not report the same jump twice.
    fService.AnnounceSeek(std::max<qint64>(target, 0));
}

void TMprisPlayerAdaptor::SetPosition(const QDBusObjectPath& trackId, qlonglong position)
{
    IMprisPlayer& player = fService.Player();
    const TMprisTrack current = player.Current();
    // A call meant for a track that no longer plays is ignored, as is a position outside it.
    if (!CanSeek() || trackId != TMprisService::TrackId(current) || position < 0 || (current.lengthUs > 0 && position > current.lengthUs))
        return;
    player.SetPositionUs(position);
    fService.AnnounceSeek(position);
}

void TMprisPlayerAdaptor::OpenUri(const QString& uri) { fService.Player().OpenUri(uri); }
