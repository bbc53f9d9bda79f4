#include "app/main_keyboard.h"

#include "app/keyboard_table.h"
#include "app/main_commands.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <cstdlib>

namespace {

// The letter printed on a key in the Latin layout, from its scan code (Linux keycode + 8, as X11
// and Wayland give it), so the letter keys work the same with a Cyrillic or other layout active.
int LatinKey(const QKeyEvent& event)
{
    const int key = event.key();
    const bool nonLatinLetter = key > 0xFF && QChar::isLetter(char32_t(key));
    if (!nonLatinLetter) return key;
    constexpr struct {
        quint32 firstCode;
        const char* letters;
    } rows[] = {{24, "QWERTYUIOP"}, {38, "ASDFGHJKL"}, {52, "ZXCVBNM"}};
    const quint32 code = event.nativeScanCode();
    for (const auto& row : rows) {
        const quint32 length = quint32(qstrlen(row.letters));
        if (code >= row.firstCode && code < row.firstCode + length) return Qt::Key_A + (row.letters[code - row.firstCode] - 'A');
    }
    return key;
}

} // namespace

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
    const int key = LatinKey(event);
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (IsEmergencyExitKey(key, modifiers)) std::_Exit(4);
    if (key == Qt::Key_Escape) {
        fWindow.close();
        return true;
    }
    // Tab and Ctrl+Tab are in the table; Alt+Tab belongs to the desktop.
    const auto binding = FindKeyBinding(key, modifiers);
    if (!binding) return false;
    fCommands.RunFromKey(binding->command, binding->always);
    return true;
}
