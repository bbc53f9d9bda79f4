#pragma once

#include "support/accessibility_bus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>

// What a screen reader reads of a program's menus as the keyboard moves through them: the
// program tells the accessibility bus of each item that takes the focus, and the reader asks
// that item's menu for all its items. Popup menus are not among an application's children on
// the bus, so following the focus is the only way to them.
class TMenuReader : public QObject {
    Q_OBJECT
public:
    struct TItem {
        QString role;
        QString name;
        bool enabled = false;
        bool checked = false;
    };

    // Listens on the accessibility bus of `reader`; programs started after this learn that a
    // reader follows the focus.
    explicit TMenuReader(const TAccessibilityBus& reader) : fBus(reader.Connection())
    {
        if (!reader.Valid()) return;
        for (const char* event : {"focus:", "object:state-changed:focused"}) {
            QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
                                                               QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"));
            call.setArguments({QString::fromLatin1(event), QStringList{}, QString()});
            fBus.call(call, QDBus::Block, 5000);
        }
        fListening = fBus.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Focus"), QStringLiteral("Focus"), this,
                                  SLOT(Focused(QDBusMessage)));
    }
    bool Listening() const { return fListening; }
    // How many times the focus has moved so far.
    int Events() const { return fEvents; }

    // The name of the item that has the focus now (after the event loop has run).
    QString FocusedName() const { return fFocused.first.isEmpty() ? QString() : Name(fFocused.first, fFocused.second); }

    // Every item of the menu holding the focused item, separators included, top to bottom.
    QList<TItem> FocusedMenu() const
    {
        if (fFocused.first.isEmpty()) return {};
        const QVariant parent = TAccessibilityBus::Property(fBus, fFocused.first, fFocused.second, kAccessible, "Parent");
        const QDBusArgument reference = parent.value<QDBusArgument>();
        QString service;
        QDBusObjectPath path;
        reference.beginStructure();
        reference >> service >> path;
        reference.endStructure();
        return ItemsOf(service.isEmpty() ? fFocused.first : service, path.path());
    }

    // Every item of the submenu of the focused item, whether it is open or not; none when the
    // item has no submenu.
    QList<TItem> FocusedSubmenu() const
    {
        if (fFocused.first.isEmpty()) return {};
        const auto below = TAccessibilityBus::Children(fBus, fFocused.first, fFocused.second);
        return below.isEmpty() ? QList<TItem>() : ItemsOf(below.first().first, below.first().second);
    }

private slots:
    void Focused(const QDBusMessage& message)
    {
        fFocused = {message.service(), message.path()};
        ++fEvents;
    }

private:
    // The items of the menu at `path` of `service`.
    QList<TItem> ItemsOf(const QString& service, const QString& path) const
    {
        QList<TItem> items;
        for (const auto& [childService, childPath] : TAccessibilityBus::Children(fBus, service, path)) {
            TItem item;
            item.role = TAccessibilityBus::Call(fBus, childService, childPath, kAccessible, "GetRoleName").value(0).toString();
            item.name = Name(childService, childPath);
            const QList<QVariant> state = TAccessibilityBus::Call(fBus, childService, childPath, kAccessible, "GetState");
            const quint32 low = State(state);
            item.enabled = low & (1u << kStateEnabled);
            item.checked = low & (1u << kStateChecked);
            items.append(item);
        }
        return items;
    }

    static inline const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
    // Bits of the first word of an object's state set.
    static constexpr int kStateChecked = 4, kStateEnabled = 8;

    QString Name(const QString& service, const QString& path) const
    {
        return TAccessibilityBus::Property(fBus, service, path, kAccessible, "Name").toString();
    }
    static quint32 State(const QList<QVariant>& reply)
    {
        if (reply.isEmpty()) return 0;
        const QDBusArgument words = reply.first().value<QDBusArgument>();
        quint32 first = 0;
        words.beginArray();
        if (!words.atEnd()) words >> first;
        while (!words.atEnd()) {
            quint32 other = 0;
            words >> other;
        }
        words.endArray();
        return first;
    }

    QDBusConnection fBus;
    bool fListening = false;
    int fEvents = 0;
    std::pair<QString, QString> fFocused;
};
