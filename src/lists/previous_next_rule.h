#pragma once

#include <QString>

// Whether Previous and Next have somewhere to go.
struct TPreviousNext {
    bool Previous = false;
    bool Next = false;

    bool operator==(const TPreviousNext&) const = default;
};

struct TPreviousNextInput {
    int Count = 0;
    int PlayingIndex = -1;
    // "Play files in the folder": past either end of the list the neighbouring media file of the
    // now-playing file's folder plays.
    bool PlayFilesInFolder = false;
    // After a drag move Next stays off while nothing plays.
    bool AfterMove = false;
    // The now-playing row's folder and full path (used only with PlayFilesInFolder).
    QString PlayingFolder;
    QString PlayingFile;
};

// Previous is on above row 0 and Next below the last row. With "Play files in the folder", at
// either end of the list the command stays on when the folder holds a file to step to.
TPreviousNext PreviousNextRule(const TPreviousNextInput& input);
