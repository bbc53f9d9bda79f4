// Saves the ID3 tags of a file once, the way the tag editor does, so a test can kill it in the
// middle of a save or run it as another user. Usage: tag_writer [--drop-root] <file> <title>.
// Exit code 0 when the save succeeded, 1 when it was refused (the reason on standard error).
#include "platform/tags/id3_tags.h"

#include <QCoreApplication>
#include <cstdio>
#include <unistd.h>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    // The superuser passes every permission check; the tests ask as an ordinary user.
    if (arguments.value(0) == u"--drop-root") {
        arguments.removeFirst();
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 2;
    }
    if (arguments.size() != 2) return 2;
    TID3v2Fields v2;
    v2.title = arguments[1];
    v2.artist = QStringLiteral("Writer");
    v2.comment = QString(200, u'c');
    TID3v1Fields v1;
    v1.title = arguments[1];
    QString error;
    if (SaveID3Tags(arguments[0], v1, v2, &error)) return 0;
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
}
