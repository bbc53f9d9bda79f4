#pragma once

#include "engine/drop_target.h"

// What opening names as a batch does to the player: the same calls as dropping names, which
// the playlist, the radio catalog and the DVD player act on. Called on the UI thread.
class IBatchTarget : public IDropTarget {
public:
    // A network address: it plays as a stream and the playlist stays as it is.
    virtual void PlayStreamAddress(const QString& address) = 0;
};
