#include "app/ondarix_application.h"
#include "app/startup_checks.h"
#include "engine/address_scheme.h"
#include "platform/desktop/program_version.h"
#include "platform/graph/gst_runtime.h"
#include "platform/instance/single_instance.h"
#include "platform/store/local_name.h"
#include "source/bass/ffmpeg_api.h"

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <thread>

int main(int argc, char* argv[])
{
    // Answered before any window or display is needed.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("Ondarix %s\n", qPrintable(ProgramVersion().Text()));
        return 0;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("Usage: ondarix [FILE|FOLDER|URL]...\n"
                    "Plays audio and video files, folders, DVD folders, playlists and internet radio.\n"
                    "A running player takes the names and starts the first; the others join its playlist.\n\n"
                    "  --enqueue  the names join the playlist; nothing starts\n"
                    "  --help     show this text and exit\n"
                    "  --version  show the version and exit\n");
        return 0;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ondarix"));
    QGuiApplication::setDesktopFileName(DesktopId());
    QApplication::setQuitOnLastWindowClosed(false);

    if (!RunStartupChecks()) return 1;
    ApplyHintFontColour();

    // Names as the bytes the shell gave (Qt has taken its own options out of argv).
    // --enqueue first: the names join the playlist and nothing starts (the desktop entry's action).
    const bool enqueue = argc > 1 && std::strcmp(argv[1], "--enqueue") == 0;
    QStringList arguments;
    for (int i = enqueue ? 2 : 1; i < argc; ++i) arguments << LocalNameFromBytes(argv[i]);
    // Before the instance listens: from then on the system may ask it to end, and that request
    // must wait for the windows rather than kill the process.
    TOndarixApplication ondarix;
    TSingleInstance instance;
    if (instance.Claim() == TSingleInstance::TRole::Second) {
        // Nothing to store here: the system's or the terminal's request ends a waiting hand-over.
        ondarix.RestoreTerminationSignals();
        instance.HandOver(arguments, enqueue);
        return 0;
    }

    // What the first medium needs loads while the windows are made. A station is decoded by our
    // own source through FFmpeg: it needs FFmpeg's libraries but not GStreamer's FFmpeg plugin,
    // whose long load would hold up every other library and plugin the windows load meanwhile.
    const bool station = !enqueue && !arguments.isEmpty() && IsStreamAddress(arguments.first());
    std::thread preload([station] {
        gst_runtime::PreloadPlugins(!station);
        if (station) FfmpegApi();
    });
    ondarix.CreateWindows();
    preload.join();
    ondarix.ListenForHandOver(*instance.Server());
    if (!ondarix.Ending()) ondarix.FirstShow(arguments, enqueue);
    // A message shown while the windows were made or the first name opened runs its own event
    // loop, in which the program may have been asked to end already; the main loop would not
    // hear of it.
    if (ondarix.Ending()) return 0;
    return QApplication::exec();
}
