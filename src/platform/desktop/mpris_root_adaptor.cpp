/*
 * Answers the MPRIS root interface. Fullscreen state and control go to the service's player, the
 * identity data comes from fixed lists and build settings, and Raise and Quit are forwarded
 * without checks.
 */
#include "platform/desktop/mpris_root_adaptor.h"

#include "platform/desktop/mpris_service.h"
#include "platform/desktop/program_version.h"

TMprisRootAdaptor::TMprisRootAdaptor(QObject* object, TMprisService& service) : QDBusAbstractAdaptor(object), fService(service) {}

bool TMprisRootAdaptor::Fullscreen() const { return fService.Player().FullScreen(); }

void TMprisRootAdaptor::SetFullscreen(bool on)
{
    // Nothing reaches the player when it cannot change fullscreen or is already in the requested
    // state.
    if (CanSetFullscreen() && on != Fullscreen()) fService.Player().SetFullScreen(on);
}

QString TMprisRootAdaptor::DesktopEntry() const { return DesktopId(); }

bool TMprisRootAdaptor::CanSetFullscreen() const { return fService.Player().CanSetFullScreen(); }

QStringList TMprisRootAdaptor::SupportedUriSchemes() const
{
    return {QStringLiteral("file"), QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("ftp"), QStringLiteral("mms"),
            QStringLiteral("rtsp")};
}

// The same list as the desktop file's, set once in the build.
QStringList TMprisRootAdaptor::SupportedMimeTypes() const
{
    // ONDARIX_MIME_TYPES is comma-separated; empty items, such as one left by a trailing comma,
    // are dropped.
    return QString::fromLatin1(ONDARIX_MIME_TYPES).split(u',', Qt::SkipEmptyParts);
}

void TMprisRootAdaptor::Raise() { fService.Player().Raise(); }

void TMprisRootAdaptor::Quit() { fService.Player().Quit(); }
