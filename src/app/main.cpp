#include "app/ondarix_application.h"
#include "app/startup_checks.h"
#include "platform/graph/gst_runtime.h"
#include "platform/instance/single_instance.h"

#include <QApplication>
#include <thread>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ondarix"));
    QApplication::setQuitOnLastWindowClosed(false);

    if (!RunStartupChecks()) return 1;
    ApplyHintFontColour();

    const QStringList arguments = QApplication::arguments().mid(1);
    // Before the instance listens: from then on the system may ask it to end, and that request
    // must wait for the windows rather than kill the process.
    TOndarixApplication ondarix;
    TSingleInstance instance;
    if (instance.Claim() == TSingleInstance::TRole::Second) {
        instance.HandOver(arguments);
        return 0;
    }

    // The decoders' plugin loads while the windows are made, so the first file starts sooner.
    std::thread preload(&gst_runtime::PreloadDecoders);
    ondarix.CreateWindows();
    preload.join();
    ondarix.ListenForHandOver(*instance.Server());
    ondarix.FirstShow(arguments);
    return QApplication::exec();
}
