#pragma once

class QWidget;

// Screen readers name every control of `window` by its hint, or by its caption where it has no
// hint; a control's name follows its hint as that changes (the repeat button's does).
// A control whose hint is sometimes empty is named by this property meanwhile.
inline constexpr char kAccessibleFallback[] = "accessibleFallback";
void NameControlsForAccessibility(QWidget& window);
