/*
 * Tells from a file name's extension whether the decoder opens it as a tracker module, as MIDI or
 * as neither, through a table built once and a lookup over it.
 */
#include "source/bass_extensions.h"

#include <QFileInfo>

const std::vector<TBassExtension>& BassExtensions()
{
    // Built on first use and kept for the process, so the row pointers FindBassExtension returns
    // stay valid.
    static const std::vector<TBassExtension> table = [] {
        std::vector<TBassExtension> rows;
        for (const char* e : {".mp1", ".mp2", ".mp3", ".ogg", ".aac", ".m4a", ".alac", ".als", ".ape", ".mac", ".cda",
                              ".flac", ".mpc", ".ofr", ".ofs", ".tak", ".tta", ".wv", ".wma", ".opus"})
            rows.push_back({QString::fromLatin1(e), false, false, QStringLiteral("FFmpeg")});
        for (const char* e : {".midi", ".mid", ".rmi", ".kar"}) rows.push_back({QString::fromLatin1(e), false, true, QStringLiteral("FluidSynth")});
        for (const char* e : {".it", ".mo3", ".mod", ".mtm", ".s3m", ".umx", ".xm"})
            rows.push_back({QString::fromLatin1(e), true, false, QStringLiteral("libopenmpt")});
        return rows;
    }();
    return table;
}

const TBassExtension* FindBassExtension(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix();
    if (suffix.isEmpty()) return nullptr;
    // The suffix follows the last dot: "Song.MP3" gives ".mp3", and "a.tar.gz" gives ".gz".
    const QString extension = u'.' + suffix.toLower();
    for (const TBassExtension& row : BassExtensions())
        if (row.Extension == extension) return &row;
    return nullptr;
}
