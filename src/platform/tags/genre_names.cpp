/*
 * Maps ID3v1 genre numbers to names and back, with a fixed table in the order the genre lists
 * show. GenreNames builds the shown list from the table once. Both lookups scan the table in
 * order: names are compared ignoring case, numbers exactly. Names and numbers the table lacks fall
 * back to TagLib's own ID3v1 genre list. The table is ordered by name, not by number: "A Cappella"
 * (123) comes before "Blues" (0).
 */
#include "platform/tags/genre_names.h"

#include "platform/tags/taglib_text.h"

#include <taglib/id3v1genres.h>

namespace {

// One entry of the table: a shown name and its ID3v1 number.
struct TGenre {
    // A UTF-16 literal, turned into a QString on each use.
    const char16_t* name;
    // The ID3v1 genre number written for this name.
    int number;
};

// In the order the lists show them, each with its ID3v1 number.
constexpr TGenre kGenres[] = {
    {u"A Cappella", 123},
    {u"Acid", 34},
    {u"Acid Jazz", 74},
    {u"Acid Punk", 73},
    {u"Acoustic", 99},
    {u"Alt. Rock", 40},
    {u"Alternative", 20},
    {u"Ambient", 26},
    {u"Anime", 145},
    {u"Avantgarde", 90},
    {u"Ballad", 116},
    {u"Bass", 41},
    {u"Beat", 135},
    {u"Bebob", 85},
    {u"Big Band", 96},
    {u"Black Metal", 138},
    {u"Bluegrass", 89},
    {u"Blues", 0},
    {u"Booty Bass", 107},
    {u"BritPop", 132},
    {u"Cabaret", 65},
    {u"Celtic", 88},
    {u"Chamber Music", 104},
    {u"Chanson", 102},
    {u"Chorus", 97},
    {u"Christian Gangsta", 136},
    {u"Christian Rap", 61},
    {u"Christian Rock", 141},
    {u"Classic Rock", 1},
    {u"Classical", 32},
    {u"Club", 112},
    {u"Club-House", 128},
    {u"Comedy", 57},
    {u"Contemporary Christian", 140},
    {u"Country", 2},
    {u"Crossover", 139},
    {u"Cult", 58},
    {u"Dance", 3},
    {u"Dance Hall", 125},
    {u"Darkwave", 50},
    {u"Death Metal", 22},
    {u"Disco", 4},
    {u"Dream", 55},
    {u"Drum & Base", 127},
    {u"Drum Solo", 122},
    {u"Duet", 120},
    {u"Easy Listening", 98},
    {u"Electronic", 52},
    {u"Ethnic", 48},
    {u"Eurodance", 54},
    {u"Euro-House", 124},
    {u"Euro-Techno", 25},
    {u"Fast-Fusion", 84},
    {u"Folk", 80},
    {u"Folk/Rock", 81},
    {u"Folklore", 115},
    {u"Freestyle", 119},
    {u"Funk", 5},
    {u"Fusion", 30},
    {u"Game", 36},
    {u"Gangsta Rap", 59},
    {u"Goa", 126},
    {u"Gospel", 38},
    {u"Gothic", 49},
    {u"Gothic Rock", 91},
    {u"Grunge", 6},
    {u"Hard Rock", 79},
    {u"Hardcore", 129},
    {u"Heavy Metal", 137},
    {u"Hip-Hop", 7},
    {u"House", 35},
    {u"Humour", 100},
    {u"Indie", 131},
    {u"Industrial", 19},
    {u"Instrumental", 33},
    {u"Instrumental Pop", 46},
    {u"Instrumental Rock", 47},
    {u"Jazz", 8},
    {u"Jazz+Funk", 29},
    {u"JPop", 146},
    {u"Jungle", 63},
    {u"Latin", 86},
    {u"Lo-Fi", 71},
    {u"Meditative", 45},
    {u"Merengue", 142},
    {u"Metal", 9},
    {u"Musical", 77},
    {u"National Folk", 82},
    {u"Native American", 64},
    {u"Negerpunk", 133},
    {u"New Age", 10},
    {u"New Wave", 66},
    {u"Noise", 39},
    {u"Oldies", 11},
    {u"Opera", 103},
    {u"Other", 12},
    {u"Polka", 75},
    {u"Polsk Punk", 134},
    {u"Pop", 13},
    {u"Pop/Funk", 62},
    {u"Pop-Folk", 53},
    {u"Porn Groove", 109},
    {u"Power Ballad", 117},
    {u"Pranks", 23},
    {u"Primus", 108},
    {u"Progressive Rock", 92},
    {u"Psychedelic", 67},
    {u"Psychedelic Rock", 93},
    {u"Punk", 43},
    {u"Punk Rock", 121},
    {u"R&B", 14},
    {u"Rap", 15},
    {u"Rave", 68},
    {u"Reggae", 16},
    {u"Retro", 76},
    {u"Revival", 87},
    {u"Rhythmic Soul", 118},
    {u"Rock", 17},
    {u"Rock & Roll", 78},
    {u"Salsa", 143},
    {u"Samba", 114},
    {u"Satire", 110},
    {u"Showtunes", 69},
    {u"Ska", 21},
    {u"Slow Jam", 111},
    {u"Slow Rock", 95},
    {u"Sonata", 105},
    {u"Soul", 42},
    {u"Sound Clip", 37},
    {u"Soundtrack", 24},
    {u"Southern Rock", 56},
    {u"Space", 44},
    {u"Speech", 101},
    {u"Swing", 83},
    {u"Symphonic Rock", 94},
    {u"Symphony", 106},
    {u"Synthpop", 147},
    {u"Tango", 113},
    {u"Techno", 18},
    {u"Techno-Industrial", 51},
    {u"Terror", 130},
    {u"Thrash Metal", 144},
    {u"Top 40", 60},
    {u"Trailer", 70},
    {u"Trance", 31},
    {u"Tribal", 72},
    {u"Trip-Hop", 27},
    {u"Vocal", 28},
};

} // namespace

const QStringList& GenreNames()
{
    // A function-local static, built on the first call with C++'s once-only initialisation. Every
    // caller gets a reference to the same list.
    static const QStringList names = [] {
        QStringList list;
        // Appended in table order, so index positions in the list are not genre numbers.
        for (const TGenre& genre : kGenres) list.append(QString::fromUtf16(genre.name));
        return list;
    }();
    return names;
}

int ID3v1GenreNumber(const QString& name)
{
    // The first name equal ignoring case wins: "rock" gives 17.
    for (const TGenre& genre : kGenres)
        if (name.compare(QString::fromUtf16(genre.name), Qt::CaseInsensitive) == 0) return genre.number;
    // TagLib's spellings and the later additions to the list.
    const int other = TagLib::ID3v1::genreIndex(ToTagString(name));
    // Anything TagLib returns outside 0 to 255 becomes 255, so a name neither list holds gives
    // 255.
    return other >= 0 && other < 256 ? other : 255;
}

QString ID3v1GenreName(int number)
{
    // Numbers the table lacks, such as 255 from an unknown name, go to TagLib's list.
    for (const TGenre& genre : kGenres)
        if (genre.number == number) return QString::fromUtf16(genre.name);
    return ToQString(TagLib::ID3v1::genre(number));
}
