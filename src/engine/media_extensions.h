#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <string_view>

// Which names count as media, by extension. Lookups take the extension with its dot, in any
// letter case: it is lower-cased (Unicode rules, not the user's locale) before it is compared.

// The text from the last "." of the file part of `name` to its end; empty when the file part has
// no dot. A dot in a folder name never counts.
QStringView ExtensionAsWritten(QStringView name);
// The same, lower-cased.
QString FileExtension(QStringView name);

// Playable media when names arrive from outside (drops, shortcut targets).
inline constexpr std::u16string_view DropExtensions[] = {
    u".avi",  u".mpg",   u".mpeg",  u".mpv",  u".mpe",   u".m1v",  u".m2v",   u".mpv2",  u".mp2v", u".pva",
    u".evo",  u".m2p",   u".ts",    u".tp",   u".trp",   u".m2t",  u".m2ts",  u".mts",   u".tod",  u".mod",
    u".rec",  u".vob",   u".divx",  u".mkv",  u".mp4",   u".m4v",  u".mp4v",  u".mpv4",  u".hdmov", u".mov",
    u".3gp",  u".3gpp",  u".flv",   u".f4v",  u".wmv",   u".wmp",  u".wm",    u".asf",   u".wav",  u".mp3",
    u".wma",  u".ac3",   u".dts",   u".mpa",  u".mp2",   u".m1a",  u".m2a",   u".m4a",   u".m4b",  u".aac",
    u".mka",  u".mid",   u".midi",  u".rmi",  u".ogg",   u".oga",  u".flac",  u".ogm",   u".ogv",  u".rm",
    u".ram",  u".rpm",   u".rmm",   u".ra",   u".rmvb",  u".ivf",  u".amv",   u".webm",  u".swf",  u".mxf",
    u".dvr-ms", u".mpls", u".bdmv", u".mks",  u".smk",   u".bik",  u".wtv",   u".eac3",  u".dtshd", u".alac",
    u".als",  u".ape",   u".kar",   u".mac",  u".mpc",   u".tta",  u".wv",    u".spx",   u".mp+",  u".mpp",
    u".mp1",  u".mlp",   u".3g2",   u".3gp2", u".adt",   u".adts", u".aif",   u".aifc",  u".aiff", u".au",
    u".dvr",  u".fla",   u".it",    u".mo3",  u".mtm",   u".ofr",  u".ofs",   u".s3m",   u".snd",  u".tak",
    u".tts",  u".umx",   u".xm",    u".ssif", u".opus",  u".amr",  u".xvid",  u".bgm",   u".pmp",  u".3ga",
    u".3gpa", u".qt",
};
static_assert(std::size(DropExtensions) == 122);

// What a folder scan collects: the drop extensions without their dots, less the Blu-ray
// playlist and index files, which only make sense opened on their own. ".mp+" is kept as "mp"
// here, as the tables have always had it: a scan finds ".mp" files and passes ".mp+" by.
inline constexpr std::array<std::u16string_view, 120> MediaExtensions = [] {
    std::array<std::u16string_view, 120> table{};
    std::size_t n = 0;
    for (std::u16string_view e : DropExtensions)
        if (e != u".mpls" && e != u".bdmv") table.at(n++) = e == u".mp+" ? std::u16string_view(u"mp") : e.substr(1);
    if (n != table.size()) throw "MediaExtensions must fill its table";
    return table;
}();

// Next and previous in a folder also step onto Blu-ray playlists.
inline constexpr std::array<std::u16string_view, 121> FolderNavigationExtensions = [] {
    std::array<std::u16string_view, 121> table{};
    for (std::size_t i = 0; i < MediaExtensions.size(); ++i) table[i] = MediaExtensions[i];
    table[120] = u"mpls";
    return table;
}();

// Formats only our own decoding layer plays (tracker modules, OptimFROG).
inline constexpr std::u16string_view BassOnlyExtensions[] = {u".ofr", u".ofs", u".it", u".mo3", u".mtm", u".s3m", u".umx", u".xm"};
// MIDI joins them while a SoundFont is available to render it.
inline constexpr std::u16string_view BassMidiExtensions[] = {u".mid", u".midi", u".rmi", u".kar"};
// Formats our decoding layer takes over when the splitter refuses the file.
inline constexpr std::u16string_view BassFallbackExtensions[] = {
    u".mp2", u".m1a", u".m2a", u".mpa", u".mp1",  u".mp3", u".ogg", u".oga", u".aac", u".m4a",
    u".m4b", u".alac", u".als", u".ape", u".mac", u".fla", u".flac", u".mpc", u".mp+", u".mpp",
    u".tak", u".tta", u".wv",  u".wma", u".opus", u".mod", u".wav",
};

// Names that are opened as something other than one media file.
enum class TSpecialFile { None, Shortcut, Asx, Pls, M3u, Xspf, Dvd, CueSheet };
TSpecialFile SpecialFileKind(QStringView extension);

bool IsDropExtension(QStringView extension);
bool IsMediaExtension(QStringView extension);
bool IsFolderNavigationExtension(QStringView extension);
bool IsBassOnlyExtension(QStringView extension, bool soundFontAvailable);
bool IsBassFallbackExtension(QStringView extension);
