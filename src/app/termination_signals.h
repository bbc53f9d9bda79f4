#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the UI thread, so the program closes as
// the Exit command does when the system or the terminal asks it to end.
class TTerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TTerminationSignals(QObject* parent = nullptr);
    ~TTerminationSignals() override;

signals:
    void terminationRequested(int signalNumber);

private:
    QSocketNotifier* fNotifier = nullptr;
};
