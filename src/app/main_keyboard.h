#pragma once

#include <QObject>

class QKeyEvent;
class QWidget;
class TMainCommands;

// The main window sees every key before the control that has the focus does, and turns it into
// a command by the keyboard table. Tab and Ctrl+Tab are the on-screen time and statistics, not
// focus moves; Esc closes the window; Ctrl+Alt+Shift+T ends the process with exit code 4 at once.
class TMainKeyboard : public QObject {
    Q_OBJECT
public:
    TMainKeyboard(QWidget& window, TMainCommands& commands);
    ~TMainKeyboard() override;

    // Returns whether the key was the window's; the event is then consumed.
    bool HandleKey(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& fWindow;
    TMainCommands& fCommands;
};
