/*
 * Answers the MPRIS service's questions and requests from the main form's state. Status,
 * capabilities, position, volume, rate and track data come from the player, the command actions
 * and the playlist model. Requests mostly trigger the same command actions as the menus, so the
 * actions' enabled states and effects apply to them too. The constructor ties the service's
 * refreshes to display changes, the full-screen action and every kind of playlist change; on
 * closing it cuts those ties and deletes the service once control is back in the event loop.
 * FileTrack keeps the tags of the last file it read, so repeated questions about one file read it
 * once.
 */
#include "app/mpris_bridge.h"

#include "app/control_panel.h"
#include "app/info_panel.h"
#include "app/main_commands.h"
#include "app/marquee.h"
#include "app/ondarix_main_form.h"
#include "app/playback_controller.h"
#include "app/playlist_bridge.h"
#include "engine/address_scheme.h"
#include "engine/playback_rate.h"
#include "engine/player.h"
#include "lists/playlist_model.h"
#include "platform/desktop/mpris_service.h"
#include "platform/store/local_name.h"
#include "platform/tags/track_tags.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <cmath>

namespace {

// Pictures beside a file that players take as its album's cover.
QString FolderCover(const QString& path)
{
    // The list is sorted by name with case ignored, and the first name with a JPEG or PNG suffix
    // wins; e.g. with cover.bmp and folder.jpg present, folder.jpg is returned as a file URL.
    const QDir folder = QFileInfo(path).absoluteDir();
    const QStringList found = folder.entryList({QStringLiteral("cover.*"), QStringLiteral("folder.*"), QStringLiteral("front.*"),
                                                QStringLiteral("album.*")},
                                               QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : found) {
        const QString suffix = QFileInfo(name).suffix().toLower();
        if (suffix == u"jpg" || suffix == u"jpeg" || suffix == u"png") return QUrl::fromLocalFile(folder.filePath(name)).toString();
    }
    return {};
}

} // namespace

TMprisBridge::TMprisBridge(TOndarixMainForm& main, const TPlaylistModel& playlist)
    : QObject(&main), fMain(main), fPlaylist(playlist), fService(new TMprisService(*this, QDBusConnection::sessionBus(), this))
{
    connect(&main.Playback(), &TPlaybackController::displayChanged, fService, &TMprisService::Refresh);
    connect(main.Commands().Action(TCommandId::miaFullScreen), &QAction::changed, fService, &TMprisService::Refresh);
    connect(&playlist, &QAbstractItemModel::rowsInserted, fService, &TMprisService::TracksChanged);
    connect(&playlist, &QAbstractItemModel::rowsRemoved, fService, &TMprisService::TracksChanged);
    connect(&playlist, &QAbstractItemModel::rowsMoved, fService, &TMprisService::TracksChanged);
    connect(&playlist, &QAbstractItemModel::modelReset, fService, &TMprisService::TracksChanged);
    connect(&playlist, &QAbstractItemModel::layoutChanged, fService, &TMprisService::TracksChanged);
    // From the close on, nothing more is announced: the windows and the playlist go away after it.
    // The service may be answering the Quit that closes, so it goes once that call has returned.
    connect(&main, &TOndarixMainForm::closing, this, [this] {
        // Only the connections from these senders to the service are cut; the bridge's own
        // connection to closing stays.
        for (const QObject* sender : std::initializer_list<const QObject*>{&fMain.Playback(), &fPlaylist, fMain.Commands().Action(TCommandId::miaFullScreen)})
            QObject::disconnect(sender, nullptr, fService, nullptr);
        fService->deleteLater();
    });
}

TMprisBridge::~TMprisBridge() = default;

bool TMprisBridge::Enabled(TCommandId id) const { return fMain.Commands().Action(id)->isEnabled(); }

void TMprisBridge::Trigger(TCommandId id) const { fMain.Commands().Action(id)->trigger(); }

TMprisStatus TMprisBridge::Status() const
{
    const TPlayer& player = fMain.Playback().Player();
    // A playing stream counts as playing before the media check. Otherwise the controls decide: a
    // play button that shows pause means playing, a checked stop means stopped, and anything else
    // means paused.
    if (player.StreamPlaying()) return TMprisStatus::Playing;
    if (!player.MediaLoaded()) return TMprisStatus::Stopped;
    const TPlayerControls& controls = player.Controls();
    if (controls.playShowsPause) return TMprisStatus::Playing;
    return controls.stopChecked ? TMprisStatus::Stopped : TMprisStatus::Paused;
}

bool TMprisBridge::CanGoPrevious() const { return Enabled(TCommandId::miaPrev); }
bool TMprisBridge::CanGoNext() const { return Enabled(TCommandId::miaNext); }
bool TMprisBridge::CanPlayPause() const { return Enabled(TCommandId::miaPlayPause); }

bool TMprisBridge::CanSeek() const
{
    const TPlayer& player = fMain.Playback().Player();
    return player.MediaLoaded() && player.Controls().seekBar;
}

// Milliseconds become microseconds; e.g. 1500 ms is reported as 1 500 000.
qint64 TMprisBridge::PositionUs() const { return fMain.Playback().Player().PositionMs() * 1000; }
// The player's level of 0 to 100 is reported as 0.0 to 1.0.
double TMprisBridge::Volume() const { return fMain.Playback().Player().VolumeLevel() / 100.0; }
double TMprisBridge::Rate() const { return fMain.Playback().Player().PlaybackRate(); }
double TMprisBridge::MinimumRate() const { return kMinRate; }
double TMprisBridge::MaximumRate() const { return kMaxRate; }
bool TMprisBridge::FullScreen() const { return fMain.Commands().Action(TCommandId::miaFullScreen)->isChecked(); }
bool TMprisBridge::CanSetFullScreen() const { return Enabled(TCommandId::miaFullScreen); }

TMprisTrack TMprisBridge::FileTrack(int row, const QString& path) const
{
    // Tags are read only when the path differs from the last one read; a const query can refresh
    // the cache because it is held in mutable members.
    if (path != fTaggedPath) {
        const TTrackTags tags = ReadTrackTags(path);
        fTagged = {};
        fTagged.url = QString::fromLatin1(FileUrlOfLocalName(path).toEncoded());
        // Without a title tag, the readable file name without its last suffix stands in; e.g.
        // "song.live.mp3" gives "song.live".
        fTagged.title = tags.title.isEmpty() ? QFileInfo(ReadableName(path)).completeBaseName() : tags.title;
        fTagged.artists = tags.artists;
        fTagged.album = tags.album;
        fTagged.artUrl = FolderCover(path);
        fTaggedPath = path;
    }
    TMprisTrack track = fTagged;
    // The row is set on a copy, so the cache holds no row and serves any row with that path.
    track.row = row;
    return track;
}

TMprisTrack TMprisBridge::Current() const
{
    const TPlayer& player = fMain.Playback().Player();
    if (player.StreamPlaying()) {
        TMprisTrack stream;
        stream.url = player.StreamAddress();
        // A stream's title is the text the marquee shows, since no tags are read for streams.
        stream.title = fMain.ControlPanel().sPanel4->mMarquee->ScrollText();
        return stream;
    }
    const int row = fPlaylist.PlayingIndex();
    // An empty track means nothing is current: no media is loaded, or the playing index lies
    // outside the list.
    if (!player.MediaLoaded() || row < 0 || row >= fPlaylist.Count()) return {};
    TMprisTrack track = FileTrack(row, fPlaylist.FullPath(row));
    // Only the current track carries a length, taken from the player.
    track.lengthUs = player.DurationMs() * 1000;
    return track;
}

int TMprisBridge::TrackCount() const { return fPlaylist.Count(); }

TMprisTrack TMprisBridge::Track(int row) const
{
    if (row < 0 || row >= fPlaylist.Count()) return {};
    // The playing row is answered as Current answers it, with its length included.
    if (row == fPlaylist.PlayingIndex() && fMain.Playback().Player().MediaLoaded()) return Current();
    return FileTrack(row, fPlaylist.FullPath(row));
}

void TMprisBridge::PlayPause() { Trigger(TCommandId::miaPlayPause); }

void TMprisBridge::Play()
{
    // Triggers only when not already playing, so Play never pauses.
    if (Status() != TMprisStatus::Playing) Trigger(TCommandId::miaPlayPause);
}

void TMprisBridge::Pause()
{
    // A stream cannot pause.
    if (Status() == TMprisStatus::Playing && !fMain.Playback().Player().StreamPlaying()) Trigger(TCommandId::miaPlayPause);
}

void TMprisBridge::Stop() { Trigger(TCommandId::miaStop); }
void TMprisBridge::Previous() { Trigger(TCommandId::miaPrev); }
void TMprisBridge::Next() { Trigger(TCommandId::miaNext); }

// Integer division truncates: 1999 µs seeks to 1 ms.
void TMprisBridge::SetPositionUs(qint64 positionUs) { fMain.Playback().Player().SeekTo(positionUs / 1000); }

// Rounded to the nearest level: 0.456 sets 46.
void TMprisBridge::SetVolume(double volume) { fMain.Playback().Player().SetVolumeLevel(int(std::lround(volume * 100.0))); }

void TMprisBridge::SetRate(double rate)
{
    // The rate moves in the commands' steps: to the step nearest the one asked for.
    const TPlayer& player = fMain.Playback().Player();
    // A rate within 0.01 of 1, e.g. 1.005, resets rather than stepping.
    if (std::abs(rate - 1.0) < 0.01) return Trigger(TCommandId::miaResetRate);
    // At most 40 single steps. The loop ends sooner when the command is disabled or when the next
    // step would be no nearer; with steps of 0.1, a request for 1.14 from 1.0 stops at 1.1, as 1.2
    // would be 0.06 away against 0.04.
    for (int steps = 0; steps < 40; ++steps) {
        const double now = player.PlaybackRate();
        const TCommandId toward = rate > now ? TCommandId::miaIncRate : TCommandId::miaDecRate;
        const double next = rate > now ? IncreasedRate(now).stored : DecreasedRate(now).stored;
        if (!Enabled(toward) || std::abs(next - rate) >= std::abs(now - rate)) return;
        Trigger(toward);
    }
}

void TMprisBridge::SetFullScreen(bool fullScreen)
{
    // Triggers only when the state differs, since triggering the checkable action flips it.
    if (fullScreen != FullScreen()) Trigger(TCommandId::miaFullScreen);
}

void TMprisBridge::OpenUri(const QString& uri)
{
    const QUrl url(uri);
    // A file URL plays only when it names a local file; any other text plays only if it is a
    // stream address, and everything else is ignored.
    if (url.isLocalFile()) {
        const QString path = LocalNameFromFileUrl(url);
        if (IsLocalFile(path)) fMain.PlaylistBridge().PlayListedFile(path);
        return;
    }
    if (IsStreamAddress(uri)) fMain.Playback().Player().PlayURL(uri);
}

void TMprisBridge::GoTo(int row) { fMain.PlaylistBridge().PlayRow(row); }

void TMprisBridge::Raise() { fMain.BringToFront(); }

void TMprisBridge::Quit() { fMain.RequestExit(false); }
