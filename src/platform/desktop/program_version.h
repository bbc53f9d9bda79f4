#pragma once

#include <QString>

// The program's version, set once for the whole project in CMake: major, minor, release, build.
struct TProgramVersion {
    int major = 0;
    int minor = 0;
    int release = 0;
    int build = 0;
    // The four numbers joined by ".".
    QString Text() const;
};

TProgramVersion ProgramVersion();

// The name the desktop knows the program by: its desktop entry "<id>.desktop", its AppStream
// component and the window's application id. Set once in CMake.
QString DesktopId();
