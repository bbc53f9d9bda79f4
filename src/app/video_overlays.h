#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>

class QImage;
class TPlayer;
class TVideoWindow;

// The two texts drawn over the video, each refreshed every 500 ms while it is on: the
// on-screen time (row and name, position and duration) and the rendering statistics. Turning
// one on turns the other off. Runs on the UI thread.
class TVideoOverlays : public QObject {
    Q_OBJECT
public:
    TVideoOverlays(TVideoWindow& window, TPlayer& player, QObject* parent = nullptr);

    // The times as the labels show them, for the on-screen time.
    void SetTimeSource(std::function<QString()> times) { fTimes = std::move(times); }
    void ToggleTime();
    void ToggleStatistics();
    // Both off, the picture clean (a medium closes).
    void Hide();
    bool TimeShown() const { return fTime.isActive(); }
    bool StatisticsShown() const { return fStatistics.isActive(); }

    // The lines as drawn, for what the overlays show.
    QStringList TimeLines() const;
    QStringList StatisticsLines();

    // The overlay picture of these lines: 1920 x 1080, black where it lets the video through.
    static QImage Render(const QStringList& lines);

private:
    void ShowTime();
    void ShowStatistics();

    TVideoWindow& fWindow;
    TPlayer& fPlayer;
    std::function<QString()> fTimes;
    QTimer fTime;
    QTimer fStatistics;
    // The frame-rate and processor-load windows of the statistics.
    QElapsedTimer fSince;
    quint64 fFramesBefore = 0;
    double fCpuBefore = 0;
};
