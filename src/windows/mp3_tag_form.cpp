/*
 * Builds the metadata window and moves tags between a file and its controls. ShowFor picks the
 * visible tabs from the file's extension and puts the path into edFileName. That field's text is
 * the current file for every later read and write. LoadTags clears all controls, reads the ID3
 * tags into fTags and fills the forms, the cover and the read-only listings. Save and the cover
 * buttons go through WriteFile, which lets the host release the file, runs the write and then
 * reloads from disk. Step moves through the host's playlist and reloads in place, so fTags and
 * fCoverFrame always describe the file named in edFileName.
 */
#include "windows/mp3_tag_form.h"

#include "lists/playlist_command_state.h"
#include "platform/store/atomic_file.h"
#include "platform/store/local_name.h"
#include "platform/tags/cover_art.h"
#include "platform/tags/genre_names.h"
#include "platform/tags/local_file.h"
#include "platform/tags/tag_listings.h"
#include "platform/texts/named_texts.h"
#include "platform/ui/task_dialog.h"
#include "windows/tag_editor_host.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Used only to log failed writes of tags or of a saved picture, next to the dialog the user sees.
Q_LOGGING_CATEGORY(lcTags, "ondarix.tags")

// Which tabs a kind of file shows; the first is the active one.
enum TTab { ID3v1 = 1, ID3v2 = 2, Lyrics = 4, Ape = 8, Vorbis = 16, Flac = 32, Mp4 = 64, Wma = 128 };
// One row of kKinds: a group of extensions and how the window presents files that carry one of
// them.
struct TTagKind {
    // Matched as suffixes of the lower-cased file name, leading dot included, so the entries
    // themselves must be lower case.
    QStringList extensions;
    // An OR of TTab bits; every tab whose bit is missing is hidden.
    int tabs;
    // A single TTab bit, naming the tab that is made current.
    TTab active;
    // Decides whether bSave is shown. Only the MPEG-family entry is true; the other kinds are
    // shown read-only.
    bool editable;
};
// Searched in order, and the first entry with a matching suffix wins. A file whose extension is in
// no row, such as ".wav", gets no editor.
const TTagKind kKinds[] = {
    {{".mp3", ".mp1", ".mp2", ".m1a", ".m2a", ".mpa", ".aac", ".mpc", ".mp+", ".mpp", ".ofr", ".ofs", ".tta", ".wv", ".ape", ".mac"},
     ID3v1 | ID3v2 | Lyrics | Ape, ID3v2, true},
    {{".ogg", ".oga", ".opus"}, Vorbis, Vorbis, false},
    {{".tak"}, Ape, Ape, false},
    {{".flac", ".fla"}, Flac, Flac, false},
    {{".m4b", ".m4a"}, Mp4, Mp4, false},
    {{".wma"}, Wma, Wma, false},
};

// Only the file name is lower-cased, not the folder, so "Song.MP3" matches ".mp3" whatever case
// its directory names use. Returns nullptr when no kind matches.
const TTagKind* KindOf(const QString& path)
{
    const QString name = QFileInfo(path).fileName().toLower();
    for (const TTagKind& kind : kKinds)
        for (const QString& extension : kind.extensions)
            if (name.endsWith(extension)) return &kind;
    return nullptr;
}

// The object name matters: AddRow names the caption label after it, and RetranslateUi finds that
// label by the name.
QLineEdit* LineEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

// Editable so that any genre text can be typed. NoInsert keeps typed text out of the item list.
// Index -1 makes the box start empty instead of showing the first genre.
QComboBox* GenreBox(QWidget* parent, const char* name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(GenreNames());
    box->setCurrentIndex(-1);
    return box;
}

// The read-only listings do not wrap, so each listed item stays on one line. The editable memos
// (comment, lyrics) wrap to the widget width.
QPlainTextEdit* Memo(QWidget* parent, const char* name, bool readOnly)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setReadOnly(readOnly);
    memo->setLineWrapMode(readOnly ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    return memo;
}

// A row of a form: the field with its caption, named after it for RetranslateUi.
void AddRow(QFormLayout* form, QWidget* page, QWidget* field)
{
    // The caption is created empty and named field name plus "Label", for example "edTrack1Label".
    // RetranslateUi later sets its text by that name.
    auto* caption = new QLabel(page);
    caption->setObjectName(field->objectName() + QStringLiteral("Label"));
    form->addRow(caption, field);
}

// The caption is left empty; RetranslateUi gives it its text.
QPushButton* Button(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// Every value read back for saving is trimmed, so a field holding only spaces is saved as empty
// text.
QString Text(const QLineEdit* edit) { return edit->text().trimmed(); }
QString Text(const QComboBox* box) { return box->currentText().trimmed(); }
QString Text(const QPlainTextEdit* memo) { return memo->toPlainText().trimmed(); }

// The leading digits of a track text, at most three: "7/12" gives "7".
QString LeadingDigits(const QString& text)
{
    // Collection stops at the first non-digit or after three digits. For example, "  1234" gives
    // "123", and "/12" gives an empty string. QChar::isDigit also accepts non-ASCII decimal
    // digits.
    QString digits;
    for (const QChar c : text.trimmed()) {
        if (!c.isDigit() || digits.size() == 3) break;
        digits += c;
    }
    return digits;
}

} // namespace

// All eight tabs are created once, here, in TTab bit order. The check-box handlers run once at the
// end so the fields start disabled, matching the boxes, which start unchecked.
TMP3TagForm::TMP3TagForm(QWidget* parent) : TOndarixForm(QStringLiteral("MP3TagForm"), parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("TMP3TagForm"));
    resize(620, 560);
    // Set again in ShowFor whenever the window is hidden before it is shown.
    setWindowModality(Qt::ApplicationModal);

    edFileName = LineEdit(this, "edFileName");
    edFileName->setReadOnly(true);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // Must run before the connects below, because they use the controls these pages create.
    tsID3v1 = MakeID3v1Page();
    tsID3v2 = MakeID3v2Page();
    // The lyrics memo belongs to the ID3v2 tag: chbTag2 enables it, and EditedID3v2 saves it.
    tsLyrics = new QWidget;
    memoLyrics2 = Memo(tsLyrics, "memoLyrics2", false);
    (new QVBoxLayout(tsLyrics))->addWidget(memoLyrics2);
    // Takes references to the member pointers, so one call assigns both the page and its memo.
    const auto listing = [this](QWidget*& page, QPlainTextEdit*& memo, const char* name) {
        page = new QWidget;
        memo = Memo(page, name, true);
        (new QVBoxLayout(page))->addWidget(memo);
    };
    listing(tsAPE, memoAPE, "memoAPE");
    listing(tsVorbis, memoVorbis, "memoVorbis");
    listing(tsFlac, memoFlac, "memoFlac");
    listing(tsMP4, memoMP4, "memoMP4");
    listing(tsWMA, memoWMA, "memoWMA");
    // This order fixes the tab indices. It has to match the TTab bits, the pages array in ShowFor
    // and the tab names in RetranslateUi.
    for (QWidget* page : {tsID3v1, tsID3v2, tsLyrics, tsAPE, tsVorbis, tsFlac, tsMP4, tsWMA}) PageControl->addTab(page, QString());

    sbPrevFile = Button(this, "sbPrevFile");
    sbNextFile = Button(this, "sbNextFile");
    bSave = Button(this, "bSave");
    bClose = Button(this, "bClose");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(sbPrevFile);
    buttons->addWidget(sbNextFile);
    buttons->addStretch();
    buttons->addWidget(bSave);
    buttons->addWidget(bClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edFileName);
    layout->addWidget(PageControl, 1);
    layout->addLayout(buttons);

    // The toggled signal also fires on setChecked from code. When the copy buttons check a box,
    // its fields are therefore enabled at once.
    connect(chbTag1, &QCheckBox::toggled, this, [this] { chbTag1Click(); });
    connect(chbTag2, &QCheckBox::toggled, this, [this] { chbTag2Click(); });
    connect(sbCopyToID1, &QPushButton::clicked, this, [this] { sbCopyToID1Click(); });
    connect(sbCopyToID2, &QPushButton::clicked, this, [this] { sbCopyToID2Click(); });
    connect(sbAddCover, &QPushButton::clicked, this, [this] { sbAddCoverClick(); });
    connect(sbSaveCover, &QPushButton::clicked, this, [this] { sbSaveCoverClick(); });
    connect(sbDeleteCover, &QPushButton::clicked, this, [this] { sbDeleteCoverClick(); });
    // Step walks the host playlist one row back or forward.
    connect(sbPrevFile, &QPushButton::clicked, this, [this] { Step(-1); });
    connect(sbNextFile, &QPushButton::clicked, this, [this] { Step(+1); });
    connect(bSave, &QPushButton::clicked, this, [this] { bSaveClick(); });
    // Closing only hides the window; the form is kept and shown again later.
    connect(bClose, &QPushButton::clicked, this, &QWidget::close);
    chbTag1Click();
    chbTag2Click();
    FinishCreate();
}

// Creates the ID3v1 controls on a page with no parent. The page is handed to the tab widget in the
// constructor.
QWidget* TMP3TagForm::MakeID3v1Page()
{
    auto* page = new QWidget;
    chbTag1 = new QCheckBox(page);
    chbTag1->setObjectName(QStringLiteral("chbTag1"));
    edTrack1 = LineEdit(page, "edTrack1");
    edTitle1 = LineEdit(page, "edTitle1");
    edArtist1 = LineEdit(page, "edArtist1");
    edAlbum1 = LineEdit(page, "edAlbum1");
    edYear1 = LineEdit(page, "edYear1");
    cbGenre1 = GenreBox(page, "cbGenre1");
    edComment1 = LineEdit(page, "edComment1");
    sbCopyToID2 = Button(page, "sbCopyToID2");
    auto* form = new QFormLayout(page);
    form->addRow(chbTag1);
    for (QWidget* field : std::initializer_list<QWidget*>{edTrack1, edTitle1, edArtist1, edAlbum1, edYear1, cbGenre1, edComment1})
        AddRow(form, page, field);
    form->addRow(sbCopyToID2);
    return page;
}

// Builds the ID3v2 form on the left and the artwork box on the right, in a 3:2 stretch.
QWidget* TMP3TagForm::MakeID3v2Page()
{
    auto* page = new QWidget;
    chbTag2 = new QCheckBox(page);
    chbTag2->setObjectName(QStringLiteral("chbTag2"));
    edTrack2 = LineEdit(page, "edTrack2");
    edDisc2 = LineEdit(page, "edDisc2");
    edTitle2 = LineEdit(page, "edTitle2");
    edArtist2 = LineEdit(page, "edArtist2");
    edAlbum2 = LineEdit(page, "edAlbum2");
    edYear2 = LineEdit(page, "edYear2");
    cbGenre2 = GenreBox(page, "cbGenre2");
    memoComment2 = Memo(page, "memoComment2", false);
    memoComment2->setMaximumHeight(60);
    edAlbumArtist2 = LineEdit(page, "edAlbumArtist2");
    edComposer2 = LineEdit(page, "edComposer2");
    edPublisher2 = LineEdit(page, "edPublisher2");
    edOrigArtists2 = LineEdit(page, "edOrigArtists2");
    edCopyright2 = LineEdit(page, "edCopyright2");
    edEncoded2 = LineEdit(page, "edEncoded2");
    edURL2 = LineEdit(page, "edURL2");
    edBMP2 = LineEdit(page, "edBMP2");
    // Digits only, and an empty value is allowed. The validator is parented to the edit, so it is
    // deleted together with it.
    edBMP2->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edBMP2));
    edTrackGain2 = LineEdit(page, "edTrackGain2");
    // The two gain fields are display only. EditedID3v2 does not collect them, so they are never
    // written back.
    edTrackGain2->setReadOnly(true);
    edAlbumGain2 = LineEdit(page, "edAlbumGain2");
    edAlbumGain2->setReadOnly(true);
    sbCopyToID1 = Button(page, "sbCopyToID1");

    // Created without a parent; adding it to columns below gives it one.
    auto* form = new QFormLayout;
    form->addRow(chbTag2);
    for (QWidget* field : std::initializer_list<QWidget*>{edTrack2, edDisc2, edTitle2, edArtist2, edAlbum2, edYear2, cbGenre2, memoComment2,
                                                          edAlbumArtist2, edComposer2, edPublisher2, edOrigArtists2, edCopyright2,
                                                          edEncoded2, edURL2, edBMP2, edTrackGain2, edAlbumGain2})
        AddRow(form, page, field);
    form->addRow(sbCopyToID1);
    auto* columns = new QHBoxLayout(page);
    columns->addLayout(form, 3);
    // The artwork box is created without a parent; addWidget reparents it to this page.
    columns->addWidget(MakeArtworkBox(), 2, Qt::AlignTop);
    return page;
}

// Builds the cover group: a fixed 180x180 label for the picture, followed by the delete, save and
// add buttons.
QWidget* TMP3TagForm::MakeArtworkBox()
{
    gbArtwork = new QGroupBox;
    gbArtwork->setObjectName(QStringLiteral("gbArtwork"));
    ImageCoverArt = new QLabel(gbArtwork);
    ImageCoverArt->setObjectName(QStringLiteral("ImageCoverArt"));
    ImageCoverArt->setAlignment(Qt::AlignCenter);
    // ShowCover scales every larger picture down to this size.
    ImageCoverArt->setFixedSize(180, 180);
    sbDeleteCover = Button(gbArtwork, "sbDeleteCover");
    sbSaveCover = Button(gbArtwork, "sbSaveCover");
    sbAddCover = Button(gbArtwork, "sbAddCover");
    auto* layout = new QVBoxLayout(gbArtwork);
    layout->addWidget(ImageCoverArt, 0, Qt::AlignHCenter);
    for (QWidget* button : {sbDeleteCover, sbSaveCover, sbAddCover}) layout->addWidget(button);
    return gbArtwork;
}

// Sets every visible text in the current language. Field captions are found through their "Label"
// children, and fields that have no caption label are skipped.
void TMP3TagForm::RetranslateUi()
{
    setWindowTitle(tr("Metadata"));
    const QString tabs[] = {tr("ID3v1"), tr("ID3v2"), tr("Lyrics"), tr("APE"), tr("Vorbis"), tr("FLAC"), tr("MP4"), tr("WMA")};
    // PageControl holds the eight tabs added in the constructor, in the same order as the names in
    // this array.
    for (int i = 0; i < PageControl->count(); ++i) PageControl->setTabText(i, tabs[i]);
    chbTag1->setText(tr("ID3v1"));
    // The version read from the last loaded file; a version of 3 shows "ID3v2.3".
    chbTag2->setText(QStringLiteral("ID3v2.%1").arg(fTags.v2Version));
    const std::pair<QWidget*, QString> captions[] = {
        {edTrack1, tr("Track")},         {edTrack2, tr("Track")},          {edTitle1, tr("Title")},
        {edTitle2, tr("Title")},         {edArtist1, tr("Artist")},        {edArtist2, tr("Artist")},
        {edAlbum1, tr("Album")},         {edAlbum2, tr("Album")},          {edYear1, tr("Year")},
        {edYear2, tr("Year")},           {cbGenre1, tr("Genre")},          {cbGenre2, tr("Genre")},
        {edComment1, tr("Comment")},     {memoComment2, tr("Comment")},    {edDisc2, tr("Disc")},
        {edAlbumArtist2, tr("Album Artist")}, {edComposer2, tr("Composer")}, {edPublisher2, tr("Publisher")},
        {edOrigArtists2, tr("Orig. Artists")}, {edCopyright2, tr("Copyright")}, {edEncoded2, tr("Encoded by")},
        {edURL2, tr("URL")},             {edBMP2, tr("BPM")},              {edTrackGain2, tr("Track Gain")},
        {edAlbumGain2, tr("Album Gain")}};
    for (const auto& [field, caption] : captions)
        if (auto* label = findChild<QLabel*>(field->objectName() + QStringLiteral("Label"))) label->setText(caption);
    gbArtwork->setTitle(tr("Artwork"));
    sbDeleteCover->setText(tr("Delete"));
    sbSaveCover->setText(tr("Save to File..."));
    sbAddCover->setText(tr("Add from File..."));
    sbCopyToID2->setText(tr("Copy to ID3v2"));
    sbCopyToID1->setText(tr("Copy to ID3v1"));
    sbPrevFile->setText(QStringLiteral("<<"));
    sbNextFile->setText(QStringLiteral(">>"));
    bSave->setText(tr("Save"));
    bClose->setText(tr("Close"));
}

// The path has to be written to edFileName before LoadTags runs, because LoadTags reads the file
// name from there.
bool TMP3TagForm::ShowFor(const QString& path)
{
    const TTagKind* kind = KindOf(path);
    if (!kind) return false;
    const QWidget* pages[] = {tsID3v1, tsID3v2, tsLyrics, tsAPE, tsVorbis, tsFlac, tsMP4, tsWMA};
    // A hidden tab keeps its index, so indexOf still finds it. For example, ".ogg" has tabs 16 = 1
    // << 4, so only index 4 (tsVorbis) stays visible.
    for (int i = 0; i < 8; ++i) PageControl->setTabVisible(PageControl->indexOf(const_cast<QWidget*>(pages[i])), kind->tabs & (1 << i));
    for (int i = 0; i < 8; ++i)
        if (kind->active == (1 << i)) PageControl->setCurrentWidget(const_cast<QWidget*>(pages[i]));
    bSave->setVisible(kind->editable);
    edFileName->setText(path);
    // Qt hides a visible window when its flags change. The stay-on-top flag is therefore only
    // touched while the window is hidden, and an open editor keeps its flags.
    if (!isVisible()) {
        // Without a host the flag is cleared.
        setWindowFlag(Qt::WindowStaysOnTopHint, fHost && fHost->MainWindowOnTop());
        setWindowModality(Qt::ApplicationModal);
    }
    // Loaded before show, so the window appears already filled.
    LoadTags();
    show();
    raise();
    activateWindow();
    PageControl->setFocus();
    return true;
}

// Resets every control, so nothing from the previous file remains when the new file lacks a tag or
// a picture.
void TMP3TagForm::ClearFields()
{
    for (QLineEdit* edit : {edTrack1, edTitle1, edArtist1, edAlbum1, edYear1, edComment1, edTrack2, edDisc2, edTitle2, edArtist2, edAlbum2,
                            edYear2, edAlbumArtist2, edComposer2, edPublisher2, edOrigArtists2, edCopyright2, edEncoded2, edURL2, edBMP2,
                            edTrackGain2, edAlbumGain2})
        edit->clear();
    // The comma runs both calls. The edit text is cleared as well, because an editable combo box
    // keeps its text when the index is -1.
    for (QComboBox* box : {cbGenre1, cbGenre2}) box->setCurrentIndex(-1), box->setEditText(QString());
    for (QPlainTextEdit* memo : {memoComment2, memoLyrics2, memoAPE, memoVorbis, memoFlac, memoMP4, memoWMA}) memo->clear();
    ImageCoverArt->clear();
    ImageCoverArt->setToolTip(QString());
    // A value of -1 means no picture is shown. The cover actions then pass -1 as the frame.
    fCoverFrame = -1;
}

// Reads the file named in edFileName and fills the form from it. The write actions call this after
// every write, successful or not, so the form always shows what the file holds.
void TMP3TagForm::LoadTags()
{
    ClearFields();
    const QString path = edFileName->text();
    fTags = ReadID3Tags(path);
    if (fTags.v1) ShowID3v1(*fTags.v1);
    chbTag1->setChecked(fTags.v1.has_value());
    // Called directly because setChecked emits toggled only when the state changes. A box that was
    // already checked or already cleared would otherwise keep stale enabled states.
    chbTag1Click();
    chbTag2->setText(QStringLiteral("ID3v2.%1").arg(fTags.v2Version));
    if (fTags.v2) {
        ShowID3v2(*fTags.v2);
        // The cover comes from the ID3v2 pictures, so it is shown only when an ID3v2 tag was read.
        ShowCover();
    }
    chbTag2->setChecked(fTags.v2.has_value());
    chbTag2Click();
    // Every listing is filled for every file kind, one item per line, whichever tabs are visible.
    memoAPE->setPlainText(ListApeItems(path).join(u'\n'));
    memoVorbis->setPlainText(ListVorbisComments(path).join(u'\n'));
    memoFlac->setPlainText(ListFlacMetadata(path).join(u'\n'));
    memoMP4->setPlainText(ListMp4Atoms(path).join(u'\n'));
    memoWMA->setPlainText(ListWmaAttributes(path).join(u'\n'));
}

// setEditText shows the genre even when it is not in the list of genre names.
void TMP3TagForm::ShowID3v1(const TID3v1Fields& f)
{
    edTrack1->setText(f.track);
    edTitle1->setText(f.title);
    edArtist1->setText(f.artist);
    edAlbum1->setText(f.album);
    edYear1->setText(f.year);
    cbGenre1->setEditText(f.genre);
    edComment1->setText(f.comment);
}

// The lyrics go to the separate Lyrics tab rather than this page.
void TMP3TagForm::ShowID3v2(const TID3v2Fields& f)
{
    edTrack2->setText(f.track);
    edDisc2->setText(f.disc);
    edTitle2->setText(f.title);
    edArtist2->setText(f.artist);
    edAlbum2->setText(f.album);
    edYear2->setText(f.year);
    cbGenre2->setEditText(f.genre);
    memoComment2->setPlainText(f.comment);
    edAlbumArtist2->setText(f.albumArtist);
    edComposer2->setText(f.composer);
    edPublisher2->setText(f.publisher);
    edOrigArtists2->setText(f.origArtists);
    edCopyright2->setText(f.copyright);
    edEncoded2->setText(f.encoded);
    edURL2->setText(f.url);
    edBMP2->setText(f.bpm);
    edTrackGain2->setText(f.trackGain);
    edAlbumGain2->setText(f.albumGain);
    memoLyrics2->setPlainText(f.lyrics);
}

// The first picture frame; one without data, or of a type not shown, shows nothing.
void TMP3TagForm::ShowCover()
{
    // fCoverFrame stays -1 when there is no picture, or when the first picture has no data.
    if (fTags.pictures.empty() || fTags.pictures.front().data.isEmpty()) return;
    const TID3Picture& picture = fTags.pictures.front();
    // Set before decoding. A picture that fails to decode still counts as the shown frame, so
    // replace and delete act on it.
    fCoverFrame = picture.frameIndex;
    const QImage image = DecodeID3Picture(picture);
    if (image.isNull()) return;
    // boundedTo takes the smaller value of each dimension, so the picture is scaled only when it
    // is larger than the label on some side. For example, a 120x300 picture is fitted to 72x180.
    // Smaller pictures are never enlarged.
    ImageCoverArt->setPixmap(QPixmap::fromImage(image.size().boundedTo(ImageCoverArt->size()) == image.size()
                                                    ? image
                                                    : image.scaled(ImageCoverArt->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    ImageCoverArt->setToolTip(ID3PictureHint(picture));
}

// An unchecked ID3v1 box disables its fields. bSaveClick then passes no ID3v1 fields at all.
void TMP3TagForm::chbTag1Click()
{
    const bool on = chbTag1->isChecked();
    for (QWidget* field : std::initializer_list<QWidget*>{edTrack1, edTitle1, edArtist1, edAlbum1, edYear1, cbGenre1, edComment1, sbCopyToID2})
        field->setEnabled(on);
}

// Also covers the lyrics memo, the read-only gain fields and the copy button.
void TMP3TagForm::chbTag2Click()
{
    const bool on = chbTag2->isChecked();
    for (QWidget* field : std::initializer_list<QWidget*>{edTrack2, edDisc2, edTitle2, edArtist2, edAlbum2, edYear2, cbGenre2, memoComment2,
                                                          edAlbumArtist2, edComposer2, edPublisher2, edOrigArtists2, edCopyright2,
                                                          edEncoded2, edURL2, edBMP2, edTrackGain2, edAlbumGain2, memoLyrics2, sbCopyToID1})
        field->setEnabled(on);
}

// Braced positionally, so the order here has to follow the member order of TID3v1Fields.
TID3v1Fields TMP3TagForm::EditedID3v1() const
{
    return {Text(edTrack1), Text(edTitle1), Text(edArtist1), Text(edAlbum1), Text(edYear1), Text(cbGenre1), Text(edComment1)};
}

// The track and album gain members are left at their defaults; the form never edits them.
TID3v2Fields TMP3TagForm::EditedID3v2() const
{
    TID3v2Fields f;
    f.track = Text(edTrack2);
    f.disc = Text(edDisc2);
    f.title = Text(edTitle2);
    f.artist = Text(edArtist2);
    f.album = Text(edAlbum2);
    f.year = Text(edYear2);
    f.genre = Text(cbGenre2);
    f.comment = Text(memoComment2);
    f.albumArtist = Text(edAlbumArtist2);
    f.composer = Text(edComposer2);
    f.publisher = Text(edPublisher2);
    f.origArtists = Text(edOrigArtists2);
    f.copyright = Text(edCopyright2);
    f.encoded = Text(edEncoded2);
    f.url = Text(edURL2);
    f.bpm = Text(edBMP2);
    f.lyrics = Text(memoLyrics2);
    return f;
}

// The order matters. The host releases the file first, then the write runs, and a failure is
// logged and reported. The tags are reloaded even after a failure, so unsaved edits are dropped
// and the form matches the file. The host gets the file back last.
bool TMP3TagForm::WriteFile(const std::function<bool(QString* error)>& write)
{
    const QString path = edFileName->text();
    // Without a host the write runs without releasing any file.
    if (fHost) fHost->ReleaseFile(path);
    QString error;
    const bool written = write(&error);
    if (!written) {
        qCWarning(lcTags).noquote() << "cannot write the tags of" << path << "-" << error;
        ShowOndarixTaskDialog(this, QMessageBox::Ok, path, NamedText("SMetadataError"), TTaskDialogIcon::Warning);
    }
    LoadTags();
    if (fHost) fHost->RestoreFile();
    return written;
}

// Each unchecked tag is passed as nullopt instead of as empty fields. The lambda captures by
// reference, which holds because WriteFile calls it before returning.
void TMP3TagForm::bSaveClick()
{
    const std::optional<TID3v1Fields> v1 = chbTag1->isChecked() ? std::optional(EditedID3v1()) : std::nullopt;
    const std::optional<TID3v2Fields> v2 = chbTag2->isChecked() ? std::optional(EditedID3v2()) : std::nullopt;
    WriteFile([&](QString* error) { return SaveID3Tags(edFileName->text(), v1, v2, error); });
}

void TMP3TagForm::sbAddCoverClick()
{
    // The translated "Image Files" caption, followed by fixed patterns.
    const QString file = QFileDialog::getOpenFileName(this, QString(), QString(), tr("Image Files") + QStringLiteral(" (*.jpg *.jpeg *.png *.bmp *.gif)"));
    if (!file.isEmpty()) AddCoverFromFile(file);
}

// Replaces the shown cover frame, or passes -1 when none is shown. The track text comes from the
// edit field, so an edit that has not been saved is what gets passed.
void TMP3TagForm::AddCoverFromFile(const QString& pictureFile)
{
    const QString mime = PictureMimeType(pictureFile);
    const QString track = Text(edTrack2);
    const int frame = fCoverFrame;
    WriteFile([&](QString* error) {
        QFile file;
        // A picture whose MIME type PictureMimeType cannot give fails with the same message as a
        // file that cannot be opened.
        if (mime.isEmpty() || !OpenLocalFileForReading(file, pictureFile)) {
            *error = QStringLiteral("cannot read the picture ") + pictureFile;
            return false;
        }
        return ReplaceID3Cover(edFileName->text(), frame, file.readAll(), mime, track, error);
    });
}

// Uses the first picture, the same one ShowCover shows. A MIME type without a known save format
// makes the button do nothing, with no message.
void TMP3TagForm::sbSaveCoverClick()
{
    if (fTags.pictures.empty()) return;
    const TPictureSaveFormat format = PictureSaveFormat(fTags.pictures.front().mime);
    if (format.suffix.isEmpty()) return;
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(format.filter);
    dialog.setDefaultSuffix(format.suffix);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) SaveCoverToFile(dialog.selectedFiles().constFirst());
}

// Writes the picture bytes exactly as stored in the tag, without re-encoding. The audio file is
// not touched, so WriteFile is not needed here.
void TMP3TagForm::SaveCoverToFile(const QString& target)
{
    if (fTags.pictures.empty()) return;
    QString error;
    if (WriteFileAtomically(target, fTags.pictures.front().data, &error)) return;
    qCWarning(lcTags).noquote() << "cannot save the picture to" << target << "-" << error;
    ShowOndarixTaskDialog(this, QMessageBox::Ok, target, NamedText("SPictureNotSaved"), TTaskDialogIcon::Warning);
}

// Asks first; any answer other than Ok leaves the file alone. The frame is -1 when the first
// picture had no data.
void TMP3TagForm::sbDeleteCoverClick()
{
    if (fTags.pictures.empty()) return;
    if (ShowOndarixTaskDialog(this, QMessageBox::Ok | QMessageBox::Cancel, QString(), NamedText("SDeleteCoverArt"), TTaskDialogIcon::None)
        != QMessageBox::Ok)
        return;
    const int frame = fCoverFrame;
    WriteFile([&](QString* error) { return DeleteID3Cover(edFileName->text(), frame, error); });
}

// Copies only into the controls; nothing is written until Save. The track is cut to its leading
// digits, so "7/12" becomes "7". Checking the box also enables the ID3v1 fields through toggled.
void TMP3TagForm::sbCopyToID1Click()
{
    edTrack1->setText(LeadingDigits(edTrack2->text()));
    edTitle1->setText(edTitle2->text());
    edArtist1->setText(edArtist2->text());
    edAlbum1->setText(edAlbum2->text());
    edYear1->setText(edYear2->text());
    cbGenre1->setEditText(cbGenre2->currentText());
    edComment1->setText(memoComment2->toPlainText());
    chbTag1->setChecked(true);
}

// The track is copied unchanged, because ID3v2 also takes text like "7/12".
void TMP3TagForm::sbCopyToID2Click()
{
    edTrack2->setText(edTrack1->text());
    edTitle2->setText(edTitle1->text());
    edArtist2->setText(edArtist1->text());
    edAlbum2->setText(edAlbum1->text());
    edYear2->setText(edYear1->text());
    cbGenre2->setEditText(cbGenre1->currentText());
    memoComment2->setPlainText(edComment1->text());
    chbTag2->setChecked(true);
}

// The row before or after the selected one, round at both ends. A row whose file has no
// editor is selected, and the editor stays on its file.
void TMP3TagForm::Step(int direction)
{
    // A playlist with fewer than two rows has nowhere to step to.
    if (!fHost || fHost->PlaylistCount() < 2) return;
    const int count = fHost->PlaylistCount();
    const int selected = fHost->SelectedRow();
    // With no selection, forward starts at row 0 and backward at the last row. Otherwise the row
    // wraps. With 5 rows, row 4 + 1 gives (4 + 1 + 5) % 5 = 0, and row 0 - 1 gives 4. Adding count
    // keeps the left side of % non-negative.
    const int row = selected < 0 ? (direction > 0 ? 0 : count - 1) : (selected + direction + count) % count;
    const QString path = fHost->RowPath(row);
    // A path that is not a local file is treated like a missing one: its row is marked, the user
    // is told, and the row is selected.
    if (!IsLocalFile(path)) {
        fHost->MarkRowMissing(row);
        ShowOndarixTaskDialog(this, QMessageBox::Ok, path, NamedText("SFileNotFound"), TTaskDialogIcon::Information);
        fHost->SelectRow(row);
        return;
    }
    fHost->SelectRow(row);
    if (!HasEditableTags(path)) return;
    edFileName->setText(path);
    // The new path is set in edFileName before LoadTags reads it.
    LoadTags();
}
