#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// One playlist row or the playing stream, as desktop controls show it.
struct TMprisTrack {
    int row = -1;          // the playlist row; -1 for a stream or nothing
    QString url;           // file:// or the stream's address
    QString title;
    QStringList artists;
    QString album;
    qint64 lengthUs = 0;   // 0 when unknown
    QString artUrl;

    bool operator==(const TMprisTrack&) const = default;
};

enum class TMprisStatus { Playing, Paused, Stopped };

// What the media-player service asks of the program and what it may do to it. Every call comes
// on the UI thread; commands that cannot run now do nothing.
class IMprisPlayer {
public:
    virtual ~IMprisPlayer() = default;

    virtual TMprisStatus Status() const = 0;
    // The four taskbar buttons' states: Previous, Next, Play/Pause (play and pause), and the seek bar.
    virtual bool CanGoPrevious() const = 0;
    virtual bool CanGoNext() const = 0;
    virtual bool CanPlayPause() const = 0;
    virtual bool CanSeek() const = 0;
    virtual qint64 PositionUs() const = 0;
    virtual double Volume() const = 0;       // 0..1
    virtual double Rate() const = 0;
    virtual double MinimumRate() const = 0;
    virtual double MaximumRate() const = 0;
    virtual bool FullScreen() const = 0;
    virtual bool CanSetFullScreen() const = 0;
    virtual TMprisTrack Current() const = 0;
    virtual int TrackCount() const = 0;
    virtual TMprisTrack Track(int row) const = 0;

    virtual void PlayPause() = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    virtual void Previous() = 0;
    virtual void Next() = 0;
    virtual void SetPositionUs(qint64 positionUs) = 0;
    virtual void SetVolume(double volume) = 0;
    virtual void SetRate(double rate) = 0;
    virtual void SetFullScreen(bool fullScreen) = 0;
    virtual void OpenUri(const QString& uri) = 0;
    virtual void GoTo(int row) = 0;
    virtual void Raise() = 0;
    virtual void Quit() = 0;
};
