/*
 * Holds the table of named texts and the compile-time machinery that looks names up in it. The
 * table is a constexpr array sorted by case-insensitive name. A static_assert proves that order,
 * and the bisection in FindNamedTextEntry relies on it. TTextName runs the same lookup in a
 * consteval constructor, so a name given as a constant either resolves to its entry while
 * compiling or fails the build. The run-time lookup uses that same function.
 */
#pragma once

// The program's named texts with their built-in English values. Code asks for a text by name at
// the moment it shows it, so a language switch applies to the next message. Names compare
// without regard to letter case; the table is sorted that way and searched by bisection.
// This header needs no Qt so that the name check below can run in any translation unit.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

// Both views refer to string literals, which live for the whole program, so entries can be handed
// out by pointer.
struct TNamedTextEntry {
    std::string_view name;
    std::string_view value;
};

// The element type and count are deduced from the initialisers. A new entry must go where a
// case-insensitive sort puts it: "SDirectShowFilters" and "SDownloadPlaylist" come before
// "SDVDErrorUnexpected" because, once lowered, 'i' and 'o' precede 'v', although a case-sensitive
// sort would put the capital 'V' first. Names that differ only in case are rejected as duplicates.
inline constexpr std::array kNamedTexts{
    TNamedTextEntry{"SAngle", "Angle"},
    TNamedTextEntry{"SBookmarkNotFound", "Bookmark not found"},
    TNamedTextEntry{"SBoostOff", "Boost Off"},
    TNamedTextEntry{"SBoostOn", "Boost On"},
    TNamedTextEntry{"SBuffering", "Buffering..."},
    TNamedTextEntry{"SChangeUrl", "Change URL"},
    TNamedTextEntry{"SChapter", "Chapter"},
    TNamedTextEntry{"SCheckSoundDevice", "Check sound devices or folder for recording."},
    TNamedTextEntry{"SConnecting", "Connecting..."},
    TNamedTextEntry{"SCouldNotConnectToUpdateServer", "Could not connect to update server"},
    TNamedTextEntry{"SDeleteCoverArt", "Delete this Artwork permanently?"},
    TNamedTextEntry{"SDirectShowFilters", "Media Filters"},
    TNamedTextEntry{"SDownloadPlaylist", "Download playlist from the specified URL?"},
    TNamedTextEntry{"SDVDErrorIncompatibleDiscAndDecoderRegions", "The disc cannot be played because the disc is not authored to be played in the decoder's region"},
    TNamedTextEntry{"SDVDErrorIncompatibleSystemAndDecoderRegions", "No discs can be played because the system region does not match the decoder region"},
    TNamedTextEntry{"SDVDErrorInvalidDiscRegion", "The disc cannot be played because it is not authored to play in the system region"},
    TNamedTextEntry{"SDVDErrorInvalidDVD1_0Disc", "DVD-Video disc is authored incorrectly for specification version 1.x"},
    TNamedTextEntry{"SDVDErrorLowParentalLevel", "Player parental level is lower than the lowest parental level available in the DVD content"},
    TNamedTextEntry{"SDVDErrorUnexpected", "DVD content is authored incorrectly"},
    TNamedTextEntry{"SDvdVolUnknown", "No DVD volume is specified or isn't found"},
    TNamedTextEntry{"SDVDWarningFormatNotSupported", "A decoder would not support the current format"},
    TNamedTextEntry{"SDVDWarningIllegalNavCommand", "The internal DVD navigation command processor attempted to process an illegal command"},
    TNamedTextEntry{"SDVDWarningInvalidDVD1_0Disc", "DVD-Video disc is authored incorrectly. Playback can continue, but unexpected behavior might occur"},
    TNamedTextEntry{"SEqPresetsDamaged", "The equalizer presets file is damaged"},
    TNamedTextEntry{"SEqPresetsNotSaved", "The equalizer presets cannot be saved"},
    TNamedTextEntry{"SEqPresetsReplace", "Replace it with the default presets? A copy of the damaged file is kept beside it."},
    TNamedTextEntry{"SErrorMI", "Error while loading MediaInfo.dll"},
    TNamedTextEntry{"SFileClosedNET", "File closed by network server"},
    TNamedTextEntry{"SFileNotFound", "File not found"},
    TNamedTextEntry{"SFileNotReadable", "The file cannot be read"},
    TNamedTextEntry{"SHotkeys", "Keyboard Shortcuts"},
    TNamedTextEntry{"SInputRadioName", "Please input the name Radio Station"},
    TNamedTextEntry{"SInvalidContent", "Invalid content"},
    TNamedTextEntry{"SMainInfo", "Main Info"},
    TNamedTextEntry{"SMetadataError", "Can't save metadata"},
    TNamedTextEntry{"SMIOpenError1", "File Information not available"},
    TNamedTextEntry{"SMIOpenError2", "Internal error MediaInfo.dll"},
    TNamedTextEntry{"SMountFailed", "Cannot mount the disc"},
    TNamedTextEntry{"SNoLine21In", "The video decoder doesn't produce line 21 (closed captioning) data"},
    TNamedTextEntry{"SNoLine21Out", "The video decoder can't be shown as closed captioning on video due to a problem with graph building"},
    TNamedTextEntry{"SNoNet", "Unable to connect to the remote server"},
    TNamedTextEntry{"SNoSoundOutput", "The sound server is not available"},
    TNamedTextEntry{"SNotAvailable", "File not found or network server is not available"},
    TNamedTextEntry{"SNotFoundMI", "MediaInfo.dll not found"},
    TNamedTextEntry{"SNotUrl", "Url is not a valid URL"},
    TNamedTextEntry{"SOverwritePreset", "Overwrite this preset?"},
    TNamedTextEntry{"SPageCapture", "Capture"},
    TNamedTextEntry{"SPageFilters", "Filters"},
    TNamedTextEntry{"SPageGeneral", "General"},
    TNamedTextEntry{"SPageMisc", "Preferences"},
    TNamedTextEntry{"SPageNetwork", "Internet Radio"},
    TNamedTextEntry{"SPagePlayback", "Playback"},
    TNamedTextEntry{"SPagePlugins", "Plugins"},
    TNamedTextEntry{"SPathDVD", "Select the path for the DVD"},
    TNamedTextEntry{"SPathFolder", "Select folder"},
    TNamedTextEntry{"SPathInetRec", "Select the folder for recording"},
    TNamedTextEntry{"SPathRec", "Select the folder for recording"},
    TNamedTextEntry{"SPathSnapshots", "Select the folder for the snapshots"},
    TNamedTextEntry{"SPictureNotSaved", "Can't save the picture"},
    TNamedTextEntry{"SPlayer", "Player"},
    TNamedTextEntry{"SPreset", "Preset"},
    TNamedTextEntry{"SRadioName", "Name"},
    TNamedTextEntry{"SRadioNameExists", "The URL already exists in the list"},
    TNamedTextEntry{"SReconnect", "Reconnect?"},
    TNamedTextEntry{"SRecordDiskFull", "The disk is full. The recording has stopped; what was recorded until now is kept."},
    TNamedTextEntry{"SRecordNotPossible", "Recording is not possible"},
    TNamedTextEntry{"SReinstall", "Reinstall the program"},
    TNamedTextEntry{"SRename", "Rename"},
    TNamedTextEntry{"SRenderDVDFailed", "Cannot render the DVD"},
    TNamedTextEntry{"SRenderFailed", "Cannot render the file"},
    TNamedTextEntry{"SRenderURLFailed", "Cannot render the URL"},
    TNamedTextEntry{"SRepeatFile", "Repeat File"},
    TNamedTextEntry{"SRepeatOff", "Repeat Off"},
    TNamedTextEntry{"SRepeatPlaylist", "Repeat Playlist"},
    TNamedTextEntry{"SRestoreLAVAudio", "Restore default properties LAV Audio Decoder?"},
    TNamedTextEntry{"SRestoreLAVSplitter", "Restore default properties LAV Splitter Source?"},
    TNamedTextEntry{"SRestoreLAVVideo", "Restore default properties LAV Video Decoder?"},
    TNamedTextEntry{"SRestorePreset", "This operation will restore the preset list to default! Continue?"},
    TNamedTextEntry{"SSoundFontNotFound", "SoundFont not found or invalid."},
    TNamedTextEntry{"SStartRecord", "Start Recording"},
    TNamedTextEntry{"SStopRecord", "Stop Recording"},
    TNamedTextEntry{"SSuccessfully", "Successfully"},
    TNamedTextEntry{"SSuccessfullySaved", "The table was successfully saved"},
    TNamedTextEntry{"STimeout", "Timeout Expired"},
    TNamedTextEntry{"STitle", "Title"},
    TNamedTextEntry{"SUpdateFailed", "Update failed"},
    TNamedTextEntry{"SUpdateInfo", "After the download is complete, the program will automatically shut down.Then will begin the process of installing a latest version of the product."},
    TNamedTextEntry{"SUrlName", "URL"},
    TNamedTextEntry{"SWaitRequest", "Please, wait for the request to complete."},
};

// Lowers only the ASCII letters A to Z; every other byte is returned unchanged.
constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Negative, zero or positive as `a` sorts before, equal to or after `b`, ignoring letter case.
constexpr int CompareNamesNoCase(std::string_view a, std::string_view b)
{
    // Characters are compared only up to the length of the shorter name.
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char x = AsciiLower(a[i]);
        const char y = AsciiLower(b[i]);
        // The first pair of lowered characters that differ decides the order.
        if (x != y) return x < y ? -1 : 1;
    }
    // When one name is a prefix of the other, the shorter one sorts first: "SPath" against
    // "SPathDVD" gives -1.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The entry for `name`, or nullptr when the table has no such name.
constexpr const TNamedTextEntry* FindNamedTextEntry(std::string_view name)
{
    // The comparator takes an entry first and the searched name second, as lower_bound requires
    // for a value of another type. The search returns the first entry that does not sort before
    // `name`. It is correct only because the table is sorted by this same comparison.
    const auto it = std::lower_bound(kNamedTexts.begin(), kNamedTexts.end(), name,
        [](const TNamedTextEntry& e, std::string_view n) { return CompareNamesNoCase(e.name, n) < 0; });
    // The entry found is only a candidate: for an absent name it is the next name up or the end,
    // so equality is checked again. Looking up "sfilenotfound" lands on "SFileNotFound" and
    // matches.
    return it != kNamedTexts.end() && CompareNamesNoCase(it->name, name) == 0 ? &*it : nullptr;
}

// Each neighbouring pair must compare strictly ascending, which rejects both misordered and
// duplicate names; a table with one entry or none counts as sorted.
constexpr bool NamedTextsSorted()
{
    for (std::size_t i = 1; i < kNamedTexts.size(); ++i)
        if (CompareNamesNoCase(kNamedTexts[i - 1].name, kNamedTexts[i].name) >= 0) return false;
    return true;
}
// Evaluated while compiling, so an entry inserted out of order stops the build.
static_assert(NamedTextsSorted(), "the named-text table must stay sorted by name, ignoring case");

// A name checked against the table while compiling: asking for a text that does not exist is a
// programming error, so it stops the build instead of showing an empty message at run time.
class TTextName {
public:
    // The constructor is not explicit, so a string literal converts where a TTextName is expected,
    // as in NamedText("SFileNotFound"). Because it is consteval, the argument must be a constant
    // expression.
    consteval TTextName(const char* name) : fEntry(FindNamedTextEntry(name))
    {
        // Reaching a throw during constant evaluation makes the call ill-formed, which turns an
        // unknown name into a compile error; nothing is ever thrown at run time.
        if (!fEntry) throw "unknown named text";
    }
    // Dereferences without a check, because a constructed object always holds a found entry.
    constexpr const TNamedTextEntry& Entry() const { return *fEntry; }

private:
    // Points into kNamedTexts and is never null once construction has succeeded.
    const TNamedTextEntry* fEntry;
};
