#pragma once

#include <QString>

struct TSkin;

// The Qt style sheet of a skin, for the whole application: panels, buttons, menus, hints and
// the lists of the secondary windows. The main window's controls are addressed by their names.
QString SkinStyleSheet(const TSkin& skin);
