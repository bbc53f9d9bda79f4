#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

// A skin: the colours the style sheet is built from, and the colours of the parts the style
// sheet does not reach (meters, time labels, the lists of the secondary windows).
struct TSkin {
    QString name;
    QColor meterBackground;
    QColor timeLabels;
    // Dark skins take the light-ink pictures.
    bool dark = false;
    // Lists of the playlist, bookmarks and radio catalog windows; invalid means the desktop's
    // own window and window-text colours.
    QColor listBackground;
    QColor listText;
    // The skin's own accent for selections, hover and gauges.
    QColor accent;
};

// The seventeen skins in the order the main window carries them.
QStringList SkinNames();
// The skin of that name (exact spelling); none for an unknown name.
std::optional<TSkin> FindSkin(const QString& name);

