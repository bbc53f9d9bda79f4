/*
 * Decides which playlist popup commands are enabled from a snapshot of the list. Commands on the
 * whole list need at least one row, and commands on one file need a selection inside the list. The
 * tag editor also needs an extension from the tag table.
 */
#include "lists/playlist_command_state.h"

#include "engine/media_extensions.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::u16string_view kTagExtensions[] = {
    u".mp3", u".mp1", u".mp2", u".m1a", u".m2a", u".mpa",  u".aac", u".mpc", u".mp+", u".mpp", u".ofr", u".ofs", u".tta",
    u".wv",  u".ape", u".mac", u".ogg", u".oga", u".opus", u".flac", u".fla", u".wma", u".m4b", u".m4a", u".tak",
};

} // namespace

bool HasEditableTags(const QString& fileName)
{
    const QString extension = FileExtension(fileName);
    return std::any_of(std::begin(kTagExtensions), std::end(kTagExtensions),
                       [&](std::u16string_view known) { return QStringView(known) == extension; });
}

TPlaylistCommandState PlaylistCommandState(const TPlaylistSituation& s)
{
    TPlaylistCommandState state;
    const bool hasRows = s.Count > 0;
    state.Clear = hasRows;
    state.SavePlaylist = hasRows;
    state.GetPlaybackTime = hasRows;
    state.Refresh = hasRows && !s.MediaLoaded;
    // A selection outside the list leaves every single-file command off.
    if (s.Selected < 0 || s.Selected >= s.Count) return state;

    const bool selectedPlays = s.Selected == s.PlayingIndex;
    state.Play = true;
    state.FileLocation = true;
    state.FileInformation = true;
    state.FileMetadata = HasEditableTags(s.SelectedFileName);
    // The row that is playing cannot be removed.
    state.Remove = !selectedPlays;
    // Example: 3 rows, row 1 selected, media loaded and playing row 2, no stream. None of the
    // three conditions holds, so the command is off.
    state.RemoveAllExceptSelected = (!s.MediaLoaded || selectedPlays || s.StreamPlaying) && s.Count > 1;
    return state;
}
