#pragma once

#include <memory>

class TBookForm;
class TBookmarkBridge;
class TOndarixMainForm;
class TPlaylistForm;
class TProcAmpForm;

// The side tools' windows joined to the main window: bookmarks and colour control. Made once the windows exist;
// goes before them.
class TSideTools {
public:
    struct TWindows {
        TPlaylistForm& playlist;
        TBookForm& bookmarks;
        TProcAmpForm& colorControl;
    };
    TSideTools(TOndarixMainForm& main, const TWindows& windows);
    ~TSideTools();

private:
    std::unique_ptr<TBookmarkBridge> fBookmarks;
};
