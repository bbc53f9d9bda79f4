#include "app/popup_list_ex.h"

#include <QApplication>
#include <QMenu>

namespace {

void SendToActiveWindow(QEvent::Type type)
{
    QWidget* active = QApplication::activeWindow();
    if (active == nullptr) return;
    QEvent event(type);
    QCoreApplication::sendEvent(active, &event);
}

} // namespace

TPopupListEx::TPopupListEx(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

TPopupListEx::~TPopupListEx() { qApp->removeEventFilter(this); }

bool TPopupListEx::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::Show && type != QEvent::Hide) || qobject_cast<QMenu*>(watched) == nullptr) return false;
    // A submenu opening inside an open menu is part of the same loop.
    if (type == QEvent::Show && fOpenMenus++ == 0) SendToActiveWindow(kPopupLoopEntered);
    if (type == QEvent::Hide && fOpenMenus > 0 && --fOpenMenus == 0) {
        SendToActiveWindow(kPopupMenuClosed);
        SendToActiveWindow(kPopupLoopExited);
    }
    return false;
}
