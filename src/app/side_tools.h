#pragma once

#include "app/window_on_first_use.h"

#include <memory>

class TBookForm;
class TBookmarkBridge;
class TOndarixMainForm;
class TPlaylistForm;
class TProcAmpForm;
class TPropForm;
class TUpdateForm;

// The side tools' windows joined to the main window: bookmarks, colour control, file
// information and the update checker. Made once the windows exist;
// goes before them.
class TSideTools {
public:
    struct TWindows {
        TPlaylistForm& playlist;
        TWindowOnFirstUse<TBookForm>& bookmarks;
        TProcAmpForm& colorControl;
        TPropForm& fileInformation;
        TUpdateForm& update;
    };
    TSideTools(TOndarixMainForm& main, const TWindows& windows);
    ~TSideTools();

private:
    // File Information for what plays: the stream, or the now-playing row's file.
    void DescribePlaying();

    TOndarixMainForm& fMain;
    TPropForm& fFileInformation;
    std::unique_ptr<TBookmarkBridge> fBookmarks;
};
