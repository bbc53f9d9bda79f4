#pragma once

#include "support/file_bytes.h"
#include "support/media_fixtures.h"
#include "support/spawned_tool.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

// Files with chapters and editions, made when a test first asks for them.
namespace chapter_fixtures {

// Chapters every minute, the 60th at 3725.6 s, in an hour of quiet sound.
inline QString SixtyChapters()
{
    static QTemporaryDir dir;
    QByteArray metadata = ";FFMETADATA1\n";
    for (int i = 0; i < 60; ++i) {
        const qint64 start = i < 59 ? qint64(i) * 600 : 37256; // tenths of a second
        const qint64 end = i < 58 ? qint64(i + 1) * 600 : i == 58 ? 37256 : 37300;
        metadata += "[CHAPTER]\nTIMEBASE=1/10\nSTART=" + QByteArray::number(start) + "\nEND=" + QByteArray::number(end) +
                    "\ntitle=" + (i == 59 ? QByteArray("Sixty") : "Chapter " + QByteArray::number(i + 1)) + "\n";
    }
    const QString chapters = dir.filePath(QStringLiteral("chapters.txt"));
    WriteBytes(chapters, metadata);
    return TMediaFixtures::Instance().Make(QStringLiteral("sixty-chapters.mka"), {"-f", "lavfi", "-i", "anullsrc=r=8000:cl=mono", "-i", chapters, "-map", "0",
                                                                                  "-map_metadata", "1", "-map_chapters", "1", "-t", "3730", "-c:a", "flac"});
}

// Two editions of two and three chapters ("One" at 0 s and "Two" at 10 s; "Alpha", "Beta" at
// 5 s and "Gamma" at 15 s) in 20 s of a 440 Hz tone, by mkvmerge; empty when it is missing.
inline QString TwoEditions()
{
    if (QStandardPaths::findExecutable(QStringLiteral("mkvmerge")).isEmpty()) return {};
    const QString target = TMediaFixtures::Instance().Path(QStringLiteral("two-editions.mka"));
    if (QFile::exists(target)) return target;
    static QTemporaryDir dir;
    const QString tone = TMediaFixtures::Instance().Tone(QStringLiteral("editions-source.mka"), 440, 20, {"-c:a", "flac"});
    const auto atom = [](int seconds, const char* name) {
        return QByteArray("<ChapterAtom><ChapterTimeStart>00:00:") + QByteArray::number(seconds).rightJustified(2, '0') +
               ".000000000</ChapterTimeStart><ChapterDisplay><ChapterString>" + name + "</ChapterString></ChapterDisplay></ChapterAtom>";
    };
    const QByteArray xml = "<?xml version=\"1.0\"?><Chapters><EditionEntry>" + atom(0, "One") + atom(10, "Two") + "</EditionEntry><EditionEntry>" +
                           atom(0, "Alpha") + atom(5, "Beta") + atom(15, "Gamma") + "</EditionEntry></Chapters>";
    const QString chapters = dir.filePath(QStringLiteral("chapters.xml"));
    WriteBytes(chapters, xml);
    if (!TSpawnedTool::Run(QStringLiteral("mkvmerge"), {"-q", "-o", target, "--chapters", chapters, tone}, 60000)) return {};
    return target;
}

} // namespace chapter_fixtures
