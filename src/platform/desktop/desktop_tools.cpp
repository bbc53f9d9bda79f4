/*
 * Holds the candidate settings tools for recording devices and for proxy settings, each a program
 * name with arguments, and starts the first one that is found in PATH and launches.
 */
#include "platform/desktop/desktop_tools.h"

#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>

namespace {
Q_LOGGING_CATEGORY(lcTools, "ondarix.desktop")
}

std::vector<TToolCommand> RecordingDeviceTools()
{
    return {{QStringLiteral("pavucontrol"), {QStringLiteral("--tab=4")}},
            {QStringLiteral("gnome-control-center"), {QStringLiteral("sound")}},
            {QStringLiteral("systemsettings"), {QStringLiteral("kcm_pulseaudio")}}};
}

std::vector<TToolCommand> ProxySettingsTools()
{
    return {{QStringLiteral("gnome-control-center"), {QStringLiteral("network")}},
            {QStringLiteral("systemsettings"), {QStringLiteral("kcm_proxy")}},
            {QStringLiteral("kcmshell5"), {QStringLiteral("proxy")}}};
}

std::optional<QString> StartDesktopTool(const std::vector<TToolCommand>& tools)
{
    for (const TToolCommand& tool : tools) {
        const QString path = QStandardPaths::findExecutable(tool.program);
        if (path.isEmpty()) continue;
        // A tool that is found but fails to start is logged and the next one is tried; the
        // returned value is the full path that did start.
        if (QProcess::startDetached(path, tool.arguments)) return path;
        qCWarning(lcTools) << "cannot start" << path;
    }
    return std::nullopt;
}
