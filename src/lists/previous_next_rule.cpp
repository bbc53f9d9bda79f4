#include "lists/previous_next_rule.h"

#include "engine/folder_navigation.h"

TPreviousNext PreviousNextRule(const TPreviousNextInput& in)
{
    const int p = in.PlayingIndex;
    TPreviousNext state;
    state.Previous = p >= 1;
    state.Next = p < in.Count - 1 && !(in.AfterMove && p == -1);
    const bool playingRow = p >= 0 && p < in.Count;
    if (in.PlayFilesInFolder && playingRow) {
        // Enabling a step that finds no file would leave a button that does nothing.
        if (p == 0 && !state.Previous) state.Previous = PreviousFileInFolder(in.PlayingFolder, in.PlayingFile).has_value();
        if (p == in.Count - 1 && !state.Next) state.Next = NextFileInFolder(in.PlayingFolder, in.PlayingFile).has_value();
    }
    return state;
}
