// Lists as they arrive from elsewhere (no byte-order mark, Windows-1252) and as they are written
// onto a disk that is full.
#include "lists/asx_playlist.h"
#include "lists/cue_sheet.h"
#include "lists/list_file.h"
#include "lists/m3u_playlist.h"
#include "lists/playlist_file.h"
#include "lists/pls_playlist.h"
#include "lists/station_list_file.h"
#include "list_test_files.h"
#include "support/full_tmpfs.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

TEST(ListEncodings, ListsWithoutAMarkInWindows1252KeepEveryAccentedEntry)
{
    QTemporaryDir dir;
    // The file names as the file system holds them (UTF-8), the lists as Windows-1252 bytes.
    const QString cafe = dir.filePath(QStringLiteral("Café – Müller.mp3"));
    const QString elan = dir.filePath(QStringLiteral("“Élan”.mp3"));
    WriteBytes(cafe, "x");
    WriteBytes(elan, "x");
    // The folder's own bytes are joined with Windows-1252 name bytes, so the list bytes differ
    // from the names on disk, and every reader must map them back to the existing files.
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray cafe1252 = folder + "/Caf\xE9 \x96 M\xFCller.mp3";
    const QByteArray elan1252 = folder + "/\x93\xC9lan\x94.mp3";

    // The #EXTM3U header comes back as a path line too.
    EXPECT_EQ(ReadM3uPaths("#EXTM3U\r\n" + cafe1252 + "\r\n" + elan1252 + "\r\n"), (QStringList{QStringLiteral("#EXTM3U"), cafe, elan}));
    // Length1=65 becomes 00:01:05, and an entry with no Length gets an empty duration.
    EXPECT_EQ(ReadPlsMedia("[playlist]\r\nNumberOfEntries=2\r\nFile1=" + cafe1252 + "\r\nLength1=65\r\nFile2=" + elan1252 + "\r\n"),
              (std::vector<TMediaEntry>{{cafe, QStringLiteral("00:01:05")}, {elan, QString()}}));
    EXPECT_EQ(ReadPlsStations("[playlist]\r\nNumberOfEntries=1\r\nFile1=http://radio.example/caf\xE9\r\nTitle1=Caf\xE9 Radio\r\n"),
              (std::vector<TStation>{{QStringLiteral("Café Radio"), QStringLiteral("http://radio.example/café")}}));
    EXPECT_EQ(ReadAsxPaths("<asx>\r\n<entry><ref href=\"" + cafe1252 + "\"/></entry>\r\n</asx>\r\n"), QStringList{cafe});

    const QString list = dir.filePath(QStringLiteral("playlist"));
    // Lines are name;duration, and an empty duration after the semicolon stays an empty string.
    WriteBytes(list, cafe1252 + ";00:03:00\r\n" + elan1252 + ";\r\n");
    EXPECT_EQ(LoadPlaylistFile(list), (std::vector<TMediaEntry>{{cafe, QStringLiteral("00:03:00")}, {elan, QString()}}));

    const QString sheet = dir.filePath(QStringLiteral("album.cue"));
    // The sheet has no byte-order mark either, so its album text and FILE name take the same
    // fallback decoding as the other lists.
    WriteBytes(sheet, "PERFORMER \"Bj\xF6rk\"\r\nTITLE \"Caf\xE9 \x80\"\r\nFILE \"" + cafe1252 + "\" WAVE\r\n  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n");
    TCUESheet cue;
    ASSERT_TRUE(cue.Load(sheet));
    TCUEAlbumInfo info;
    ASSERT_TRUE(cue.GetInfo(info));
    EXPECT_EQ(info.Title, QStringLiteral("Café €"));
    EXPECT_EQ(info.Performer, QStringLiteral("Björk"));
    TCUESectionData section;
    ASSERT_TRUE(cue.GetSectionData(0, section));
    EXPECT_EQ(section.FileName, cafe);
}

TEST(ListWriters, EveryWriterKeepsTheOldFileOnAFullDisk)
{
    // Fill() presumably takes the remaining space; the test is skipped where the tmpfs cannot be
    // mounted.
    TFullTmpfs disk;
    if (!disk.Valid()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    QTemporaryDir media;
    std::vector<TMediaEntry> rows;
    QStringList paths;
    for (int n = 0; n < 50; ++n) {
        const QString path = media.filePath(QStringLiteral("song %1.mp3").arg(n));
        WriteBytes(path, "x");
        rows.push_back({path, QStringLiteral("00:03:00")});
        paths << path;
    }
    const std::vector<TStation> stations = {{QStringLiteral("Radio"), QStringLiteral("http://radio.example/live")}};
    TCUESheet cue;
    cue.SetInfo({QStringLiteral("Album"), QStringLiteral("Band"), {}, {}});
    cue.AddSection({paths.first(), QStringLiteral("WAVE")});
    const struct {
        const char* what;
        std::function<bool(const QString& path, QString* error)> save;
    } writers[] = {
        {"persisted playlist", [&](const QString& p, QString* e) { return SavePlaylistFile(p, rows, e); }},
        {"station list", [&](const QString& p, QString* e) { return SaveStationListFile(p, stations, e); }},
        {"PLS playlist", [&](const QString& p, QString* e) { return SavePlsMedia(p, rows, e); }},
        {"PLS stations", [&](const QString& p, QString* e) { return SavePlsStations(p, stations, e); }},
        {"M3U", [&](const QString& p, QString* e) { return SaveM3u(p, paths, e); }},
        {"CUE sheet", [&](const QString& p, QString*) { return cue.Save(p, true); }},
    };
    // Each writer's file exists with its old content before the disk fills up.
    QStringList names;
    // Every file is first written while space remains, so an old content exists to be kept; names
    // like "PLS playlist" become PLS_playlist.
    for (const auto& w : writers) {
        const QString name = QString::fromLatin1(w.what).replace(u' ', u'_');
        ASSERT_TRUE(w.save(disk.Path() + u'/' + name, nullptr)) << w.what;
        names << name;
    }
    std::vector<QByteArray> old;
    for (const QString& name : names) old.push_back(ReadBytes(disk.Path() + u'/' + name));
    ASSERT_TRUE(disk.Fill());
    // The data changes before the second round, so a write that did get through would leave bytes
    // different from the old ones.
    rows.pop_back();
    paths.removeLast();
    cue.SetInfo({QStringLiteral("Another album"), QStringLiteral("Band"), {}, {}});
    for (size_t i = 0; i < std::size(writers); ++i) {
        const QString path = disk.Path() + u'/' + names[i];
        QString error;
        EXPECT_FALSE(writers[i].save(path, &error)) << writers[i].what;
        // Each save must report failure and leave the earlier file byte for byte.
        EXPECT_EQ(ReadBytes(path), old[i]) << writers[i].what;
    }
    names << QStringLiteral(".filler");
    names.sort();
    // Hidden is included so a dot-named leftover temporary file is caught; the only extra name
    // allowed is .filler.
    QStringList left = QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    EXPECT_EQ(left, names) << "a temporary file stayed";
}
