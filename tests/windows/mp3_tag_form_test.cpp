/*
 * Drives TMP3TagForm through its widgets against fixture files and checks the outcome by reading
 * the files back with ReadID3Tags. TRecordingHost plays both playlist and player: the form asks it
 * for rows and the selection, calls ReleaseFile before writing and RestoreFile afterwards, and the
 * host logs those calls along with the file's bytes at release. Answer must be called before the
 * action that opens a message box, since its zero-delay timer runs inside that box's own event
 * loop, records what it showed and closes it with the given button. Each test gets a fresh
 * fixture, with the host attached in SetUp.
 */
#include "platform/tags/audio_span.h"
#include "platform/tags/genre_names.h"
#include "platform/tags/id3_tags.h"
#include "support/tag_fixtures.h"
#include "windows/mp3_tag_form.h"
#include "windows/tag_editor_host.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <sys/stat.h>

namespace {

// A playlist of full paths and a player that only records being asked to let a file go.
class TRecordingHost : public ITagEditorHost {
public:
    // Full paths, one per playlist row; RowPath gives an empty string for a row outside the list.
    QStringList rows;
    // -1 means no row is selected.
    int selected = -1;
    // Rows the form reported as missing, in the order reported.
    QList<int> missing;
    QStringList calls; // "release <path>", "restore"
    // The file's bytes at the last ReleaseFile call, used to show nothing was written before the
    // file was let go.
    QByteArray bytesAtRelease;

    int PlaylistCount() const override { return int(rows.size()); }
    int SelectedRow() const override { return selected; }
    QString RowPath(int row) const override { return rows.value(row); }
    void SelectRow(int row) override { selected = row; }
    void MarkRowMissing(int row) override { missing << row; }
    void ReleaseFile(const QString& path) override
    {
        calls << QStringLiteral("release ") + path;
        bytesAtRelease = TTagFixtures::Bytes(path);
    }
    void RestoreFile() override { calls << QStringLiteral("restore"); }
    bool MainWindowOnTop() const override { return false; }
};

// The next message box: what it said, answered with `button`.
struct TSeenDialog {
    // title holds the box's main text and text its informative text.
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Counts the boxes answered, so a test can tell that each expected box appeared.
    int count = 0;
};
void Answer(TSeenDialog& seen, QMessageBox::StandardButton button)
{
    // `seen` is captured by reference, so it must outlive the box; the timer fires once the modal
    // box's event loop runs.
    QTimer::singleShot(0, [&seen, button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // With no modal widget when the timer fires, nothing is recorded and count stays as it
        // was.
        if (!box) return;
        seen.title = box->text();
        seen.text = box->informativeText();
        seen.icon = box->icon();
        ++seen.count;
        // done(button) closes the box with that button as its result, as if it had been pressed.
        box->done(button);
    });
}

class MP3TagFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fFiles.Valid());
        // Without a host the form has no playlist to step through and no player to ask to let
        // files go.
        fForm.SetHost(&fHost);
    }
    void TearDown() override { fForm.hide(); }

    QStringList VisibleTabs() const
    {
        QStringList tabs;
        // Collects only the tabs shown for the current kind of file, by label, in tab order.
        for (int i = 0; i < fForm.PageControl->count(); ++i)
            if (fForm.PageControl->isTabVisible(i)) tabs << fForm.PageControl->tabText(i);
        return tabs;
    }

    TTagFixtures fFiles;
    TRecordingHost fHost;
    TMP3TagForm fForm;
};

TEST_F(MP3TagFormTest, AnMp3ShowsItsTabsEveryFieldAndTheCoverWithItsHint)
{
    const QString mp3 = fFiles.TaggedMp3();
    ASSERT_FALSE(mp3.isEmpty());
    // ShowFor returns true when the file has an editor, and shows the form.
    ASSERT_TRUE(fForm.ShowFor(mp3));
    EXPECT_TRUE(fForm.isVisible());
    EXPECT_EQ(fForm.windowTitle(), "Metadata");
    EXPECT_EQ(VisibleTabs(), QStringList({"ID3v1", "ID3v2", "Lyrics", "APE"}));
    EXPECT_EQ(fForm.PageControl->currentWidget(), fForm.tsID3v2);
    EXPECT_FALSE(fForm.bSave->isHidden());
    EXPECT_EQ(fForm.edFileName->text(), mp3);
    EXPECT_TRUE(fForm.edFileName->isReadOnly());

    EXPECT_TRUE(fForm.chbTag1->isChecked());
    // ID3v1 holds only the track number, while ID3v2 keeps "7/12" below.
    EXPECT_EQ(fForm.edTrack1->text(), "7");
    EXPECT_EQ(fForm.edTitle1->text(), "Song");
    EXPECT_EQ(fForm.cbGenre1->currentText(), "Rock");
    EXPECT_TRUE(fForm.chbTag2->isChecked());
    // The box label carries the version of the tag read from the file.
    EXPECT_EQ(fForm.chbTag2->text(), "ID3v2.3");
    const std::pair<QLineEdit*, const char*> fields[] = {
        {fForm.edTrack2, "7/12"},        {fForm.edDisc2, "1/2"},          {fForm.edTitle2, "Song"},
        {fForm.edArtist2, "Singer"},     {fForm.edAlbum2, "Record"},      {fForm.edYear2, "2021"},
        {fForm.edAlbumArtist2, "Band"},  {fForm.edComposer2, "Writer"},   {fForm.edPublisher2, "Label"},
        {fForm.edOrigArtists2, "First Singer"}, {fForm.edCopyright2, "2021 Label"}, {fForm.edEncoded2, "Encoder"},
        {fForm.edBMP2, "120"},           {fForm.edTrackGain2, "-3.50 dB"}, {fForm.edAlbumGain2, "-4.25 dB"}};
    // The object name in the failure message tells which field was wrong.
    for (const auto& [edit, value] : fields) EXPECT_EQ(edit->text(), QString::fromUtf8(value)) << qPrintable(edit->objectName());
    EXPECT_TRUE(fForm.edTrackGain2->isReadOnly());
    EXPECT_EQ(fForm.cbGenre2->currentText(), "Rock");
    EXPECT_EQ(fForm.memoComment2->toPlainText(), "Nice");
    EXPECT_EQ(fForm.memoLyrics2->toPlainText(), "First line\nSecond line");

    const QPixmap cover = fForm.ImageCoverArt->pixmap();
    EXPECT_EQ(cover.size(), QSize(64, 48));
    const TID3Picture picture = ReadID3Tags(mp3).pictures.front();
    // The hint gives picture type, MIME type and size in KB rounded to a whole number by "%.f";
    // for example 3000 bytes is 2.93 KB, shown as "3 KB".
    EXPECT_EQ(fForm.ImageCoverArt->toolTip(),
              QStringLiteral("Cover (front), image/jpeg, %1 KB").arg(QString::asprintf("%.f", picture.data.size() / 1024.0)));
    // The form keeps the frame index ReadID3Tags gives for the shown picture; after a delete it
    // becomes -1.
    EXPECT_EQ(fForm.CoverFrameIndex(), picture.frameIndex);
}

TEST_F(MP3TagFormTest, TheGenreListsHoldThe148NamesInTheirOrder)
{
    for (QComboBox* box : {fForm.cbGenre1, fForm.cbGenre2}) {
        // Both lists hold the same 148 names, index by index as in GenreNames, and stay editable
        // so a genre can also be typed.
        ASSERT_EQ(box->count(), 148);
        for (int i = 0; i < box->count(); ++i) EXPECT_EQ(box->itemText(i), GenreNames()[i]);
        EXPECT_TRUE(box->isEditable());
    }
    EXPECT_EQ(fForm.cbGenre1->itemText(0), "A Cappella");
    EXPECT_EQ(fForm.cbGenre1->itemText(147), "Vocal");
}

TEST_F(MP3TagFormTest, EditedFieldsAreSavedWhileTheFileIsLetGoAndComeBackAfterTheReload)
{
    const QString mp3 = fFiles.TaggedMp3();
    const QByteArray before = TTagFixtures::Bytes(mp3);
    ASSERT_TRUE(fForm.ShowFor(mp3));
    // The padding spaces must be trimmed on save, as the file check below shows.
    fForm.edTitle2->setText(QStringLiteral("  New title  "));
    // Non-Latin text must survive the write.
    fForm.edArtist2->setText(QStringLiteral("Новый"));
    fForm.edAlbum2->setText(QStringLiteral("New album"));
    fForm.memoComment2->setPlainText(QStringLiteral("New comment"));
    fForm.memoLyrics2->setPlainText(QStringLiteral("La la"));
    fForm.edURL2->setText(QStringLiteral("http://example.org/"));
    // One Save must ask the host to release the file and then restore it, with no other call
    // between.
    fForm.bSave->click();

    EXPECT_EQ(fHost.calls, QStringList({QStringLiteral("release ") + mp3, QStringLiteral("restore")}));
    // bytesAtRelease was taken inside ReleaseFile, so equal bytes show the write came after the
    // file was let go.
    EXPECT_EQ(fHost.bytesAtRelease, before) << "the file is let go before it is written";
    const TID3Tags tags = ReadID3Tags(mp3);
    ASSERT_TRUE(tags.v2);
    EXPECT_EQ(tags.v2->title, "New title");
    EXPECT_EQ(tags.v2->artist, QStringLiteral("Новый"));
    EXPECT_EQ(tags.v2->album, "New album");
    EXPECT_EQ(tags.v2->comment, "New comment");
    EXPECT_EQ(tags.v2->lyrics, "La la");
    EXPECT_EQ(tags.v2->url, "http://example.org/");
    // A field not edited here keeps its value through the save.
    EXPECT_EQ(tags.v2->trackGain, "-3.50 dB");
    // The form reloads after saving, so it shows the trimmed title as stored.
    EXPECT_EQ(fForm.edTitle2->text(), "New title") << "reloaded from the file";
    // Only the tags changed; the audio data is byte for byte the same.
    EXPECT_EQ(AudioBytes(TTagFixtures::Bytes(mp3)), AudioBytes(before));
}

TEST_F(MP3TagFormTest, UntickingID3v1RemovesItAndCopyToID3v1TakesTheTrackNumber)
{
    const QString mp3 = fFiles.TaggedMp3();
    ASSERT_TRUE(fForm.ShowFor(mp3));
    // Unticking disables the ID3v1 fields and the button that copies them to ID3v2.
    fForm.chbTag1->setChecked(false);
    EXPECT_FALSE(fForm.edTitle1->isEnabled());
    EXPECT_FALSE(fForm.sbCopyToID2->isEnabled());
    fForm.bSave->click();
    EXPECT_FALSE(ReadID3Tags(mp3).v1);
    // An ID3v1 tag is the 128-byte block at the file's end starting with "TAG", so its absence
    // confirms the removal.
    EXPECT_FALSE(TTagFixtures::Bytes(mp3).right(128).startsWith("TAG"));
    EXPECT_FALSE(fForm.chbTag1->isChecked());
    EXPECT_TRUE(fForm.edTitle1->text().isEmpty());

    fForm.edTrack2->setText(QStringLiteral("7/12"));
    fForm.edTitle2->setText(QStringLiteral("Copied"));
    // Copying from ID3v2 ticks and enables ID3v1 and fills title, artist, genre and comment; the
    // track goes through the track rule below.
    fForm.sbCopyToID1->click();
    EXPECT_TRUE(fForm.chbTag1->isChecked());
    EXPECT_TRUE(fForm.edTitle1->isEnabled());
    EXPECT_EQ(fForm.edTrack1->text(), "7");
    EXPECT_EQ(fForm.edTitle1->text(), "Copied");
    EXPECT_EQ(fForm.edArtist1->text(), "Singer");
    EXPECT_EQ(fForm.cbGenre1->currentText(), "Rock");
    EXPECT_EQ(fForm.edComment1->text(), "Nice");
    fForm.bSave->click();
    const TID3Tags tags = ReadID3Tags(mp3);
    ASSERT_TRUE(tags.v1);
    EXPECT_EQ(tags.v1->track, "7");
    EXPECT_EQ(tags.v1->title, "Copied");
    // In ID3v1.1, byte 126 of the block holds the track number as a binary value, 7 here.
    EXPECT_EQ(quint8(TTagFixtures::Bytes(mp3).right(128)[126]), 7);

    // The track rule: the leading digits, at most three.
    const std::pair<const char*, const char*> tracks[] = {{"7/12", "7"}, {" 12 ", "12"}, {"1234", "123"}, {"a7", ""}, {"", ""}};
    for (const auto& [from, to] : tracks) {
        fForm.edTrack2->setText(QString::fromLatin1(from));
        fForm.sbCopyToID1->click();
        EXPECT_EQ(fForm.edTrack1->text(), QString::fromLatin1(to)) << from;
    }
}

TEST_F(MP3TagFormTest, TheCheckBoxesEnableTheirFieldsAndCopyToID3v2CopiesBack)
{
    const QString mp3 = fFiles.PlainMp3(QStringLiteral("plain.mp3"));
    ASSERT_TRUE(fForm.ShowFor(mp3));
    // A file without tags starts with both boxes unticked and all their fields disabled.
    EXPECT_FALSE(fForm.chbTag1->isChecked());
    EXPECT_FALSE(fForm.chbTag2->isChecked());
    // With no tag read, the label shows the version a new tag is written in.
    EXPECT_EQ(fForm.chbTag2->text(), "ID3v2.4") << "a new tag is written as version 4";
    for (QWidget* w : std::initializer_list<QWidget*>{fForm.edTrack1, fForm.cbGenre1, fForm.edComment1, fForm.sbCopyToID2, fForm.edTrack2,
                                                      fForm.memoComment2, fForm.memoLyrics2, fForm.edURL2, fForm.sbCopyToID1})
        EXPECT_FALSE(w->isEnabled()) << qPrintable(w->objectName());
    fForm.chbTag1->setChecked(true);
    fForm.edTrack1->setText(QStringLiteral("3"));
    fForm.edTitle1->setText(QStringLiteral("One"));
    // The genre is typed into the editable list rather than picked from it.
    fForm.cbGenre1->setEditText(QStringLiteral("Polka"));
    fForm.edComment1->setText(QStringLiteral("c1"));
    // Copying to ID3v2 ticks its box, enables its fields and fills them from ID3v1, the one-line
    // comment going into the comment memo.
    fForm.sbCopyToID2->click();
    EXPECT_TRUE(fForm.chbTag2->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{fForm.edTrack2, fForm.memoComment2, fForm.memoLyrics2, fForm.edURL2, fForm.sbCopyToID1})
        EXPECT_TRUE(w->isEnabled()) << qPrintable(w->objectName());
    EXPECT_EQ(fForm.edTrack2->text(), "3");
    EXPECT_EQ(fForm.edTitle2->text(), "One");
    EXPECT_EQ(fForm.cbGenre2->currentText(), "Polka");
    EXPECT_EQ(fForm.memoComment2->toPlainText(), "c1");
    fForm.bSave->click();
    const TID3Tags tags = ReadID3Tags(mp3);
    ASSERT_TRUE(tags.v1 && tags.v2);
    // A typed genre is written to both tags.
    EXPECT_EQ(tags.v1->genre, "Polka");
    EXPECT_EQ(tags.v2->genre, "Polka");
    // After the reload the label shows the version read from the file, 4.
    EXPECT_EQ(fForm.chbTag2->text(), "ID3v2.4");
}

TEST_F(MP3TagFormTest, APngCoverIsAddedSavedToAFileAndDeletedAfterTheQuestion)
{
    const QString mp3 = fFiles.TaggedMp3();
    const QString png = fFiles.Picture("added.PNG", "PNG", Qt::blue, 40);
    ASSERT_TRUE(fForm.ShowFor(mp3));
    fForm.edTrack2->setText(QStringLiteral("5/9"));
    // Adding a cover writes the file at once, without Save, and the pending track edit is written
    // with it.
    fForm.AddCoverFromFile(png);
    TID3Tags tags = ReadID3Tags(mp3);
    // The added picture takes the place of the shown one instead of joining it.
    ASSERT_EQ(tags.pictures.size(), 1u) << "the shown cover was replaced";
    EXPECT_EQ(tags.pictures.front().mime, "image/png");
    // Picture type 3 is the front cover in ID3v2, matching the "Cover (front)" hint.
    EXPECT_EQ(tags.pictures.front().type, 3);
    // The PNG bytes are stored unchanged, and the upper-case extension is accepted.
    EXPECT_EQ(tags.pictures.front().data, TTagFixtures::Bytes(png));
    EXPECT_EQ(tags.v2->track, "5/9");
    EXPECT_EQ(fForm.ImageCoverArt->pixmap().size(), QSize(40, 30));
    EXPECT_TRUE(fForm.ImageCoverArt->toolTip().startsWith("Cover (front), image/png, "));

    const QString saved = fFiles.Path("saved.png");
    // Saving writes the stored picture bytes, identical to the source file.
    fForm.SaveCoverToFile(saved);
    EXPECT_EQ(TTagFixtures::Bytes(saved), TTagFixtures::Bytes(png));

    TSeenDialog question;
    // Answered with Cancel first, so the question appears but the cover must stay.
    Answer(question, QMessageBox::Cancel);
    fForm.sbDeleteCover->click();
    EXPECT_EQ(question.title, "Delete this Artwork permanently?");
    EXPECT_EQ(question.icon, QMessageBox::NoIcon);
    EXPECT_EQ(ReadID3Tags(mp3).pictures.size(), 1u) << "Cancel keeps it";
    Answer(question, QMessageBox::Ok);
    fForm.sbDeleteCover->click();
    // Both clicks showed the question; only the second, answered Ok, removed the picture.
    EXPECT_EQ(question.count, 2);
    EXPECT_TRUE(ReadID3Tags(mp3).pictures.empty());
    EXPECT_TRUE(fForm.ImageCoverArt->pixmap().isNull());
    EXPECT_EQ(fForm.CoverFrameIndex(), -1);
    // The Cancel never touched the file, so only the add and the delete released and restored it.
    EXPECT_EQ(fHost.calls.count("restore"), 2) << "the add and the delete each let the file go";

    // A picture of a kind the editor does not add.
    TSeenDialog refused;
    // The content is PNG but the name ends in .tiff, and the add is still refused with a warning,
    // so the file name decides.
    const QString tiff = fFiles.Picture("picture.tiff", "PNG");
    Answer(refused, QMessageBox::Ok);
    fForm.AddCoverFromFile(tiff);
    EXPECT_EQ(refused.title, "Can't save metadata");
    EXPECT_EQ(refused.icon, QMessageBox::Warning);
    EXPECT_TRUE(ReadID3Tags(mp3).pictures.empty());
}

TEST_F(MP3TagFormTest, ReadOnlyKindsShowTheirListingOnlyAndNoSave)
{
    // Each kind pairs the encoder arguments for its fixture with the one tab expected, a member
    // pointer to its listing memo and one line that listing must hold.
    const struct {
        QString name;
        QStringList codec;
        const char* tab;
        QPlainTextEdit* TMP3TagForm::*memo;
        const char* line;
    } kinds[] = {
        {"a.ogg", {"-c:a", "libvorbis"}, "Vorbis", &TMP3TagForm::memoVorbis, "TITLE = Song"},
        {"a.opus", {"-c:a", "libopus"}, "Vorbis", &TMP3TagForm::memoVorbis, "ARTIST = Singer"},
        {"a.flac", {"-c:a", "flac"}, "FLAC", &TMP3TagForm::memoFlac, "METADATA_BLOCK_0 = 34 bytes"},
        {"a.m4a", {"-c:a", "aac", "-b:a", "64k"}, "MP4", &TMP3TagForm::memoMP4, "trkn = 3 / 9"},
        {"a.wma", {"-c:a", "wmav2", "-b:a", "64k"}, "WMA", &TMP3TagForm::memoWMA, "Title = Song"},
    };
    for (const auto& kind : kinds) {
        const QString path = fFiles.Encoded(kind.name, kind.codec, false);
        ASSERT_FALSE(path.isEmpty()) << qPrintable(kind.name);
        ASSERT_TRUE(fForm.ShowFor(path));
        // Only the tab for the file's kind is visible and selected, and Save is hidden.
        EXPECT_EQ(VisibleTabs(), QStringList{QString::fromLatin1(kind.tab)}) << qPrintable(kind.name);
        EXPECT_EQ(fForm.PageControl->tabText(fForm.PageControl->currentIndex()), kind.tab);
        EXPECT_TRUE(fForm.bSave->isHidden()) << qPrintable(kind.name);
        // Listings are lines of "name = value".
        const QStringList lines = (fForm.*kind.memo)->toPlainText().split(u'\n');
        EXPECT_TRUE(lines.contains(QString::fromUtf8(kind.line))) << qPrintable(kind.name) << ": " << qPrintable(lines.join(" | "));
        EXPECT_TRUE((fForm.*kind.memo)->isReadOnly());
    }
    // And back to an MP3: its tabs and Save again.
    ASSERT_TRUE(fForm.ShowFor(fFiles.PlainMp3(QStringLiteral("back.mp3"))));
    // Showing an MP3 again brings back its four tabs and Save.
    EXPECT_EQ(VisibleTabs(), QStringList({"ID3v1", "ID3v2", "Lyrics", "APE"}));
    EXPECT_FALSE(fForm.bSave->isHidden());
    fForm.hide();
    // An MKV file has no editor: ShowFor returns false and the hidden form stays hidden.
    EXPECT_FALSE(fForm.ShowFor(fFiles.Path("film.mkv")));
    EXPECT_FALSE(fForm.isVisible());
}

TEST_F(MP3TagFormTest, StepsGoRoundThePlaylistAndARowWithoutAnEditorIsOnlySelected)
{
    const QString first = fFiles.TaggedMp3(QStringLiteral("first.mp3"));
    // An MP3's bytes under an .mkv name, so the editor is chosen by name, not content.
    const QString film = fFiles.Copy(first, QStringLiteral("film.mkv"));
    const QString ogg = fFiles.Encoded(QStringLiteral("third.ogg"), {"-c:a", "libvorbis"}, false);
    fHost.rows = {first, film, ogg};
    fHost.selected = 0;
    ASSERT_TRUE(fForm.ShowFor(first));
    const QStringList tabs = VisibleTabs();

    // Stepping onto a row without an editor selects it but leaves the form on the previous file.
    fForm.sbNextFile->click();
    EXPECT_EQ(fHost.selected, 1);
    EXPECT_EQ(fForm.edFileName->text(), first) << "no editor for a film: the editor stays";
    fForm.sbNextFile->click();
    EXPECT_EQ(fHost.selected, 2);
    EXPECT_EQ(fForm.edFileName->text(), ogg);
    // The ogg listing is loaded while the visible tabs stay those of the MP3.
    EXPECT_EQ(VisibleTabs(), tabs) << "the visible tabs stay as they were";
    EXPECT_TRUE(fForm.memoVorbis->toPlainText().contains("TITLE = Song"));
    // From the last row Next wraps to row 0, and from row 0 Prev wraps to the last.
    fForm.sbNextFile->click();
    EXPECT_EQ(fHost.selected, 0) << "round past the end";
    EXPECT_EQ(fForm.edFileName->text(), first);
    EXPECT_EQ(fForm.edTitle2->text(), "Song");
    fForm.sbPrevFile->click();
    EXPECT_EQ(fHost.selected, 2) << "round past the top";
    EXPECT_EQ(fForm.edFileName->text(), ogg);

    // A missing file is marked, reported and selected; the editor stays.
    ASSERT_TRUE(QFile::remove(first));
    TSeenDialog missing;
    Answer(missing, QMessageBox::Ok);
    // Next wraps to row 0, finds its file gone, marks the row, reports its path and selects it;
    // the form keeps showing the ogg.
    fForm.sbNextFile->click();
    EXPECT_EQ(missing.title, "File not found");
    EXPECT_EQ(missing.text, first);
    EXPECT_EQ(fHost.missing, QList<int>{0});
    EXPECT_EQ(fHost.selected, 0);
    EXPECT_EQ(fForm.edFileName->text(), ogg);

    // A single row: nothing to step to.
    fHost.rows = {ogg};
    // With one row there is nowhere to step, so the selection stays 0.
    fForm.sbNextFile->click();
    EXPECT_EQ(fHost.selected, 0);
}

TEST_F(MP3TagFormTest, AFileThatCannotBeWrittenShowsTheErrorAndStaysByteIdentical)
{
    const QString readOnly = fFiles.TaggedMp3(QStringLiteral("readonly.mp3"));
    const QString vanishing = fFiles.TaggedMp3(QStringLiteral("vanishing.mp3"));
    // Mode 0444 makes the file read-only so the save must fail.
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
    const QByteArray original = TTagFixtures::Bytes(readOnly);

    ASSERT_TRUE(fForm.ShowFor(readOnly));
    fForm.edTitle2->setText(QStringLiteral("Never"));
    TSeenDialog error;
    Answer(error, QMessageBox::Ok);
    // The failed save warns, leaves the file unchanged, reloads the editor from disk and still
    // restores playback.
    fForm.bSave->click();
    EXPECT_EQ(error.title, "Can't save metadata");
    EXPECT_EQ(error.icon, QMessageBox::Warning);
    EXPECT_EQ(TTagFixtures::Bytes(readOnly), original);
    EXPECT_EQ(fForm.edTitle2->text(), "Song") << "the editor shows what is on disk";
    EXPECT_EQ(fHost.calls.last(), "restore") << "playback comes back after a failure too";

    ASSERT_TRUE(fForm.ShowFor(vanishing));
    // The file disappears between showing it and saving.
    ASSERT_TRUE(QFile::remove(vanishing));
    Answer(error, QMessageBox::Ok);
    fForm.bSave->click();
    // `error` is reused, so 2 means a second warning appeared; the failed save does not recreate
    // the file.
    EXPECT_EQ(error.count, 2);
    EXPECT_FALSE(QFile::exists(vanishing));
}

} // namespace
