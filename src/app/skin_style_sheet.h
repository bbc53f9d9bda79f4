#pragma once

#include <QPalette>
#include <QString>

struct TSkin;

// The application palette of a skin: every window, input field and button of the program in the
// skin's brightness, so text stays readable in controls the style sheet does not name.
QPalette SkinPalette(const TSkin& skin);

// The Qt style sheet of a skin, for the whole application: panels, buttons, menus, hints and
// the lists of the secondary windows. The main window's controls are addressed by their names.
QString SkinStyleSheet(const TSkin& skin);
