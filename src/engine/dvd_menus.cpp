/*
 * Builds the model of the DVD context menus from the volume's titles and the navigator's
 * selection. DvdMenuDomainMenus gives the base: the Titles list and the menu commands.
 * DvdTitleMenus starts from that base and, for a valid title, adds radio lists for chapters,
 * audio, subtitles and angles, with the current items checked, plus the three information lines.
 * The caption helpers turn stream attributes into text and get language names from QLocale.
 */
#include "engine/dvd_menus.h"

#include "platform/texts/named_texts.h"

#include <QLocale>

namespace {
// Items per column of the Titles and Chapters menus.
constexpr int kColumn = 25;
} // namespace

// Item i + 1 starts a new column when i is a positive multiple of 25, so "Title 26" opens the
// second column and "Title 51" the third. A `checked` of 0 or out of range marks no item, and a
// `count` of zero or less gives an empty list.
std::vector<TDvdMenuItem> NumberedDvdItems(const QString& word, int count, int checked)
{
    std::vector<TDvdMenuItem> items;
    for (int i = 0; i < count; ++i)
        items.push_back({word + u' ' + QString::number(i + 1), i + 1 == checked, i > 0 && i % kColumn == 0});
    return items;
}

QString DvdAudioFormatName(int format)
{
    // Codes 1 and 2 both read "Mpeg1", and 3 and 4 both read "Mpeg2"; any code outside 0 to 7
    // reads "Unknown".
    switch (format) {
    case 0: return QStringLiteral("AC3");
    case 1:
    case 2: return QStringLiteral("Mpeg1");
    case 3:
    case 4: return QStringLiteral("Mpeg2");
    case 5: return QStringLiteral("LPCM");
    case 6: return QStringLiteral("DTS");
    case 7: return QStringLiteral("SDDS");
    default: return QStringLiteral("Unknown");
    }
}

QString DvdLanguageName(const QString& code)
{
    // Only two-letter codes are looked up, as ISO 639-1; a code QLocale does not know maps to
    // AnyLanguage and also gives an empty name.
    if (code.size() != 2) return {};
    const QLocale::Language language = QLocale::codeToLanguage(code, QLocale::ISO639Part1);
    return language == QLocale::AnyLanguage ? QString() : QLocale::languageToString(language);
}

QString DvdAudioCaption(const TDvdAudioAttributes& a)
{
    return DvdLanguageName(a.language) + QStringLiteral(", ") + DvdAudioFormatName(a.format) + QStringLiteral(", ") +
           QString::number(a.frequency) + QStringLiteral("Hz ") + QString::number(a.bitsPerSample) + QStringLiteral("bits ") +
           QString::number(a.channels) + QStringLiteral("channels");
}

QString DvdAudioInformation(const TDvdAudioAttributes& a)
{
    // This differs from the caption in two ways: the language is lower-cased, and frequency, bits
    // and channels are separated by commas.
    return DvdLanguageName(a.language).toLower() + QStringLiteral(", ") + DvdAudioFormatName(a.format) + QStringLiteral(", ") +
           QString::number(a.frequency) + QStringLiteral("Hz, ") + QString::number(a.bitsPerSample) + QStringLiteral("bits, ") +
           QString::number(a.channels) + QStringLiteral("channels");
}

QString DvdVideoInformation(const TDvdVideoAttributes& v)
{
    // A compression value outside 0 to 2 is read as index 0, "unknown", so the array is never
    // indexed out of range.
    static const char* const kCompression[] = {"unknown", "mpeg1", "mpeg2"};
    // Only frame rates 50 and 60 name a standard; any other rate leaves the line ending in ", ".
    // For example, compression 2, 720x576, aspect 16x9 and rate 50 give "mpeg2, 720x576, 16x9, PAL
    // 625/50".
    const QString standard = v.frameRate == 50 ? QStringLiteral("PAL 625/50") : v.frameRate == 60 ? QStringLiteral("NTSC 525/60") : QString();
    return QString::fromLatin1(kCompression[v.compression >= 0 && v.compression <= 2 ? v.compression : 0]) + QStringLiteral(", ") +
           QStringLiteral("%1x%2, %3x%4, ").arg(v.sourceWidth).arg(v.sourceHeight).arg(v.aspectX).arg(v.aspectY) + standard;
}

TDvdMenus DvdMenuDomainMenus(const TDvdVolumeInfo& volume)
{
    TDvdMenus menus;
    menus.titlesEnabled = true;
    menus.menuCommands = true;
    // A checked value of 0 matches no item, since items are numbered from 1, so no title is marked
    // while a disc menu shows.
    menus.titles = NumberedDvdItems(NamedText("STitle"), int(volume.titles.size()), 0);
    return menus;
}

TDvdMenus DvdTitleMenus(const TDvdVolumeInfo& volume, const TDvdSelection& selection)
{
    // A title outside 1 to the title count, such as the 0 used in a menu, returns these domain
    // menus unchanged.
    TDvdMenus menus = DvdMenuDomainMenus(volume);
    if (selection.title < 1 || size_t(selection.title) > volume.titles.size()) return menus;
    const TDvdTitle& title = volume.titles[size_t(selection.title - 1)];
    menus.titles = NumberedDvdItems(NamedText("STitle"), int(volume.titles.size()), selection.title);
    menus.chaptersEnabled = true;
    menus.chapters = NumberedDvdItems(NamedText("SChapter"), title.chapters, selection.chapter);
    menus.audioEnabled = true;
    for (size_t i = 0; i < title.audio.size(); ++i)
        menus.audio.push_back({DvdAudioCaption(title.audio[i]), int(i) == selection.audio, false});
    menus.subtitlesOn = selection.subpicturesOn;
    // subtitlesOn is copied even when the title has no subpicture streams; only the enabled flag
    // depends on whether streams exist.
    menus.subtitlesEnabled = !title.subpictures.isEmpty();
    for (qsizetype i = 0; i < title.subpictures.size(); ++i) {
        const QString name = DvdLanguageName(title.subpictures[i]);
        // A stream whose code gives no language name is still listed, with the caption "Unknown".
        menus.subtitles.push_back({name.isEmpty() ? QStringLiteral("Unknown") : name, int(i) == selection.subpicture, false});
    }
    // A title with one angle leaves the Angle menu disabled and empty.
    if (title.angles > 1) {
        menus.anglesEnabled = true;
        menus.angles = NumberedDvdItems(NamedText("SAngle"), title.angles, selection.angle);
    }
    menus.videoInfo = DvdVideoInformation(title.video);
    // An audio index outside the title's streams leaves the Audio information line empty, which
    // leaves that menu empty and disabled.
    if (selection.audio >= 0 && size_t(selection.audio) < title.audio.size()) menus.audioInfo = DvdAudioInformation(title.audio[size_t(selection.audio)]);
    // The subtitle line stays empty when subpictures are off, even if the index is valid.
    if (selection.subpicturesOn && selection.subpicture >= 0 && selection.subpicture < title.subpictures.size())
        menus.subtitleInfo = DvdLanguageName(title.subpictures[selection.subpicture]).toLower();
    return menus;
}
