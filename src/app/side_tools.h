#pragma once

#include <memory>

class TBookForm;
class TBookmarkBridge;
class TOndarixMainForm;
class TPlaylistForm;
class TProcAmpForm;
class TPropForm;

// The side tools' windows joined to the main window: bookmarks, colour control and file information. Made once the windows exist;
// goes before them.
class TSideTools {
public:
    struct TWindows {
        TPlaylistForm& playlist;
        TBookForm& bookmarks;
        TProcAmpForm& colorControl;
        TPropForm& fileInformation;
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
