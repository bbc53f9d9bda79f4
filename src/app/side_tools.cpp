#include "app/side_tools.h"

#include "app/bookmark_bridge.h"
#include "app/main_commands.h"
#include "app/ondarix_main_form.h"
#include "app/playback_controller.h"
#include "engine/player.h"
#include "platform/graph/media_graph.h"
#include "platform/graph/video_renderer_filter.h"
#include "windows/book_form.h"
#include "windows/proc_amp_form.h"

TSideTools::TSideTools(TOndarixMainForm& main, const TWindows& windows)
    : fBookmarks(std::make_unique<TBookmarkBridge>(main.Playback().Player(), windows.playlist))
{
    windows.bookmarks.SetHost(fBookmarks.get());
    windows.colorControl.SetProcessor(&main.Playback().Player().Graph().VideoRenderer().Processor());
    main.Commands().Connect(TCommandId::miaAddBook, [&bookmarks = windows.bookmarks] { bookmarks.AddBookmark(); });
}

TSideTools::~TSideTools() = default;
