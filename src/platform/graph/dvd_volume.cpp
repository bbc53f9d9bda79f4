/*
 * Reads the structure of a DVD-Video volume through libdvdread. The video manager IFO lists the
 * titles and names the title set of each one. Each title set's IFO gives the video, audio and
 * subpicture attributes that its titles share. The anonymous helpers turn raw IFO attribute fields
 * into the navigator's codes. The reader and every IFO handle are held by unique_ptr with the
 * library's own close calls, so each early return releases them.
 */
#include "platform/graph/dvd_volume.h"

#include "platform/store/local_name.h"

#include <QLoggingCategory>
#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>
#include <dvdread/ifo_types.h>
#include <memory>

namespace {

Q_LOGGING_CATEGORY(lcDvdVolume, "ondarix.dvd")

struct TDvdCloser {
    void operator()(dvd_reader_t* dvd) const { DVDClose(dvd); }
};
struct TIfoCloser {
    void operator()(ifo_handle_t* ifo) const { ifoClose(ifo); }
};
using TDvdPtr = std::unique_ptr<dvd_reader_t, TDvdCloser>;
using TIfoPtr = std::unique_ptr<ifo_handle_t, TIfoCloser>;

// The IFO's audio coding as the navigator numbers formats.
int AudioFormat(unsigned code)
{
    switch (code) {
    case 0: return 0; // AC3
    case 2: return 1; // MPEG-1
    case 3: return 3; // MPEG-2 extended
    case 4: return 5; // LPCM
    case 6: return 6; // DTS
    case 7: return 7; // SDDS
    default: return 8;
    }
}

// Gives a code only when the language type is 1. The high byte is the first letter, so bytes 'E'
// then 'N' give "en". A code below 0x100 has a zero first letter and gives an empty string.
QString Language(unsigned type, uint16_t code)
{
    if (type != 1 || code < 0x100) return {};
    const char text[2] = {char(code >> 8), char(code & 0xff)};
    return QString::fromLatin1(text, 2).toLower();
}

TDvdAudioAttributes Audio(const audio_attr_t& a)
{
    TDvdAudioAttributes audio;
    audio.format = AudioFormat(a.audio_format);
    // Any sample frequency field other than 1 is taken as 48000.
    audio.frequency = a.sample_frequency == 1 ? 96000 : 48000;
    // Quantisation 3 means dynamic range control for MPEG: its samples are 16 bits.
    static constexpr int kBits[] = {16, 20, 24, 16};
    audio.bitsPerSample = kBits[a.quantization & 3];
    // The IFO stores the channel count minus one, so a field of 5 means six channels.
    audio.channels = a.channels + 1;
    audio.language = Language(a.lang_type, a.lang_code);
    return audio;
}

TDvdVideoAttributes Video(const video_attr_t& v)
{
    TDvdVideoAttributes video;
    // MPEG version 0 maps to compression 1 and version 1 maps to 2. Any other value gives 0, which
    // has no meaning in the header's codes.
    video.compression = v.mpeg_version == 0 ? 1 : v.mpeg_version == 1 ? 2 : 0;
    const bool pal = v.video_format == 1;
    video.frameRate = pal ? 50 : 60;
    const int full = pal ? 576 : 480;
    static constexpr int kWidths[] = {720, 704, 352, 352};
    video.sourceWidth = kWidths[v.picture_size & 3];
    // Picture size 3 is the half-height size: a PAL title becomes 352x288 and an NTSC title
    // 352x240. Display ratios other than 3 keep the 4:3 default.
    video.sourceHeight = v.picture_size == 3 ? full / 2 : full;
    if (v.display_aspect_ratio == 3) {
        video.aspectX = 16;
        video.aspectY = 9;
    }
    return video;
}

} // namespace

std::optional<TDvdVolumeInfo> ReadDvdVolume(const QString& folder)
{
    const QByteArray path = LocalNameBytes(folder);
    TDvdPtr dvd(DVDOpen(path.constData()));
    if (!dvd) return std::nullopt;
    // Index 0 opens the video manager rather than a title set.
    TIfoPtr vmg(ifoOpen(dvd.get(), 0));
    if (!vmg || !vmg->tt_srpt || !vmg->vmgi_mat) {
        qCInfo(lcDvdVolume) << "no DVD-Video volume at" << folder;
        return std::nullopt;
    }
    const int titleSets = vmg->vmgi_mat->vmg_nr_of_title_sets;
    // Indexed by title set number, with slot 0 unused. A set's IFO is opened the first time a
    // title names it and is reused for the others. Because this is declared after dvd, these
    // handles close before the reader does.
    std::vector<TIfoPtr> sets(titleSets + 1);
    TDvdVolumeInfo info;
    // Takes bits 16 to 23 of the category field as the region mask.
    info.prohibitedRegions = int((vmg->vmgi_mat->vmg_category >> 16) & 0xff);
    for (int i = 0; i < vmg->tt_srpt->nr_of_srpts; ++i) {
        const title_info_t& entry = vmg->tt_srpt->title[i];
        TDvdTitle title;
        title.chapters = entry.nr_of_ptts;
        title.angles = std::max<int>(entry.nr_of_angles, 1);
        const int set = entry.title_set_nr;
        // A title whose set number is out of range keeps its default attributes. A set in range
        // that cannot be read fails the whole volume.
        if (set >= 1 && set <= titleSets) {
            if (!sets[set]) sets[set].reset(ifoOpen(dvd.get(), set));
            if (const ifo_handle_t* vts = sets[set].get(); vts && vts->vtsi_mat) {
                const vtsi_mat_t& mat = *vts->vtsi_mat;
                title.video = Video(mat.vts_video_attr);
                // These bounds keep reads within 8 audio and 32 subpicture entries, whatever count
                // the file claims.
                for (int a = 0; a < std::min<int>(mat.nr_of_vts_audio_streams, 8); ++a) title.audio.push_back(Audio(mat.vts_audio_attr[a]));
                for (int s = 0; s < std::min<int>(mat.nr_of_vts_subp_streams, 32); ++s)
                    title.subpictures << Language(mat.vts_subp_attr[s].type, mat.vts_subp_attr[s].lang_code);
            } else {
                qCWarning(lcDvdVolume) << "title set" << set << "of" << folder << "cannot be read";
                return std::nullopt;
            }
        }
        info.titles.push_back(std::move(title));
    }
    // A manager that lists no titles counts as no volume.
    if (info.titles.empty()) return std::nullopt;
    return info;
}
