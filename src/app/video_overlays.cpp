/*
 * Draws the on-screen time or the rendering statistics as text lines into a 1920 x 1080 picture
 * and hands it to the video window as its overlay. Two 500 ms timers drive ShowTime and
 * ShowStatistics, each building its lines and rendering them. The toggles stop both timers and
 * clear the overlay before starting one, so at most one overlay refreshes at a time. Between
 * refreshes the statistics keep the previous frame count, the process CPU time and an elapsed
 * timer, so each refresh reports rates over the time since the last one.
 */
#include "app/video_overlays.h"

#include "engine/decoder_information.h"
#include "engine/player.h"
#include "engine/player_playlist.h"
#include "platform/graph/media_graph.h"
#include "platform/graph/video_renderer_filter.h"
#include "platform/graph/video_window.h"
#include "platform/store/local_name.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QThread>
#include <ctime>

namespace {

constexpr int kRefreshMs = 500;
constexpr QSize kOverlaySize(1920, 1080);
constexpr int kLineTops[] = {10, 79, 148, 217, 286, 355};
const QColor kShadow(0x16, 0x16, 0x16);
const QColor kText(0xFF, 0xCC, 0x00);

// CPU time used so far by the whole process, in seconds; t starts zeroed.
double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

} // namespace

TVideoOverlays::TVideoOverlays(TVideoWindow& window, TPlayer& player, QObject* parent)
    : QObject(parent), fWindow(window), fPlayer(player)
{
    fTime.setInterval(kRefreshMs);
    fStatistics.setInterval(kRefreshMs);
    connect(&fTime, &QTimer::timeout, this, &TVideoOverlays::ShowTime);
    connect(&fStatistics, &QTimer::timeout, this, &TVideoOverlays::ShowStatistics);
}

QImage TVideoOverlays::Render(const QStringList& lines)
{
    QImage image(kOverlaySize, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    QFont font;
    font.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("DejaVu Sans")});
    font.setPointSize(36);
    painter.setFont(font);
    const int ascent = painter.fontMetrics().ascent();
    // At most six lines are drawn, one per entry of kLineTops, 69 pixels apart, and further lines
    // are dropped. Each line is drawn twice: first the dark shadow 3 pixels right and down, then
    // the text over it. Adding the ascent turns the line's top into its baseline.
    for (int i = 0; i < lines.size() && i < int(std::size(kLineTops)); ++i) {
        painter.setPen(kShadow);
        painter.drawText(33, kLineTops[i] + 3 + ascent, lines[i]);
        painter.setPen(kText);
        painter.drawText(30, kLineTops[i] + ascent, lines[i]);
    }
    return image;
}

QStringList TVideoOverlays::TimeLines() const
{
    const IPlayerPlaylist& playlist = fPlayer.Playlist();
    const int row = playlist.PlayingIndex();
    // With nothing playing (row -1) the name is empty and the first line reads "0(count) ". The
    // third of ten rows shows "3(10) " followed by the readable file name. Without a time source
    // the second line is empty.
    const QString name = row >= 0 ? ReadableName(QFileInfo(playlist.FullPath(row)).fileName()) : QString();
    return {QStringLiteral("%1(%2) %3").arg(row + 1).arg(playlist.Count()).arg(name), fTimes ? fTimes() : QString()};
}

QStringList TVideoOverlays::StatisticsLines()
{
    // restart() returns the milliseconds since the previous refresh and starts the next window.
    // For example, 12 frames drawn and 0.2 CPU seconds over 0.5 s on 4 cores give a frame rate of
    // 24.00 and a load of 0.2 / 0.5 * 100 / 4 = 10.00 per cent.
    const double seconds = fSince.isValid() ? fSince.restart() / 1000.0 : 0.0;
    // An invalid timer, as just after ToggleStatistics, gives 0 seconds, so both rates show 0; the
    // timer starts here.
    if (!fSince.isValid()) fSince.start();
    const quint64 drawn = fWindow.FramesDrawn();
    const double cpu = ProcessCpuSeconds();
    const int cores = std::max(1, QThread::idealThreadCount());
    const double frameRate = seconds > 0 ? double(drawn - fFramesBefore) / seconds : 0.0;
    const double load = seconds > 0 ? (cpu - fCpuBefore) / seconds * 100.0 / cores : 0.0;
    // The counts are stored even on the first refresh, so the next refresh measures from now.
    fFramesBefore = drawn;
    fCpuBefore = cpu;
    return {
        QStringLiteral("Frame Rate: avg %1").arg(frameRate, 0, 'f', 2),
        QStringLiteral("Frames: drawn %1, dropped %2").arg(drawn).arg(fWindow.FramesDropped()),
        QStringLiteral("Sync Offcet: avg %1 ms, std dev %2 ms").arg(qRound(fWindow.SyncOffsetAverage())).arg(qRound(fWindow.SyncOffsetDeviation())),
        QStringLiteral("Jitter: std dev frame time %1 ms").arg(qRound(fWindow.FrameTimeJitter())),
        QStringLiteral("CPU Usage [Core %1, PID %2]: %3%").arg(cores).arg(QCoreApplication::applicationPid()).arg(load, 0, 'f', 2),
        QStringLiteral("Active Decoder: ") + VideoDecoderName(fPlayer.Graph()),
    };
}

void TVideoOverlays::ShowTime() { fWindow.SetOverlay(Render(TimeLines())); }

void TVideoOverlays::ShowStatistics() { fWindow.SetOverlay(Render(StatisticsLines())); }

void TVideoOverlays::ToggleTime()
{
    // Read before Hide, which stops both timers, so turning the time on while the statistics show
    // switches straight over.
    const bool on = !fTime.isActive();
    Hide();
    if (!on) return;
    fTime.start();
    ShowTime();
}

void TVideoOverlays::ToggleStatistics()
{
    const bool on = !fStatistics.isActive();
    Hide();
    if (!on) return;
    // The first refresh starts the rate and load windows; it shows them as 0.
    fSince.invalidate();
    fStatistics.start();
    ShowStatistics();
}

void TVideoOverlays::Hide()
{
    fTime.stop();
    fStatistics.stop();
    fWindow.SetOverlay({});
}
