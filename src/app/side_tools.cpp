/*
 * Connects the side windows to the main form. The bookmark window gets a bookmark bridge over the
 * player and playlist when it is made. The colour window gets the video renderer's processor. The
 * Add Bookmark and Media Info commands, the installer signal and the playlist's File Information
 * requests are each routed here. File Information opens modally only when describing succeeds.
 */
#include "app/side_tools.h"

#include "app/bookmark_bridge.h"
#include "app/main_commands.h"
#include "app/ondarix_main_form.h"
#include "app/playback_controller.h"
#include "app/playlist_bridge.h"
#include "app/window_commands.h"
#include "engine/player.h"
#include "platform/graph/media_graph.h"
#include "platform/graph/video_renderer_filter.h"
#include "source/iqx_bass_source.h"
#include "windows/book_form.h"
#include "windows/proc_amp_form.h"
#include "windows/prop_form.h"
#include "windows/update_form.h"

TSideTools::TSideTools(TOndarixMainForm& main, const TWindows& windows)
    : fMain(main), fFileInformation(windows.fileInformation),
      fBookmarks(std::make_unique<TBookmarkBridge>(main.Playback().Player(), windows.playlist))
{
    windows.bookmarks.WhenMade([this](TBookForm& bookmarks) { bookmarks.SetHost(fBookmarks.get()); });
    windows.colorControl.SetProcessor(&main.Playback().Player().Graph().VideoRenderer().Processor());
    main.Commands().Connect(TCommandId::miaAddBook, [&bookmarks = windows.bookmarks] { bookmarks.Get().AddBookmark(); });
    main.Commands().Connect(TCommandId::miaMediaInfo, [this] { DescribePlaying(); });
    // The installer replaces the program: it ends once the installer has it.
    QObject::connect(&windows.update, &TUpdateForm::installerOpened, &main, [&main] { main.RequestExit(false); });
    main.PlaylistBridge().SetFileInformationHandler([this](const QString& path) {
        if (fFileInformation.DescribeFile(path)) ShowModal(fMain, &fFileInformation);
    });
}

void TSideTools::DescribePlaying()
{
    // A "Bass URL Source" filter in the graph means a stream plays, and it takes precedence over
    // any file path.
    if (TGraphFilter* filter = fMain.Playback().Player().Graph().FindFilter(QStringLiteral("Bass URL Source"))) {
        // A source that does not answer is a stream without information: nothing is shown.
        if (auto* source = static_cast<IQxBassSource*>(filter->QueryInterface(IQxBassSource::kIID))) {
            fFileInformation.DescribeStream(*source);
            ShowModal(fMain, &fFileInformation);
        }
        return;
    }
    // In DVD mode there is no file to describe, so nothing is shown.
    if (fBookmarks->DvdMode()) return;
    const QString path = fBookmarks->NowPlayingPath();
    if (!path.isEmpty() && fFileInformation.DescribeFile(path)) ShowModal(fMain, &fFileInformation);
}

TSideTools::~TSideTools() = default;
