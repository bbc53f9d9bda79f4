#pragma once

#include "platform/tags/id3_tags.h"
#include "platform/ui/ondarix_form.h"

#include <functional>

class ITagEditorHost;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// The "Metadata" window: the ID3v1 and ID3v2 tags of a file with its ID3v2 cover, editable,
// and read-only listings of its APEv2, Vorbis, FLAC, MP4 and WMA tags. Created once at start and
// only shown and hidden afterwards. Every write goes through the tag layer's safe rewrite; the
// playing file is let go around it and comes back as it played.
class TMP3TagForm : public TOndarixForm {
    Q_OBJECT
public:
    explicit TMP3TagForm(QWidget* parent = nullptr);

    void SetHost(ITagEditorHost* host) { fHost = host; }

    // Shows the editor for a file (application-modal): the tabs its extension offers, its tags
    // loaded. An extension without an editor shows nothing and answers false.
    bool ShowFor(const QString& path);

    // What the buttons do once their dialog has answered (the dialogs are the handlers' own).
    void AddCoverFromFile(const QString& pictureFile);
    void SaveCoverToFile(const QString& target);
    void LoadTags();

    // Controls, named as designed.
    QLineEdit* edFileName;
    QTabWidget* PageControl;
    QWidget* tsID3v1;
    QWidget* tsID3v2;
    QWidget* tsLyrics;
    QWidget* tsAPE;
    QWidget* tsVorbis;
    QWidget* tsFlac;
    QWidget* tsMP4;
    QWidget* tsWMA;
    QCheckBox* chbTag1;
    QLineEdit* edTrack1;
    QLineEdit* edTitle1;
    QLineEdit* edArtist1;
    QLineEdit* edAlbum1;
    QLineEdit* edYear1;
    QComboBox* cbGenre1;
    QLineEdit* edComment1;
    QPushButton* sbCopyToID2;
    QCheckBox* chbTag2;
    QLineEdit* edTrack2;
    QLineEdit* edDisc2;
    QLineEdit* edTitle2;
    QLineEdit* edArtist2;
    QLineEdit* edAlbum2;
    QLineEdit* edYear2;
    QComboBox* cbGenre2;
    QPlainTextEdit* memoComment2;
    QLineEdit* edAlbumArtist2;
    QLineEdit* edComposer2;
    QLineEdit* edPublisher2;
    QLineEdit* edOrigArtists2;
    QLineEdit* edCopyright2;
    QLineEdit* edEncoded2;
    QLineEdit* edURL2;
    QLineEdit* edBMP2;
    QLineEdit* edTrackGain2;
    QLineEdit* edAlbumGain2;
    QPushButton* sbCopyToID1;
    QGroupBox* gbArtwork;
    QLabel* ImageCoverArt;
    QPushButton* sbDeleteCover;
    QPushButton* sbSaveCover;
    QPushButton* sbAddCover;
    QPlainTextEdit* memoLyrics2;
    QPlainTextEdit* memoAPE;
    QPlainTextEdit* memoVorbis;
    QPlainTextEdit* memoFlac;
    QPlainTextEdit* memoMP4;
    QPlainTextEdit* memoWMA;
    QPushButton* sbPrevFile;
    QPushButton* sbNextFile;
    QPushButton* bSave;
    QPushButton* bClose;

    // The "APIC" frame whose picture is shown, -1 for none.
    int CoverFrameIndex() const { return fCoverFrame; }

protected:
    void RetranslateUi() override;

private:
    QWidget* MakeID3v1Page();
    QWidget* MakeID3v2Page();
    QWidget* MakeArtworkBox();
    void ClearFields();
    void ShowID3v1(const TID3v1Fields& fields);
    void ShowID3v2(const TID3v2Fields& fields);
    void ShowCover();
    TID3v1Fields EditedID3v1() const;
    TID3v2Fields EditedID3v2() const;
    void chbTag1Click();
    void chbTag2Click();
    void bSaveClick();
    void sbAddCoverClick();
    void sbSaveCoverClick();
    void sbDeleteCoverClick();
    void sbCopyToID1Click();
    void sbCopyToID2Click();
    void Step(int direction);
    // Lets the playing file go for `write`, then reloads the tags and brings the file back.
    // A failed write shows SMetadataError; true when it succeeded.
    bool WriteFile(const std::function<bool(QString* error)>& write);

    ITagEditorHost* fHost = nullptr;
    TID3Tags fTags;
    int fCoverFrame = -1;
};
