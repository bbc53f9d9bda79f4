/*
 * Declares the adaptor for the MPRIS root interface, whose properties and Raise and Quit slots are
 * served through a TMprisService reference.
 */
#pragma once

#include <QDBusAbstractAdaptor>
#include <QStringList>

class TMprisService;

// org.mpris.MediaPlayer2: who the player is, and Raise and Quit.
class TMprisRootAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ CanQuit)
    Q_PROPERTY(bool CanRaise READ CanRaise)
    Q_PROPERTY(bool Fullscreen READ Fullscreen WRITE SetFullscreen)
    Q_PROPERTY(bool CanSetFullscreen READ CanSetFullscreen)
    Q_PROPERTY(bool HasTrackList READ HasTrackList)
    Q_PROPERTY(QString Identity READ Identity)
    Q_PROPERTY(QString DesktopEntry READ DesktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ SupportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ SupportedMimeTypes)
public:
    TMprisRootAdaptor(QObject* object, TMprisService& service);

    // CanQuit and CanRaise are constant true, matching Raise and Quit, which forward without
    // checks.
    bool CanQuit() const { return true; }
    bool CanRaise() const { return true; }
    bool Fullscreen() const;
    void SetFullscreen(bool on);
    bool CanSetFullscreen() const;
    // True, because TMprisService also attaches a track list adaptor to the same object.
    bool HasTrackList() const { return true; }
    // A fixed display name, separate from the desktop entry id.
    QString Identity() const { return QStringLiteral("Ondarix"); }
    QString DesktopEntry() const;
    QStringList SupportedUriSchemes() const;
    QStringList SupportedMimeTypes() const;

public slots:
    void Raise();
    void Quit();

private:
    TMprisService& fService;
};
