/*
 * An event filter on both peak meters turns a right press into a popup menu, built on the spot
 * from the sound server's device list. Choosing an entry calls Choose, which opens a fresh
 * connection, makes that device the default, and for playback moves this process's streams to it.
 * It then lets the level meters pick up the new defaults.
 */
#include "app/device_menus.h"

#include "app/level_meters.h"
#include "app/peak_meter_bar.h"
#include "platform/audio/audio_devices.h"
#include "platform/audio/pulse_connection.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMenu>
#include <QMouseEvent>

namespace {
Q_LOGGING_CATEGORY(lcDevices, "ondarix.devices")
}

TDeviceMenus::TDeviceMenus(TPeakMeterBar& playback, TPeakMeterBar& recording, TLevelMeters& meters, QObject* parent)
    : QObject(parent), fPlayback(playback), fRecording(recording), fMeters(meters)
{
    // The filter must be installed on both meters, because eventFilter tells them apart only by
    // comparing against fPlayback.
    fPlayback.installEventFilter(this);
    fRecording.installEventFilter(this);
}

QMenu* TDeviceMenus::BuildMenu(bool playback)
{
    auto* menu = new QMenu(playback ? &fPlayback : &fRecording);
    menu->setObjectName(playback ? QStringLiteral("pupmiDevice") : QStringLiteral("pupmiDeviceCap"));
    // Each press builds a new menu parented to its meter. This attribute deletes it on close, so
    // menus do not pile up.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    TPulseConnection connection;
    // Without a server, the empty menu is still returned and popped up.
    if (!connection.Connected()) return menu;
    const TAudioDevices devices(connection);
    const QString current = playback ? devices.DefaultPlayback() : devices.DefaultRecording();
    // The exclusive group keeps at most one device checked.
    auto* group = new QActionGroup(menu);
    for (const TAudioDevice& device : playback ? devices.Playback() : devices.Recording()) {
        QAction* entry = menu->addAction(device.description.isEmpty() ? device.name : device.description);
        entry->setCheckable(true);
        entry->setChecked(device.name == current);
        entry->setData(device.name);
        group->addAction(entry);
        // The device name is captured by value. Choose looks the device up again, on a new
        // connection.
        connect(entry, &QAction::triggered, this, [this, playback, name = device.name] { Choose(playback, name); });
    }
    return menu;
}

void TDeviceMenus::Choose(bool playback, const QString& device)
{
    // A device gone since the menu was built changes nothing.
    TPulseConnection connection;
    TAudioDevices devices(connection);
    if (!(playback ? devices.SetDefaultPlayback(device) : devices.SetDefaultRecording(device))) {
        qCWarning(lcDevices) << "could not make the default:" << device;
        return;
    }
    // Only playback moves streams, and only those of this process, identified by its pid.
    if (playback) devices.MovePlaybackOf(QCoreApplication::applicationPid(), device);
    fMeters.FollowDefaults();
}

bool TDeviceMenus::eventFilter(QObject* watched, QEvent* event)
{
    // The meters' right press opens their own menu, not the main one.
    if (event->type() == QEvent::ContextMenu) return true;
    if (event->type() != QEvent::MouseButtonPress || static_cast<QMouseEvent*>(event)->button() != Qt::RightButton) return false;
    // Only the two meters are filtered, so anything that is not the playback meter is the
    // recording meter.
    const bool playback = watched == &fPlayback;
    BuildMenu(playback)->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    return true;
}
