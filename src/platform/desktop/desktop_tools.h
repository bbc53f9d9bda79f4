#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The desktop's own settings tools, opened where the program offers to change a system setting.
struct TToolCommand {
    QString program; // looked up in PATH
    QStringList arguments;
};

// pavucontrol on its input devices tab, else the sound settings of GNOME or KDE.
std::vector<TToolCommand> RecordingDeviceTools();
// The network (proxy) settings of GNOME or KDE.
std::vector<TToolCommand> ProxySettingsTools();
// Starts the first tool that is installed, detached; its full path, or nothing when none is.
std::optional<QString> StartDesktopTool(const std::vector<TToolCommand>& tools);
