// Rewrites the settings file as fast as it can until it is killed, so a test can end it in the
// middle of a write and look at what is left on disk.
#include "platform/store/settings_store.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString filler(2000, u'x');
    for (unsigned i = 0;; ++i)
        WriteSetting(QStringLiteral("Global"), QStringLiteral("Key%1").arg(i % 40), QStringLiteral("%1-").arg(i) + filler);
}
