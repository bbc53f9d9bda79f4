#include "app/ondarix_application.h"
#include "app/startup_checks.h"
#include "platform/instance/single_instance.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ondarix"));
    QApplication::setQuitOnLastWindowClosed(false);

    if (!RunStartupChecks()) return 1;
    ApplyHintFontColour();

    const QStringList arguments = QApplication::arguments().mid(1);
    TSingleInstance instance;
    if (instance.Claim() == TSingleInstance::TRole::Second) {
        instance.HandOver(arguments);
        return 0;
    }

    TOndarixApplication ondarix;
    ondarix.CreateWindows();
    ondarix.ListenForHandOver(*instance.Server());
    ondarix.FirstShow(arguments);
    return QApplication::exec();
}
