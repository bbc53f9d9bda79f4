#pragma once

#include <QString>
#include <span>

// The program's options, each declared once with its section, key and default, and when the
// default is written back into the settings file. Readers take the default for a key that is
// not set (empty), wherever they read it, so an option means the same before and after the
// window that owns it has written it.

enum class TDefaultWritten {
    Never,                  // the default applies but is never stored
    MainWindowCreation,     // stored when the main window is created
    OptionsWindowCreation,  // stored when the options window is created
};

struct TOption {
    const char* section;
    const char* key;
    const char* fallback; // the default ("" for none)
    TDefaultWritten written;
};

namespace option {
using enum TDefaultWritten;
inline constexpr TOption RecentFiles{"Global", "RecentFiles", "1", MainWindowCreation};
inline constexpr TOption Skin{"Global", "Skin", "WMP 2008", MainWindowCreation};
inline constexpr TOption Visual{"Global", "Visual", "None", MainWindowCreation};
inline constexpr TOption VolumeLevel{"Global", "VolumeLevel", "60", MainWindowCreation};
inline constexpr TOption Repeat{"Global", "Repeat", "RDisable", MainWindowCreation};
inline constexpr TOption Boost{"Global", "Boost", "0", MainWindowCreation};
inline constexpr TOption FreeScale{"Global", "FreeScale", "False", MainWindowCreation};
inline constexpr TOption OpenDisc{"Global", "OpenDisc", "0", MainWindowCreation};
inline constexpr TOption RememberItems{"Global", "RememberItems", "True", MainWindowCreation};
inline constexpr TOption EQ{"Global", "EQ", "(Default)", MainWindowCreation};
inline constexpr TOption EQEnabled{"Global", "EQEnabled", "0", MainWindowCreation};
inline constexpr TOption LAVVideoDecoder{"Global", "LAVVideoDecoder", "1", OptionsWindowCreation};
inline constexpr TOption LAVAudioDecoder{"Global", "LAVAudioDecoder", "1", OptionsWindowCreation};
// Device recording: the mode (exactly one "True"), the format (0 WAV, 1 to 8 MP3 at 32 to 320
// kbit/s) and the folder (with a trailing delimiter; none means the user's music folder).
inline constexpr TOption Rec{"Global", "Rec", "True", OptionsWindowCreation};
inline constexpr TOption Dub{"Global", "Dub", "False", OptionsWindowCreation};
inline constexpr TOption RecOnly{"Global", "RecOnly", "False", OptionsWindowCreation};
inline constexpr TOption RecFileType{"Global", "RecFileType", "0", OptionsWindowCreation};
inline constexpr TOption RecPath{"Global", "RecPath", "", OptionsWindowCreation};
// Loudness levelling from the files' tags: "Off", "Track" or "Album", and a pre-amp in dB.
inline constexpr TOption ReplayGain{"Global", "ReplayGain", "Off", Never};
inline constexpr TOption ReplayGainPreamp{"Global", "ReplayGainPreamp", "0", Never};
// The options window's other keys. The three folders (with a trailing delimiter) default to the
// user's music or pictures folder, which the window computes and stores itself.
inline constexpr TOption Marquee{"Global", "Marquee", "0", OptionsWindowCreation};
inline constexpr TOption Priority{"Global", "Priority", "0", OptionsWindowCreation};
inline constexpr TOption RecInetPath{"Global", "RecInetPath", "", OptionsWindowCreation};
inline constexpr TOption RecInetFileType{"Global", "RecInetFileType", "3", OptionsWindowCreation};
inline constexpr TOption SplitRecInet{"Global", "SplitRecInet", "1", OptionsWindowCreation};
inline constexpr TOption SaveImagePath{"Global", "SaveImagePath", "", OptionsWindowCreation};
inline constexpr TOption ImageFileType{"Global", "ImageFileType", "0", OptionsWindowCreation};
inline constexpr TOption MouseLeft{"Global", "MouseLeft", "1", OptionsWindowCreation};
inline constexpr TOption MouseDouble{"Global", "MouseDouble", "0", OptionsWindowCreation};
inline constexpr TOption DirectVobSub{"Global", "DirectVobSub", "1", OptionsWindowCreation};
inline constexpr TOption ExtSubtitles{"Global", "ExtSubtitles", "0", OptionsWindowCreation};
inline constexpr TOption ExtAudio{"Global", "ExtAudio", "1", OptionsWindowCreation};
inline constexpr TOption PlayFolder{"Global", "PlayFolder", "False", OptionsWindowCreation};
// "1": an audio file that follows another in the playlist or folder joins it without a gap.
inline constexpr TOption Gapless{"Global", "Gapless", "1", OptionsWindowCreation};
inline constexpr TOption DragMain{"Global", "DragMain", "True", OptionsWindowCreation};
// 1000 to 10000 in steps of 1000; any other stored value is replaced by the default.
inline constexpr TOption TimeOut{"Global", "TimeOut", "5000", OptionsWindowCreation};
inline constexpr TOption Jump{"Global", "Jump", "5000", OptionsWindowCreation};
// The SoundFont for MIDI and its descriptive fields; emptied together when the file is gone.
inline constexpr TOption SoundFontPath{"Global", "SoundFontPath", "", Never};
inline constexpr TOption SoundFontName{"Global", "SoundFontName", "", Never};
inline constexpr TOption SoundFontCopyright{"Global", "SoundFontCopyright", "", Never};
inline constexpr TOption SoundFontComment{"Global", "SoundFontComment", "", Never};
inline constexpr TOption LangID{"Language", "LangID", "", Never};
// How the video window draws: "auto" (OpenGL where the renderer is a hardware one, else the
// processor), "gl" or "cpu".
inline constexpr TOption VideoOutput{"Global", "VideoOutput", "auto", Never};
// The update server's product folder; "UPDATE/updatefile.inf" and the installers lie under it.
inline constexpr TOption UpdateURL{"Global", "UpdateURL", "https://ondarix.org/ODX/", Never};
} // namespace option

// Every declared option, in the order above.
std::span<const TOption* const> DeclaredOptions();

// The stored value, or the option's default when the key is not set.
QString ReadOption(const TOption& option);
bool WriteOption(const TOption& option, const QString& value);

// Stores the default of every option written at `moment` whose key is not set, in one rewrite
// of the settings file. Returns WriteSettings' result.
bool WriteMissingDefaults(TDefaultWritten moment);
