#pragma once

#include "platform/desktop/mpris_player.h"

#include <QObject>
#include <QString>

class TMprisService;
class TOndarixMainForm;
class TPlaylistModel;
enum class TCommandId;

// The main window as the desktop's media player: the service reads the player's state and the
// playlist through this bridge, and its controls run the main window's commands, so they follow
// the same enabling rules as the taskbar's buttons and keys. Announces a change whenever the
// playback view shows one and the track list whenever the playlist's rows change. UI thread.
class TMprisBridge : public QObject, public IMprisPlayer {
    Q_OBJECT
public:
    TMprisBridge(TOndarixMainForm& main, const TPlaylistModel& playlist);
    ~TMprisBridge() override;

    const TMprisService& Service() const { return *fService; }

    TMprisStatus Status() const override;
    bool CanGoPrevious() const override;
    bool CanGoNext() const override;
    bool CanPlayPause() const override;
    bool CanSeek() const override;
    qint64 PositionUs() const override;
    double Volume() const override;
    double Rate() const override;
    double MinimumRate() const override;
    double MaximumRate() const override;
    bool FullScreen() const override;
    bool CanSetFullScreen() const override;
    TMprisTrack Current() const override;
    int TrackCount() const override;
    TMprisTrack Track(int row) const override;

    void PlayPause() override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    void Previous() override;
    void Next() override;
    void SetPositionUs(qint64 positionUs) override;
    void SetVolume(double volume) override;
    void SetRate(double rate) override;
    void SetFullScreen(bool fullScreen) override;
    void OpenUri(const QString& uri) override;
    void GoTo(int row) override;
    void Raise() override;
    void Quit() override;

private:
    bool Enabled(TCommandId id) const;
    void Trigger(TCommandId id) const;
    TMprisTrack FileTrack(int row, const QString& path) const;

    TOndarixMainForm& fMain;
    const TPlaylistModel& fPlaylist;
    TMprisService* fService;
    // The tags of the file last described: the position display asks for them five times a second.
    mutable QString fTaggedPath;
    mutable TMprisTrack fTagged;
};
