/*
 * Tests CUE time conversion, TCUESheet and CueSheetAudioFile. The sheet is loaded from a fixture
 * or from literal text, queried, edited, saved in two encodings and loaded back. Its model nests
 * section (one FILE line), then track, then index data entries holding titles, performer and gaps,
 * then positions in milliseconds, and every getter takes that chain of indexes. Save fills Data()
 * with the lines it wrote, which tests compare line by line. A sheet loaded back from a save is
 * compared with the saved one through Content() equality.
 */
#include "lists/cue_audio_file.h"
#include "lists/cue_sheet.h"
#include "lists/cue_time.h"
#include "list_test_files.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// FIXTURES_DIR must expand to a string literal so the two literals join into one path.
const QString kLiveAlbum = QStringLiteral(FIXTURES_DIR "/cue/live_album.cue");

// Turns on every optional part a save can write except ZeroBasedIndex, so a save keeps all fixture
// fields and a reload can equal the model.
TCUESaveMode Everything()
{
    TCUESaveMode mode;
    mode.CDTextFile = mode.REMLines = mode.Catalog = mode.ISRCs = mode.Flags = mode.PreGaps = mode.PostGaps = true;
    return mode;
}

// A sheet from literal lines, saved and loaded like a file.
struct TLoaded {
    bool ok;
    TCUESheet sheet;
};
// The temporary folder is removed when this returns, so the sheet must hold everything once Load
// is done; on a failed Load the partly filled sheet is still returned with ok false.
TLoaded LoadText(const QString& text)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.cue"));
    WriteBytes(path, text.toUtf8());
    TLoaded loaded{false, {}};
    loaded.ok = loaded.sheet.Load(path);
    return loaded;
}

} // namespace

TEST(CUETime, ReadsAndWritesFrames)
{
    const struct {
        const char* text;
        std::optional<qint64> ms;
    } reads[] = {
        {"03:10:20", 3 * 60000 + 10 * 1000 + 267}, {"03:12:00", 192000}, {"00:00:74", 987}, {"00:00:01", 13},
        {"100:00:00", 6000000},  // files longer than 99 minutes
        {"1a:00:00", std::nullopt}, {"00:00", std::nullopt}, {":00:00", std::nullopt}, {"", std::nullopt}, {"00:0x:00", std::nullopt},
    };
    // A frame is 1/75 s and reads round to the nearest millisecond: 20 frames are 266.67 ms, so
    // 267; 74 frames give 987; 1 frame gives 13. Minutes may exceed two digits, while a non-digit,
    // a missing field or empty text gives nullopt.
    for (const auto& r : reads) EXPECT_EQ(CUETimeToMilliseconds(QString::fromUtf8(r.text)), r.ms) << r.text;

    const struct {
        qint64 ms;
        const char* text;
    } writes[] = {{0, "00:00:00"}, {13, "00:00:01"}, {986, "00:00:74"}, {994, "00:01:00"}, {59999, "01:00:00"}, {6000000, "100:00:00"}, {-5, "00:00:00"}};
    // Writes round to the nearest frame and carry: 986 ms is 73.95 frames, so 74; 994 ms is 74.55,
    // which rounds to 75 and carries into 00:01:00; 59999 carries twice to 01:00:00; a negative
    // value clamps to zero.
    for (const auto& w : writes) EXPECT_EQ(MillisecondsToCUETime(w.ms), QString::fromUtf8(w.text)) << w.ms;

    // Each of the 75 frame values must survive a read and a write, so the two roundings never land
    // on different frames.
    for (int frame = 0; frame < 75; ++frame) {
        const QString text = QStringLiteral("12:34:%1").arg(frame, 2, 10, QLatin1Char('0'));
        EXPECT_EQ(MillisecondsToCUETime(*CUETimeToMilliseconds(text)), text);
    }
}

TEST(CUESheet, ReadsARealWorldSheet)
{
    TCUESheet sheet;
    ASSERT_TRUE(sheet.Load(kLiveAlbum));
    TCUEAlbumInfo info;
    ASSERT_TRUE(sheet.GetInfo(info));
    EXPECT_EQ(info.Title, QStringLiteral("Live at the Old Mill; Night Two"));
    EXPECT_EQ(info.Performer, QStringLiteral("The Quiet Hours"));
    EXPECT_EQ(info.Catalog, QStringLiteral("0724383979920"));
    EXPECT_EQ(info.CDTextFile, QStringLiteral("Live at the Old Mill.cdt"));
    // REM lines are kept without the REM keyword and in file order.
    EXPECT_EQ(sheet.Content().REMLines, (QStringList{QStringLiteral("GENRE \"Progressive Rock\""), QStringLiteral("DATE 1994"),
                                                     QStringLiteral("DISCID 7A0B5C09"), QStringLiteral("COMMENT \"ExactAudioCopy v1.6\"")}));

    ASSERT_EQ(sheet.GetSectionCount(), 1);
    TCUESectionData section;
    ASSERT_TRUE(sheet.GetSectionData(0, section));
    EXPECT_EQ(section.FileName, QStringLiteral("The Quiet Hours - Live at the Old Mill.flac"));
    EXPECT_EQ(section.FileFormat, QStringLiteral("WAVE"));
    ASSERT_EQ(sheet.GetTrackCount(0), 4);

    const struct {
        const char* title;
        const char* performer;
        qint64 start;
        std::vector<qint64> positions;
    } tracks[] = {
        {"Intro (Tuning Up)", "The Quiet Hours", 0, {0}},
        {"A Song With ; Semicolon", "The Quiet Hours feat. Ana Ruiz", 192000, {190267, 192000}},
        // PERFORMER before TITLE: both kept.
        {"Performer Before Title", "Guest Band", 581493, {581493}},
        {"Encore", "", 900000, {898933, 900000}},
    };
    // Each fixture track has one index data entry. Its start is the INDEX 01 position, not INDEX
    // 00: track 2 holds 190267 (03:10:20) and 192000 and starts at 192000.
    for (int t = 0; t < 4; ++t) {
        TCUETrackData track;
        ASSERT_TRUE(sheet.GetTrackData(0, t, track));
        EXPECT_EQ(track.TrackNumber, t + 1);
        EXPECT_EQ(track.TrackFormat, QStringLiteral("AUDIO"));
        TCUETrackIndexData data;
        ASSERT_TRUE(sheet.GetIndexData(0, t, 0, data));
        EXPECT_EQ(data.Title, QString::fromUtf8(tracks[t].title)) << t;
        // Perfomer is the field name as the struct declares it.
        EXPECT_EQ(data.Perfomer, QString::fromUtf8(tracks[t].performer)) << t;
        ASSERT_EQ(sheet.GetIndexCount(0, t), 1) << t;
        ASSERT_EQ(sheet.GetIndexIndexCount(0, t, 0), int(tracks[t].positions.size())) << t;
        for (int i = 0; i < int(tracks[t].positions.size()); ++i) {
            qint64 pos = -1;
            ASSERT_TRUE(sheet.GetIndex(0, t, 0, i, pos));
            EXPECT_EQ(pos, tracks[t].positions[std::size_t(i)]) << t << "/" << i;
        }
        qint64 start = -1;
        ASSERT_TRUE(sheet.GetTrackStart(0, t, start));
        EXPECT_EQ(start, tracks[t].start) << t;
    }
    // Return values go unchecked here because the loop above already proved these indexes exist;
    // PreGap and PostGap are in milliseconds.
    TCUETrackIndexData data;
    sheet.GetIndexData(0, 1, 0, data);
    EXPECT_EQ(data.SongWriter, QStringLiteral("Ana Ruiz"));
    EXPECT_EQ(data.Flags, QStringLiteral("DCP"));
    sheet.GetIndexData(0, 0, 0, data);
    EXPECT_EQ(data.ISRC, QStringLiteral("GBAYE9400101"));
    sheet.GetIndexData(0, 2, 0, data);
    EXPECT_EQ(data.PreGap, 2000);
    sheet.GetIndexData(0, 3, 0, data);
    EXPECT_EQ(data.Flags, QStringLiteral("PRE"));
    EXPECT_EQ(data.PostGap, 1400);
}

TEST(CUESheet, WrittenBackToAnEqualModel)
{
    QTemporaryDir dir;
    TCUESheet sheet;
    ASSERT_TRUE(sheet.Load(kLiveAlbum));
    sheet.SetSaveMode(Everything());
    // The same model is saved once as UTF-16 and once in the locale encoding, each to its own
    // file.
    for (bool unicode : {true, false}) {
        const QString path = dir.filePath(unicode ? QStringLiteral("u.cue") : QStringLiteral("a.cue"));
        ASSERT_TRUE(sheet.Save(path, unicode));
        const QByteArray bytes = ReadBytes(path);
        // A unicode save starts with the UTF-16 little-endian byte-order mark, and a locale save
        // has no mark.
        EXPECT_EQ(bytes.startsWith("\xFF\xFE"), unicode);
        // The last line also ends in CR LF, written as two-byte units in UTF-16.
        EXPECT_TRUE(bytes.endsWith(unicode ? QByteArray("\r\0\n\0", 4) : QByteArray("\r\n")));
        // Data() holds the lines of the latest save; REM lines come first when the save mode
        // includes them.
        EXPECT_EQ(sheet.Data().first(), QStringLiteral("REM GENRE \"Progressive Rock\""));
        TCUESheet back;
        ASSERT_TRUE(back.Load(path));
        EXPECT_TRUE(back.Content() == sheet.Content()) << (unicode ? "utf-16" : "locale");
    }
    // INDEX 00 stays 00 when written back, so the track start does not move to the pregap.
    EXPECT_TRUE(sheet.Data().contains(QStringLiteral("    INDEX 00 03:10:20")));
    // After the loop, Data() holds the locale save.
    EXPECT_TRUE(sheet.Data().contains(QStringLiteral("    INDEX 01 03:12:00")));
}

TEST(CUESheet, DefaultSaveModeLayout)
{
    TCUESheet sheet;
    // Catalog and CD-text file are given but must not appear, since the default save mode leaves
    // them out.
    sheet.SetInfo({QStringLiteral("Album"), QStringLiteral("Band"), QStringLiteral("123"), QStringLiteral("x.cdt")});
    sheet.AddREMLine(QStringLiteral("DATE 2001"));
    sheet.AddSection({QStringLiteral("a b.wav"), QStringLiteral("WAVE")});
    sheet.AddTrack(0, {7, QStringLiteral("AUDIO")});
    // Two index data entries under one track, each with its own group.
    sheet.AddIndex(0, 0, {QStringLiteral("One"), QStringLiteral("P1"), QString(), QStringLiteral("ISRC1"), QString(), 0, 0});
    // Two positions in one group are written as INDEX 01 and INDEX 02 by default.
    sheet.AddIndexIndex(0, 0, 0, 0);
    sheet.AddIndexIndex(0, 0, 0, 2000);
    sheet.AddIndex(0, 0, {QStringLiteral("Two"), QString(), QStringLiteral("W2"), QString(), QString(), 0, 0});
    // The second group numbers its positions from INDEX 01 again; 61000 ms is 01:01:00.
    sheet.AddIndexIndex(0, 0, 1, 61000);
    sheet.AddTrack(0, {0, QStringLiteral("AUDIO")});

    QTemporaryDir dir;
    ASSERT_TRUE(sheet.Save(dir.filePath(QStringLiteral("s.cue")), false));
    const QStringList expected = {
        QStringLiteral("PERFORMER \"Band\""), QStringLiteral("TITLE \"Album\""), QStringLiteral("SONGWRITER \"\""),
        QStringLiteral("FILE \"a b.wav\" WAVE"), QStringLiteral("  TRACK 07 AUDIO"),
        QStringLiteral("    TITLE \"One\""), QStringLiteral("    PERFORMER \"P1\""),
        QStringLiteral("    INDEX 01 00:00:00"), QStringLiteral("    INDEX 02 00:02:00"),
        QStringLiteral("    TITLE \"Two\""), QStringLiteral("    SONGWRITER \"W2\""), QStringLiteral("    INDEX 01 01:01:00"),
        // A track without a number the format can hold takes its place in the file.
        QStringLiteral("  TRACK 02 AUDIO"),
    };
    // The default layout drops REM, CATALOG, CDTEXTFILE and ISRC lines but writes an empty album
    // SONGWRITER. PERFORMER precedes TITLE for the album, TITLE precedes PERFORMER in a track, and
    // track number 7 is written as 07.
    EXPECT_EQ(sheet.Data(), expected);

    TCUESaveMode mode;
    // With ZeroBasedIndex the first position of a group becomes INDEX 00 and the next INDEX 01.
    mode.ZeroBasedIndex = true;
    sheet.SetSaveMode(mode);
    ASSERT_TRUE(sheet.Save(dir.filePath(QStringLiteral("s.cue")), false));
    EXPECT_TRUE(sheet.Data().contains(QStringLiteral("    INDEX 00 00:00:00")));
    EXPECT_TRUE(sheet.Data().contains(QStringLiteral("    INDEX 01 00:02:00")));
}

TEST(CUESheet, StructureEdgeCases)
{
    // An indented TITLE is the track's; an album TITLE at column 1 counts wherever it stands.
    TLoaded a = LoadText(QStringLiteral("FILE \"x.wav\" WAVE\r\n  TRACK 01 AUDIO\r\n    TITLE \"Track\"\r\n    INDEX 01 00:00:00\r\nTITLE \"Album\"\r\n"));
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(a.sheet.Content().AlbumTitle, QStringLiteral("Album"));
    EXPECT_EQ(a.sheet.Content().Sections[0].Tracks[0].Titles, QStringList{QStringLiteral("Track")});

    // A track without titles still writes its INDEX lines; a track with only INDEX 01 starts there.
    TLoaded b = LoadText(QStringLiteral("FILE a.wav WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n    INDEX 01 04:00:00\n"));
    ASSERT_TRUE(b.ok);
    // An unquoted FILE name is read up to the format word.
    EXPECT_EQ(b.sheet.Content().Sections[0].FileName, QStringLiteral("a.wav"));
    EXPECT_EQ(b.sheet.Content().Sections[0].FileFormat, QStringLiteral("WAVE"));
    qint64 start = 0;
    b.sheet.GetTrackStart(0, 1, start);
    // INDEX 01 04:00:00 is 4 × 60000 = 240000 ms.
    EXPECT_EQ(start, 240000);
    QTemporaryDir dir;
    ASSERT_TRUE(b.sheet.Save(dir.filePath(QStringLiteral("b.cue")), false));
    EXPECT_EQ(b.sheet.Data().filter(QStringLiteral("INDEX")).size(), 2);

    // One file per track: track numbers run on across FILE lines and survive a save.
    TLoaded c = LoadText(QStringLiteral("FILE \"1.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                                        "FILE \"2.wav\" WAVE\n  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n"));
    ASSERT_TRUE(c.ok);
    ASSERT_EQ(c.sheet.GetSectionCount(), 2);
    ASSERT_TRUE(c.sheet.Save(dir.filePath(QStringLiteral("c.cue")), false));
    // The second section writes TRACK 02, not a renumbered 01.
    EXPECT_TRUE(c.sheet.Data().contains(QStringLiteral("  TRACK 02 AUDIO")));

    // A gap-appended sheet: the next FILE comes between a track's INDEX 00 and INDEX 01.
    TLoaded d = LoadText(QStringLiteral("FILE \"1.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n    INDEX 00 04:00:00\n"
                                        "FILE \"2.wav\" WAVE\n    INDEX 01 00:00:00\n  TRACK 03 AUDIO\n    INDEX 01 05:00:00\n"));
    ASSERT_TRUE(d.ok);
    // The INDEX 01 after the second FILE, with no TRACK between, joins track 02 in section 0 as a
    // second index data entry, so section 1 holds only track 03.
    EXPECT_EQ(d.sheet.GetTrackCount(0), 2);
    EXPECT_EQ(d.sheet.GetTrackCount(1), 1);
    EXPECT_EQ(d.sheet.GetIndexCount(0, 1), 2);

    // Lines before any FILE or TRACK are no crash.
    TLoaded e = LoadText(QStringLiteral("    TITLE \"orphan\"\n    INDEX 01 00:00:00\n  TRACK 01 AUDIO\n    POSTGAP 00:00:01\n"));
    EXPECT_TRUE(e.ok);
    // Lines that come before any FILE are dropped without failing the load, and a TRACK without a
    // FILE makes no section.
    EXPECT_EQ(e.sheet.GetSectionCount(), 0);
}

TEST(CUESheet, UnreadableValuesFailTheLoadAndKeepWhatCameBefore)
{
    const struct {
        const char* what;
        const char* text;
        int tracks;
    } cases[] = {
        {"bad index time", "FILE \"x.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n    INDEX 01 1x:00:00\n", 2},
        {"bad track number", "FILE \"x.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n  TRACK xx AUDIO\n", 1},
        {"bad pregap", "FILE \"x.wav\" WAVE\n  TRACK 01 AUDIO\n    PREGAP soon\n", 1},
    };
    // Load stops with false at the first unreadable value but keeps the tracks made so far: in the
    // first case track 02 exists before its INDEX fails, so the count is 2.
    for (const auto& c : cases) {
        TLoaded loaded = LoadText(QString::fromUtf8(c.text));
        EXPECT_FALSE(loaded.ok) << c.what;
        EXPECT_EQ(loaded.sheet.GetTrackCount(0), c.tracks) << c.what;
    }
    TCUESheet sheet;
    EXPECT_FALSE(sheet.Load(QStringLiteral("/nonexistent/x.cue")));
}

TEST(CUESheet, QueriesOutsideTheSheet)
{
    TCUESheet sheet;
    ASSERT_TRUE(sheet.Load(kLiveAlbum));
    TCUETrackData track;
    TCUETrackIndexData data;
    TCUESectionData section;
    qint64 pos = -1;
    QString rem;
    // Track indexes run 0 to 3, so 4 is one past the last.
    EXPECT_FALSE(sheet.GetTrackData(0, 4, track));
    EXPECT_FALSE(sheet.GetSectionData(1, section));
    EXPECT_FALSE(sheet.GetIndex(-1, 0, 0, 0, pos));
    EXPECT_EQ(sheet.GetTrackCount(5), 0);
    EXPECT_EQ(sheet.GetIndexCount(0, 9), 0);
    EXPECT_EQ(sheet.GetIndexIndexCount(0, 0, 3), 0);
    // The fixture has four REM lines, so index 4 fails and leaves rem untouched.
    EXPECT_FALSE(sheet.GetREMLine(4, rem));
    EXPECT_TRUE(rem.isEmpty());
    // Beyond the end of a group or past the last group: 0, and still success.
    EXPECT_TRUE(sheet.GetIndex(0, 1, 0, 2, pos));
    EXPECT_EQ(pos, 0);
    pos = -1;
    EXPECT_TRUE(sheet.GetIndex(0, 1, 5, 0, pos));
    EXPECT_EQ(pos, 0);
    // An entry beyond the lists gives empty texts and zero gaps.
    ASSERT_TRUE(sheet.GetIndexData(0, 1, 3, data));
    EXPECT_TRUE(data.Title.isEmpty() && data.Perfomer.isEmpty() && data.PreGap == 0);
    EXPECT_FALSE(sheet.SetIndexData(0, 1, 1, data));
    EXPECT_FALSE(sheet.SetIndexIndexData(0, 1, 0, 2, 5));
    EXPECT_FALSE(sheet.AddIndexIndex(0, 1, 1, 5));
}

TEST(CUESheet, EditsChangeWhatIsWritten)
{
    TCUESheet sheet;
    ASSERT_TRUE(sheet.Load(kLiveAlbum));
    ASSERT_TRUE(sheet.SetSectionData(0, {QStringLiteral("renamed.flac"), QStringLiteral("WAVE")}));
    ASSERT_TRUE(sheet.SetTrackData(0, 3, {12, QStringLiteral("AUDIO")}));
    ASSERT_TRUE(sheet.SetIndexData(0, 3, 0, {QStringLiteral("Encore!"), QStringLiteral("All"), QString(), QString(), QString(), 0, 0}));
    // Position 1 of group 0 is INDEX 01, so changing it moves the track start, which shows as
    // 901000 after the reload.
    ASSERT_TRUE(sheet.SetIndexIndexData(0, 3, 0, 1, 901000));
    QTemporaryDir dir;
    ASSERT_TRUE(sheet.Save(dir.filePath(QStringLiteral("e.cue")), true));
    TCUESheet back;
    ASSERT_TRUE(back.Load(dir.filePath(QStringLiteral("e.cue"))));
    TCUETrackIndexData data;
    back.GetIndexData(0, 3, 0, data);
    EXPECT_EQ(data.Title, QStringLiteral("Encore!"));
    EXPECT_EQ(data.Perfomer, QStringLiteral("All"));
    qint64 start = 0;
    back.GetTrackStart(0, 3, start);
    EXPECT_EQ(start, 901000);
    TCUETrackData track;
    back.GetTrackData(0, 3, track);
    EXPECT_EQ(track.TrackNumber, 12);
    TCUESectionData section;
    back.GetSectionData(0, section);
    EXPECT_EQ(section.FileName, QStringLiteral("renamed.flac"));
}

TEST(CUESheet, TheAudioFileIsTheFirstFileFromTheSheetsFolder)
{
    QTemporaryDir dir;
    const struct {
        const char* what;
        QByteArray text;
        QString audio;
    } cases[] = {
        {"a name beside the sheet", "FILE \"Live.flac\" WAVE\r\n  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\nFILE \"b.flac\" WAVE\r\n",
         dir.filePath(QStringLiteral("Live.flac"))},
        {"a relative folder written with backslashes", "FILE \"disc 1\\a.wav\" WAVE\r\n", dir.filePath(QStringLiteral("disc 1/a.wav"))},
        {"an absolute name", "FILE \"/music/x.ape\" WAVE\r\n", QStringLiteral("/music/x.ape")},
        {"a bad value after the file", "FILE \"c.flac\" WAVE\r\n  TRACK xx AUDIO\r\n", dir.filePath(QStringLiteral("c.flac"))},
        {"no file", "TITLE \"nothing\"\r\n", {}},
    };
    for (const auto& c : cases) {
        const QString sheet = dir.filePath(QStringLiteral("s.cue"));
        // Each case overwrites the same s.cue, so no case sees an earlier one's text.
        WriteBytes(sheet, c.text);
        EXPECT_EQ(CueSheetAudioFile(sheet), c.audio) << c.what;
    }
    // A sheet that cannot be read gives an empty name, as a sheet with no FILE line does.
    EXPECT_EQ(CueSheetAudioFile(dir.filePath(QStringLiteral("missing.cue"))), QString());
}
