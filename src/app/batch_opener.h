#pragma once

#include <QString>

class IBatchTarget;
class THandoverBatchClock;

// Opens names given on the command line or handed over by later starts. The first name of a
// batch replaces the playlist and starts playback; later names of the same batch are appended.
class TBatchOpener {
public:
    TBatchOpener(IBatchTarget& target, THandoverBatchClock& clock) : fTarget(target), fClock(clock) {}

    // A name handed over by another start: the batch clock decides whether it opens a new batch.
    void NameHandedOver(const QString& name);
    // The first instance's own argument: always a new batch. Unless it is a DVD, the clock is
    // stamped before playback starts, so names handed over within the window join this batch.
    void OpenStartupName(const QString& name);

    void OpenNewBatch(const QString& name, bool stampClock);
    void OpenInCurrentBatch(const QString& name);

private:
    // Adds the media of a folder, the contents of a playlist file or CUE sheet, or the file
    // itself, by the extension.
    void Import(const QString& name, const QString& extension);

    IBatchTarget& fTarget;
    THandoverBatchClock& fClock;
};

// The lower-case extension of a name, without the dot.
QString LowerExtension(const QString& name);
