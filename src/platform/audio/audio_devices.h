#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

class TPulseConnection;

// The sound server's playback devices (sinks) and recording devices (sources, without the
// monitors of sinks), and which of each is the default. Blocking calls for the UI thread; each
// answers from the server at the time of the call.
struct TAudioDevice {
    QString name;        // the server's name, used to choose it
    QString description; // what a menu shows
};

class TAudioDevices {
public:
    explicit TAudioDevices(TPulseConnection& connection) : fConnection(connection) {}

    QList<TAudioDevice> Playback() const;
    QList<TAudioDevice> Recording() const;
    QString DefaultPlayback() const;
    QString DefaultRecording() const;
    // The server's name and version ("pulseaudio 16.1"); empty without a server.
    QString ServerName() const;
    // The source that hears what a playback device plays.
    QString MonitorOf(const QString& playbackDevice) const;

    // Makes the device the default for everything that plays or records from now on.
    bool SetDefaultPlayback(const QString& name);
    bool SetDefaultRecording(const QString& name);
    // Moves what a process plays (its sink inputs) to a playback device; how many moved.
    int MovePlaybackOf(qint64 processId, const QString& playbackDevice);

private:
    TPulseConnection& fConnection;
};
