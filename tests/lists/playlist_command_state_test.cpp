/*
 * Table test of PlaylistCommandState, which maps a TPlaylistSituation (row count, selected row,
 * playing row, whether a medium or a stream is loaded, and the selected file name) to the set of
 * enabled playlist commands. Each expected state is built from one of two base states and the
 * selected helper, so each table row spells out only what differs.
 */
#include "lists/playlist_command_state.h"

#include <gtest/gtest.h>

namespace {

TEST(PlaylistCommandState, FollowsTheSelectionAndThePlayer)
{
    using S = TPlaylistCommandState;
    struct Case {
        const char* what;
        TPlaylistSituation situation;
        S expected;
    };
    // With rows but no selection, only list-wide commands are on. The empty situation expects
    // every flag off.
    const S rowsOnly{.Clear = true, .Refresh = true, .SavePlaylist = true, .GetPlaybackTime = true};
    S rowsWhilePlaying = rowsOnly;
    // Refresh is off while a file plays; a playing stream leaves it on, as the last case shows.
    rowsWhilePlaying.Refresh = false;
    // Adds the three commands that any selection enables, and sets Remove, RemoveAllExceptSelected
    // and FileMetadata for each case.
    const auto selected = [](S state, bool remove, bool leave, bool tags) {
        state.Play = state.FileLocation = state.FileInformation = true;
        state.Remove = remove;
        state.RemoveAllExceptSelected = leave;
        state.FileMetadata = tags;
        return state;
    };
    // Tags are expected for a.FLAC, so the extension check ignores case, and never for .mkv. A
    // single row cannot be kept alone. While a file plays, its own row can only be kept alone, and
    // any other row can only be removed.
    const Case cases[] = {
        {"empty list", {}, {}},
        {"no selection", {.Count = 3}, rowsOnly},
        {"selection, nothing open", {.Count = 3, .Selected = 1, .SelectedFileName = "a.FLAC"}, selected(rowsOnly, true, true, true)},
        {"no tags in video", {.Count = 3, .Selected = 1, .SelectedFileName = "a.mkv"}, selected(rowsOnly, true, true, false)},
        {"one row", {.Count = 1, .Selected = 0, .SelectedFileName = "a.mp3"}, selected(rowsOnly, true, false, true)},
        {"another row while a file plays",
         {.Count = 3, .Selected = 1, .PlayingIndex = 0, .MediaLoaded = true, .SelectedFileName = "a.mkv"},
         selected(rowsWhilePlaying, true, false, false)},
        {"the now-playing row",
         {.Count = 3, .Selected = 0, .PlayingIndex = 0, .MediaLoaded = true, .SelectedFileName = "a.mkv"},
         selected(rowsWhilePlaying, false, true, false)},
        {"while a stream plays",
         {.Count = 3, .Selected = 1, .PlayingIndex = 0, .StreamPlaying = true, .SelectedFileName = "a.mkv"},
         selected(rowsOnly, true, true, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SCOPED_TRACE names the failing case; states are compared with == inside EXPECT_TRUE.
        EXPECT_TRUE(PlaylistCommandState(c.situation) == c.expected);
    }
}

} // namespace
