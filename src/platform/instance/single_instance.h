#pragma once

#include <QLockFile>
#include <QStringList>
#include <memory>

class QLocalSocket;
class THandoverServer;

// One instance per user. The first start owns the instance socket; a later start connects to
// it, asks for the running window to come forward, hands its names over one at a time and
// exits. A lock file orders the decision and the hand-overs of near-simultaneous starts, so
// names from several starts arrive whole and in the order of the starts.
class TSingleInstance {
public:
    TSingleInstance();
    ~TSingleInstance();

    enum class TRole { First, Second };
    // Decides the role. The first instance then listens (see Server()); a socket left by a
    // crashed instance is replaced. A second instance stays connected for HandOver().
    TRole Claim();

    // First instance: the server that receives names. Null for a second instance.
    THandoverServer* Server() const { return fServer.get(); }

    // Second instance: asks the running window to come forward, then hands over each address
    // and each argument whose folder exists (bare words are skipped), 500 ms apart, each waiting
    // until the running instance has taken it. Relative paths of existing files are made
    // absolute first, as the running instance works in another folder. Returns the number of
    // names handed over.
    int HandOver(const QStringList& arguments, bool enqueue = false);

    // The argument as it is handed over: absolute when it names an existing relative path.
    static QString NameToHandOver(const QString& argument);
    // Whether the folder part of the name (up to its last "/") exists.
    static bool FolderPartExists(const QString& name);
    // Whether the name goes to the running instance: an address ("scheme://..."), which the
    // running instance opens as a station, or a name whose folder exists.
    static bool WillHandOver(const QString& name);

private:
    bool Send(char kind, const QString& text);

    QLockFile fLock;
    std::unique_ptr<QLocalSocket> fSocket;
    std::unique_ptr<THandoverServer> fServer;
};
