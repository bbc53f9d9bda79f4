#pragma once

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <QtGlobal>

// The temporary folder the test program started with, read before any test changes TMPDIR.
// Folders kept for the whole run belong there: a test that points TMPDIR at a folder of its own
// for a while would otherwise take them with it when its folder goes.
inline const QString kProgramTempPath = QDir::tempPath();

// Sets an environment variable for the lifetime of the object and restores it afterwards.
class TScopedEnv {
public:
    TScopedEnv(const char* name, const QByteArray& value) : fName(name), fHad(qEnvironmentVariableIsSet(name)), fOld(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~TScopedEnv()
    {
        if (fHad) qputenv(fName, fOld);
        else qunsetenv(fName);
    }
    TScopedEnv(const TScopedEnv&) = delete;
    TScopedEnv& operator=(const TScopedEnv&) = delete;

private:
    const char* fName;
    bool fHad;
    QByteArray fOld;
};

// A private data home: the program's data folder becomes <temp>/Ondarix.
class TTempDataHome {
public:
    TTempDataHome() : fEnv("XDG_DATA_HOME", fDir.path().toLocal8Bit()) {}
    QString Path() const { return fDir.path(); }
    QString DataFolder() const { return fDir.path() + QStringLiteral("/Ondarix"); }

private:
    QTemporaryDir fDir;
    TScopedEnv fEnv;
};
