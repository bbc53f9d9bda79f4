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

// Gives the whole application the skin's palette and style sheet. What is already in place is not
// set again: setting either makes Qt polish every widget of every window once more.
void ApplySkinToApplication(const TSkin& skin);
