#pragma once

#include <QString>

class QWidget;

// Stores the window's state in `Show` (0 normal, 1 minimised, 2 maximised) and, only while it
// is normal, its bounds in `Left`, `Top`, `Right`, `Bottom` (right and bottom exclusive), so a
// maximised window keeps the normal bounds saved before.
void SaveWindowPlacement(const QWidget& window, const QString& section);

// Applies stored bounds and maximises when `Show` is 2. Without a stored `Left`, or when a
// value is not a whole number or the bounds are empty, the window keeps its designed bounds.
void RestoreWindowPlacement(QWidget& window, const QString& section);
