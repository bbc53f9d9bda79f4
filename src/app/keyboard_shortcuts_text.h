#pragma once

#include "app/keyboard_table.h"

#include <QString>

// The text of the options window's keyboard-shortcut page: a blank line, the heading, a rule of
// 66 "-" and one line per key of the keyboard table, action and key separated by a tab, in the
// order the page has always listed them. Built from the table, so it names the real keys.
QString KeyboardShortcutsText(int langId);
// A key as the page writes it: "Ctrl + BackSpace", "Numpad 9", "Page Up".
QString KeyText(const TKeyBinding& binding);
