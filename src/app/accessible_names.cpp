/*
 * Gives every child widget that a window has at call time an accessible name, taken from its tool
 * tip, its button caption or a fallback property. It renames a widget whenever its tool tip
 * changes, through one event filter shared by all of them.
 */
#include "app/accessible_names.h"

#include <QAbstractButton>
#include <QEvent>
#include <QWidget>

namespace {

void NameControl(QWidget& control)
{
    // Preference order: tool tip, then button text with every '&' removed (so "&Play" reads
    // "Play"), then the fallback property. When all three are empty, the widget's existing
    // accessible name is left as it was.
    QString name = control.toolTip();
    if (name.isEmpty())
        if (const auto* button = qobject_cast<QAbstractButton*>(&control)) name = button->text().remove(u'&');
    if (name.isEmpty()) name = control.property(kAccessibleFallback).toString();
    if (!name.isEmpty()) control.setAccessibleName(name);
}

// Renames a control whenever its hint changes.
class THintFollower : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ToolTipChange)
            if (auto* control = qobject_cast<QWidget*>(watched)) NameControl(*control);
        // The event always passes on; the filter never consumes one.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void NameControlsForAccessibility(QWidget& window)
{
    // The window is the follower's parent, so it is deleted with the window. Widgets added after
    // this call get neither a name nor the filter.
    auto* follower = new THintFollower(&window);
    for (QWidget* control : window.findChildren<QWidget*>()) {
        NameControl(*control);
        control->installEventFilter(follower);
    }
}
