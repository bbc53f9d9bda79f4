#pragma once

#include "platform/graph/dvd_volume.h"

#include <QString>
#include <vector>

// One radio item of a DVD menu; `columnBreak` starts a new column with it.
struct TDvdMenuItem {
    QString caption;
    bool checked = false;
    bool columnBreak = false;

    bool operator==(const TDvdMenuItem&) const = default;
};

// What the DVD menus of the context menu show: Titles, Chapters, Audio Language, Subtitle
// Language (its stream items; "Enabled" and the separator are the window's), Video Angle, the
// six DVD menu commands, and the one line each of the Video, Audio and Subtitles information
// menus (an empty line leaves that menu empty and disabled).
struct TDvdMenus {
    bool titlesEnabled = false;
    bool chaptersEnabled = false;
    bool audioEnabled = false;
    bool subtitlesEnabled = false;
    bool anglesEnabled = false;
    bool menuCommands = false;
    bool subtitlesOn = true;
    std::vector<TDvdMenuItem> titles;
    std::vector<TDvdMenuItem> chapters;
    std::vector<TDvdMenuItem> audio;
    std::vector<TDvdMenuItem> subtitles;
    std::vector<TDvdMenuItem> angles;
    QString videoInfo;
    QString audioInfo;
    QString subtitleInfo;

    bool operator==(const TDvdMenus&) const = default;
};

// The navigator's choices within the playing title.
struct TDvdSelection {
    int title = 0;   // 1-based, 0 in a menu
    int chapter = 0; // 1-based
    int audio = 0;
    int subpicture = 0;
    bool subpicturesOn = true;
    int angle = 1;
};

// `count` items "<word> 1" ... "<word> count", a new column at every 25th, `checked` (1-based)
// with the mark.
std::vector<TDvdMenuItem> NumberedDvdItems(const QString& word, int count, int checked);
// "English, AC3, 48000Hz 16bits 2channels": the language's name, the format, frequency, bits
// and channels.
QString DvdAudioCaption(const TDvdAudioAttributes& audio);
// "english, AC3, 48000Hz, 16bits, 2channels" for the Audio information menu.
QString DvdAudioInformation(const TDvdAudioAttributes& audio);
// "mpeg2, 720x576, 16x9, PAL 625/50" for the Video information menu.
QString DvdVideoInformation(const TDvdVideoAttributes& video);
QString DvdAudioFormatName(int format);
// The language's name for a two-letter code; empty for an unknown or empty code.
QString DvdLanguageName(const QString& code);

// The menus while a title plays: the title checked, its chapters, audio, subpicture and angle
// streams with the current ones checked, and the information lines.
TDvdMenus DvdTitleMenus(const TDvdVolumeInfo& volume, const TDvdSelection& selection);
// The menus while a disc menu shows: only the titles (none checked) and the menu commands.
TDvdMenus DvdMenuDomainMenus(const TDvdVolumeInfo& volume);
