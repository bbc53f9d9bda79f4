#pragma once

#include "app/command_table.h"

#include <Qt>
#include <optional>
#include <span>

// The main window's keyboard table. With Ctrl held the Ctrl column applies, otherwise with Alt
// the Alt column, otherwise the plain one; Shift is ignored. Digits are told apart by where
// they were typed: the numeric keypad moves and zooms the picture, the main row with Alt sizes
// the window.
enum class TKeyColumn { Plain, Ctrl, Alt };

struct TKeyBinding {
    int key; // Qt::Key
    bool keypad;
    TKeyColumn column;
    TCommandId command;
    // Runs even while the command is disabled.
    bool always;
};

std::optional<TKeyBinding> FindKeyBinding(int key, Qt::KeyboardModifiers modifiers);
// Every key of the table, for the keyboard-shortcut page.
std::span<const TKeyBinding> KeyBindings();

// Ctrl+Alt+Shift+T: ends the process at once, without any clean-up.
bool IsEmergencyExitKey(int key, Qt::KeyboardModifiers modifiers);
