#pragma once

#include <QDBusConnection>
#include <QObject>
#include <optional>

// Keeps the display and the system awake while it lives: the desktop's screen saver is asked
// to hold off (org.freedesktop.ScreenSaver Inhibit) and released when the object goes. Without
// a session bus or a screen saver service nothing happens. Runs on the UI thread; the calls do
// not wait for the answer.
class TKeepAwake : public QObject {
    Q_OBJECT
public:
    explicit TKeepAwake(const QDBusConnection& bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~TKeepAwake() override;

    // The screen saver's cookie once it has answered.
    std::optional<quint32> Cookie() const { return fCookie; }

signals:
    void inhibited();

private:
    QDBusConnection fBus;
    std::optional<quint32> fCookie;
};
