#include "app/main_keyboard.h"

#include "app/keyboard_table.h"
#include "app/main_commands.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <cstdlib>

TMainKeyboard::TMainKeyboard(QWidget& window, TMainCommands& commands) : QObject(&window), fWindow(window), fCommands(commands)
{
    // An application filter sees the key before the focused control and before Tab moves the focus.
    qApp->installEventFilter(this);
}

TMainKeyboard::~TMainKeyboard() { qApp->removeEventFilter(this); }

bool TMainKeyboard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    if (static_cast<QWidget*>(watched)->window() != &fWindow) return false;
    return HandleKey(*static_cast<QKeyEvent*>(event));
}

bool TMainKeyboard::HandleKey(const QKeyEvent& event)
{
    const int key = event.key();
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (IsEmergencyExitKey(key, modifiers)) std::_Exit(4);
    if (key == Qt::Key_Escape) {
        fWindow.close();
        return true;
    }
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        fCommands.RunFromKey(modifiers & Qt::ControlModifier ? TCommandId::miaQuality : TCommandId::miaOSDTime, false);
        return true;
    }
    const auto binding = FindKeyBinding(key, modifiers);
    if (!binding) return false;
    fCommands.RunFromKey(binding->command, binding->always);
    return true;
}
