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
    auto* menu = qobject_cast<QMenu*>(watched);
    if ((type != QEvent::Show && type != QEvent::Hide) || menu == nullptr) return false;
    // A menu destroyed while open sends no Hide; it must not keep the loop open for ever.
    fOpenMenus.removeIf([](const QPointer<QMenu>& open) { return open.isNull(); });
    if (type == QEvent::Show && !fOpenMenus.contains(menu)) {
        // A submenu opening inside an open menu is part of the same loop.
        fOpenMenus.push_back(menu);
        if (fOpenMenus.size() == 1) SendToActiveWindow(kPopupLoopEntered);
    }
    if (type == QEvent::Hide && fOpenMenus.removeAll(menu) > 0 && fOpenMenus.isEmpty()) {
        SendToActiveWindow(kPopupMenuClosed);
        SendToActiveWindow(kPopupLoopExited);
    }
    return false;
}
