/*
 * Holds the fixed keyboard table and answers lookups on it. Each entry binds a key, the row it
 * comes from (main row or keypad), a modifier column and a command, plus one more flag.
 * `FindKeyBinding` normalises the key and modifiers into that same form and returns the first
 * entry that matches all three. `KeyBindings` exposes the table in order for the shortcut page,
 * and `IsEmergencyExitKey` recognises one chord outside the table.
 */
#include "app/keyboard_table.h"

#include <array>

namespace {

using enum TCommandId;
using enum TKeyColumn;

// Named constants make the table's two bool fields readable in each row.
constexpr bool always = true;
constexpr bool enabledOnly = false;
constexpr bool keypad = true;
constexpr bool mainRow = false;

// No two entries share the same key, row and column, so the lookup's first match is the only one.
constexpr std::array kKeys{
    TKeyBinding{Qt::Key_Space, mainRow, Plain, miaPlayPause, enabledOnly},
    TKeyBinding{Qt::Key_PageUp, mainRow, Plain, miaPrev, enabledOnly},
    TKeyBinding{Qt::Key_PageDown, mainRow, Plain, miaNext, enabledOnly},
    TKeyBinding{Qt::Key_Left, mainRow, Plain, miaJumpLeft, always},
    TKeyBinding{Qt::Key_Left, mainRow, Ctrl, miaStepLeft, enabledOnly},
    TKeyBinding{Qt::Key_Right, mainRow, Plain, miaJumpRight, always},
    TKeyBinding{Qt::Key_Right, mainRow, Ctrl, miaStepRight, enabledOnly},
    TKeyBinding{Qt::Key_Up, mainRow, Plain, miaVolUp, enabledOnly},
    TKeyBinding{Qt::Key_Up, mainRow, Ctrl, miaIncRate, enabledOnly},
    TKeyBinding{Qt::Key_Down, mainRow, Plain, miaVolDown, enabledOnly},
    TKeyBinding{Qt::Key_Down, mainRow, Ctrl, miaDecRate, enabledOnly},
    TKeyBinding{Qt::Key_Backspace, mainRow, Ctrl, miaStop, enabledOnly},
    TKeyBinding{Qt::Key_Return, mainRow, Ctrl, miaFullScreen, enabledOnly},
    TKeyBinding{Qt::Key_Home, mainRow, Ctrl, miaResetRate, enabledOnly},
    TKeyBinding{Qt::Key_1, mainRow, Alt, miaZoom50, enabledOnly},
    TKeyBinding{Qt::Key_2, mainRow, Alt, miaZoom100, enabledOnly},
    TKeyBinding{Qt::Key_3, mainRow, Alt, miaZoom200, enabledOnly},
    TKeyBinding{Qt::Key_A, mainRow, Alt, miaKeepAspectRatio, enabledOnly},
    TKeyBinding{Qt::Key_B, mainRow, Plain, miaBoss, always},
    TKeyBinding{Qt::Key_C, mainRow, Plain, miaColor, enabledOnly},
    TKeyBinding{Qt::Key_C, mainRow, Ctrl, miaClose, enabledOnly},
    TKeyBinding{Qt::Key_D, mainRow, Ctrl, miaOpenDVD, enabledOnly},
    TKeyBinding{Qt::Key_E, mainRow, Plain, miaEqualizer, enabledOnly},
    TKeyBinding{Qt::Key_F, mainRow, Ctrl, miaFileLocation, enabledOnly},
    TKeyBinding{Qt::Key_I, mainRow, Plain, miaMediaInfo, enabledOnly},
    TKeyBinding{Qt::Key_L, mainRow, Plain, miaPlayList, enabledOnly},
    TKeyBinding{Qt::Key_M, mainRow, Plain, miaVolMute, enabledOnly},
    TKeyBinding{Qt::Key_O, mainRow, Plain, miaOptions, always},
    TKeyBinding{Qt::Key_O, mainRow, Ctrl, miaOpenFile, enabledOnly},
    TKeyBinding{Qt::Key_P, mainRow, Plain, miaAddBook, enabledOnly},
    TKeyBinding{Qt::Key_P, mainRow, Ctrl, miaOrgBook, enabledOnly},
    TKeyBinding{Qt::Key_R, mainRow, Plain, miaRepeat, always},
    TKeyBinding{Qt::Key_R, mainRow, Ctrl, miaCatalog, enabledOnly},
    TKeyBinding{Qt::Key_R, mainRow, Alt, miaRootMenu, enabledOnly},
    TKeyBinding{Qt::Key_S, mainRow, Alt, miaFreeScale, enabledOnly},
    TKeyBinding{Qt::Key_T, mainRow, Ctrl, miaTagEditor, always},
    TKeyBinding{Qt::Key_T, mainRow, Alt, miaTitleMenu, enabledOnly},
    TKeyBinding{Qt::Key_U, mainRow, Ctrl, miaOpenURL, enabledOnly},
    TKeyBinding{Qt::Key_V, mainRow, Plain, miaBoost, enabledOnly},
    TKeyBinding{Qt::Key_F1, mainRow, Ctrl, miaFrameMode, enabledOnly},
    TKeyBinding{Qt::Key_F5, mainRow, Plain, miaSnapshot, enabledOnly},
    // Tab is taken before it can move the focus; Shift+Tab counts as Tab.
    TKeyBinding{Qt::Key_Tab, mainRow, Plain, miaOSDTime, enabledOnly},
    TKeyBinding{Qt::Key_Tab, mainRow, Ctrl, miaQuality, enabledOnly},
    TKeyBinding{Qt::Key_1, keypad, Plain, miaSizeDec, enabledOnly},
    TKeyBinding{Qt::Key_2, keypad, Plain, miaMoveDown, enabledOnly},
    TKeyBinding{Qt::Key_4, keypad, Plain, miaMoveLeft, enabledOnly},
    TKeyBinding{Qt::Key_5, keypad, Plain, miaSizeReset, enabledOnly},
    TKeyBinding{Qt::Key_6, keypad, Plain, miaMoveRight, enabledOnly},
    TKeyBinding{Qt::Key_8, keypad, Plain, miaMoveUp, enabledOnly},
    TKeyBinding{Qt::Key_9, keypad, Plain, miaSizeInc, enabledOnly},
};

// Ctrl wins over Alt: Ctrl+Alt+R falls in the Ctrl column and finds `miaCatalog`. Shift and other
// modifiers are ignored.
TKeyColumn ColumnOf(Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::ControlModifier) return Ctrl;
    if (modifiers & Qt::AltModifier) return Alt;
    return Plain;
}

bool IsDigit(int key) { return key >= Qt::Key_0 && key <= Qt::Key_9; }

} // namespace

std::optional<TKeyBinding> FindKeyBinding(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad's Enter is Enter too; only for digits does the keypad make a different key.
    if (key == Qt::Key_Enter) key = Qt::Key_Return;
    // Backtab arrives when Shift is held with Tab, so it is folded into Tab.
    if (key == Qt::Key_Backtab) key = Qt::Key_Tab;
    // Only digits are looked up on the keypad row. A keypad arrow therefore matches the main-row
    // arrow, while keypad 9 finds `miaSizeInc` and main-row 9 finds nothing.
    const bool fromKeypad = IsDigit(key) && (modifiers & Qt::KeypadModifier);
    // The column comes from the modifiers, so a keypad digit with Ctrl looks in the Ctrl column
    // and finds no entry.
    const TKeyColumn column = ColumnOf(modifiers);
    // A linear scan is enough for a table of this size. If no entry matches, the result is empty.
    for (const TKeyBinding& binding : kKeys)
        if (binding.key == key && binding.keypad == fromKeypad && binding.column == column) return binding;
    return std::nullopt;
}

// The span views the static table, so it stays valid for the whole program.
std::span<const TKeyBinding> KeyBindings() { return kKeys; }

// True only for T with Ctrl, Alt and Shift all held.
bool IsEmergencyExitKey(int key, Qt::KeyboardModifiers modifiers)
{
    constexpr Qt::KeyboardModifiers all = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;
    // Masking with `all` means extra modifiers such as Meta or Keypad do not stop the match.
    return key == Qt::Key_T && (modifiers & all) == all;
}
