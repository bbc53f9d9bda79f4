#pragma once

#include <QEvent>
#include <QList>
#include <QObject>
#include <QPointer>

class QMenu;

// Popup-menu notifications. Every popup menu of the program passes three events on to the
// active window, synchronously and before the menu goes on: the loop entered when the first
// menu of a chain opens, then, when the last one closes, "closed" followed by "loop exited".
// A window reacts by handling the event types in event(); one that does not is unaffected.
inline constexpr QEvent::Type kPopupMenuClosed = static_cast<QEvent::Type>(0xB3E9);
inline constexpr QEvent::Type kPopupLoopEntered = static_cast<QEvent::Type>(0xB3EA);
inline constexpr QEvent::Type kPopupLoopExited = static_cast<QEvent::Type>(0xB3EB);

class TPopupListEx : public QObject {
    Q_OBJECT
public:
    // Watches every menu of the application from now on.
    explicit TPopupListEx(QObject* parent = nullptr);
    ~TPopupListEx() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The menus now open, so a loop ends when the last of them closes.
    QList<QPointer<QMenu>> fOpenMenus;
};
