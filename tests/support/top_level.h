#pragma once

#include <QApplication>
#include <QWidget>

// The program's top-level window of that object name, or null.
inline QWidget* TopLevel(const char* objectName)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(objectName)) return w;
    return nullptr;
}
