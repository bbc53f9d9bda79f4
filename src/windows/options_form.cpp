/*
 * Builds the options window: a tree on the left and a stack of pages on the right. Each tree item
 * stores its page number, which is also the page's index in the stack. Every translatable caption
 * and tooltip is registered through Captioned or Hinted and set in RetranslateUi. LoadSettings
 * fills the controls with fLoading set, so change handlers do not write back. Some choices are
 * stored the moment they are clicked. FormClose stores the rest when the window is hidden by code,
 * and FormDestroy stores language and history. The diagnostics pages fill their report lists only
 * on demand, from a context menu, and can save them as HTML.
 */
#include "windows/options_form.h"

#include "platform/desktop/desktop_tools.h"
#include "platform/desktop/process_priority.h"
#include "platform/graph/gst_filter_list.h"
#include "platform/graph/lav_filter_defaults.h"
#include "platform/graph/va_decoders.h"
#include "platform/store/atomic_file.h"
#include "platform/store/local_name.h"
#include "platform/store/options.h"
#include "platform/store/registry_store.h"
#include "platform/store/settings_store.h"
#include "platform/texts/language_manager.h"
#include "platform/texts/named_texts.h"
#include "platform/ui/task_dialog.h"
#include "source/bass/sound_font_info.h"
#include "windows/file_associations.h"
#include "windows/main_info_rows.h"
#include "windows/options_host.h"
#include "windows/report_html.h"
#include "windows/report_list.h"
#include "windows/stored_options.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The settings section for the values written directly with WriteSetting or WriteSettings: the LAV
// decoder toggles and the four SoundFont values.
const QString kGlobal = QStringLiteral("Global");

// QT_TRANSLATE_NOOP keeps the English text here and only marks it; RetranslateUi translates it
// under the same context. cbRecFileType shows all nine formats. cbRecInetFileType leaves out WAV,
// so its item i is entry i + 1. Both store the combo box index.
const char* const kRecFormats[] = {QT_TRANSLATE_NOOP("TOptionsForm", "WAV PCM"),          QT_TRANSLATE_NOOP("TOptionsForm", "MP3: 32 kbit/s"),  QT_TRANSLATE_NOOP("TOptionsForm", "MP3: 64 kbit/s"),  QT_TRANSLATE_NOOP("TOptionsForm", "MP3: 96 kbit/s"), QT_TRANSLATE_NOOP("TOptionsForm", "MP3: 128 kbit/s"),
                                   QT_TRANSLATE_NOOP("TOptionsForm", "MP3: 160 kbit/s"),  QT_TRANSLATE_NOOP("TOptionsForm", "MP3: 192 kbit/s"), QT_TRANSLATE_NOOP("TOptionsForm", "MP3: 256 kbit/s"), QT_TRANSLATE_NOOP("TOptionsForm", "MP3: 320 kbit/s")};
// The snapshot file types, stored as their index in cbFileType.
const char* const kImageTypes[] = {QT_TRANSLATE_NOOP("TOptionsForm", "BMP - Windows Bitmap (*.bmp)"), QT_TRANSLATE_NOOP("TOptionsForm", "JPG - JPEG Image (*.jpg)"), QT_TRANSLATE_NOOP("TOptionsForm", "PNG - Portable Network Graphics (*.png)")};

// Options are stored in two spellings, "1"/"0" or "True"/"False". Each caller picks the one its
// option uses.
QString BoolText(bool on, const char* yes, const char* no) { return QString::fromLatin1(on ? yes : no); }

// A two-valued option: `on` checks, `off` clears, any other value keeps the default.
bool Switch(const TOption& option, const char* on, const char* off)
{
    const QString value = ReadOption(option);
    if (value == QLatin1String(on)) return true;
    if (value == QLatin1String(off)) return false;
    // Compares the option's fallback with `on`. For example, an option whose fallback is "True"
    // and whose stored value is "yes" shows checked with on = "True".
    return QLatin1String(option.fallback) == QLatin1String(on);
}

// The text is set once and never translated; it is a symbol such as "...", "R" or "X".
QToolButton* ToolButton(const char* objectName, const char* text, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(objectName));
    button->setText(QLatin1String(text));
    return button;
}

// Paths shown this way change only through their dialogs.
QLineEdit* ReadOnlyEdit(const char* objectName, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(objectName));
    edit->setReadOnly(true);
    return edit;
}

// Returns the same pointer, so it can be nested inside Captioned and Hinted.
template <typename W> W* Named(W* widget, const char* objectName)
{
    widget->setObjectName(QLatin1String(objectName));
    return widget;
}

} // namespace

// Stores the raw pointer to the English text, so that text must outlive the form. The QT_TR_NOOP
// literals used here do.
template <typename W> W* TOptionsForm::Captioned(W* widget, const char* english)
{
    fTexts.push_back({widget, english, false});
    return widget;
}

// One widget can be registered twice: once for its caption and once for its tooltip.
template <typename W> W* TOptionsForm::Hinted(W* widget, const char* english)
{
    fTexts.push_back({widget, english, true});
    return widget;
}

// The report lists and lbAdapter are created before the pages array, because BuildReportPage takes
// them. FillLists runs before LoadSettings, which selects items in those lists. The tree handlers
// are connected before ShowPage, so selecting the General item switches the stack.
TOptionsForm::TOptionsForm(QWidget* parent) : TOndarixForm(QString(), parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("TOptionsForm"));
    setFixedSize(774, 471);
    setWindowModality(Qt::ApplicationModal);

    TreeView1 = Named(new QTreeWidget(this), "TreeView1");
    TreeView1->setHeaderHidden(true);
    TreeView1->setFixedWidth(190);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lbTitle = Named(new QLabel(this), "lbTitle");
    QFont bold = lbTitle->font();
    bold.setBold(true);
    lbTitle->setFont(bold);
    fPages = new QStackedWidget(this);

    // Invoked at once. It builds the page shown for the top Player item.
    auto* emptyPage = [this] {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(Captioned(new QLabel(page), QT_TR_NOOP("Please select an option on the left.")));
        layout->addStretch();
        return page;
    }();
    // The header texts are marked under the TReportList context, so RetranslateHeaders translates
    // them there.
    sListViewSys = Named(new TReportList({{QT_TRANSLATE_NOOP("TReportList", "Name"), 150, TReportList::TColumnKind::Text}, {QT_TRANSLATE_NOOP("TReportList", "Data"), 0, TReportList::TColumnKind::Text}}),
                         "sListViewSys");
    sListViewDX2 = Named(new TReportList({{QT_TRANSLATE_NOOP("TReportList", "Identifier"), 237, TReportList::TColumnKind::Identifier},
                                          {QT_TRANSLATE_NOOP("TReportList", "Name"), 150, TReportList::TColumnKind::Text},
                                          {QT_TRANSLATE_NOOP("TReportList", "Description"), 0, TReportList::TColumnKind::Text}}),
                         "sListViewDX2");
    sListViewDSF = Named(new TReportList({{QT_TRANSLATE_NOOP("TReportList", "Object Name"), 150, TReportList::TColumnKind::Text},
                                          {QT_TRANSLATE_NOOP("TReportList", "Factory"), 130, TReportList::TColumnKind::Identifier},
                                          {QT_TRANSLATE_NOOP("TReportList", "Merit"), 74, TReportList::TColumnKind::HexNumber},
                                          {QT_TRANSLATE_NOOP("TReportList", "Driver File"), 95, TReportList::TColumnKind::Text},
                                          {QT_TRANSLATE_NOOP("TReportList", "File Version"), 0, TReportList::TColumnKind::Text}}),
                         "sListViewDSF");
    // No parent yet; BuildReportPage places it below the hardware decoding list.
    lbAdapter = Named(new QLabel, "lbAdapter");

    // In the order of TPage.
    QWidget* pages[kPageCount] = {emptyPage,
                                  BuildGeneralPage(),
                                  BuildPlaybackPage(),
                                  BuildFiltersPage(),
                                  new QWidget,
                                  BuildMidiPage(),
                                  BuildCapturePage(),
                                  BuildNetworkPage(),
                                  BuildMiscPage(),
                                  new QWidget,
                                  BuildReportPage(sListViewSys, PopupMenu1),
                                  BuildReportPage(sListViewDX2, PopupMenu3, lbAdapter),
                                  BuildReportPage(sListViewDSF, PopupMenu4),
                                  BuildHotkeysPage()};
    // A page's stack index is its position in the array above. FillTree stores these numbers in
    // the tree items, and TreeView1Change uses them directly, so the array and TPage must agree.
    for (QWidget* page : pages) fPages->addWidget(page);

    // Closing hides the window. The hide comes from code, so hideEvent calls FormClose, which
    // stores the settings.
    bClose = Captioned(Named(new QPushButton(this), "bClose"), QT_TR_NOOP("Close"));
    connect(bClose, &QPushButton::clicked, this, &QWidget::close);

    auto* right = new QVBoxLayout;
    right->addWidget(lbTitle);
    right->addWidget(fPages, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bClose);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(TreeView1);
    layout->addLayout(right, 1);

    FillLists();
    FillTree();
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, &TOptionsForm::TreeView1Change);
    // The tree is kept fully expanded: a collapse expands it again at once, and a double click
    // expands everything.
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, TreeView1, &QTreeWidget::expandAll);
    connect(TreeView1, &QTreeWidget::itemCollapsed, TreeView1, [this] { TreeView1->expandAll(); });

    LoadSettings();
    FinishCreate();
    // Selecting the General item fires currentItemChanged, which shows its page through
    // TreeView1Change.
    ShowPage(pgGeneral);
}

// Language and history are stored only here, when the form is destroyed.
TOptionsForm::~TOptionsForm() { FormDestroy(); }

// The skin names come from the host, so the list is filled here rather than in FillLists. The
// blocker stops cbSkinChange from applying a skin while filling. A stored skin that is not in the
// list leaves no selection, because findText gives -1.
void TOptionsForm::SetHost(IOptionsHost* host)
{
    fHost = host;
    if (!fHost) return;
    const QSignalBlocker block(cbSkin);
    cbSkin->clear();
    cbSkin->addItems(fHost->SkinNames());
    cbSkin->setCurrentIndex(cbSkin->findText(ReadOption(option::Skin)));
    mmHotkeys->setPlainText(fHost->KeyboardShortcutsText());
}

// ---- building -------------------------------------------------------------------------------

QWidget* TOptionsForm::BuildGeneralPage()
{
    // Each language item carries its id as item data. cbLangChange, LoadSettings and FormDestroy
    // work with that id, not with the shown name.
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* skins = Captioned(new QGroupBox(page), QT_TR_NOOP("Skins"));
    auto* skinForm = new QFormLayout(skins);
    cbSkin = Named(new QComboBox(skins), "cbSkin");
    skinForm->addRow(Captioned(new QLabel(skins), QT_TR_NOOP("Skin Name")), cbSkin);
    auto* localization = Captioned(new QGroupBox(page), QT_TR_NOOP("Localization"));
    auto* langForm = new QFormLayout(localization);
    cbLang = Named(new QComboBox(localization), "cbLang");
    langForm->addRow(Captioned(new QLabel(localization), QT_TR_NOOP("Language")), cbLang);
    auto* associations = Captioned(new QGroupBox(page), QT_TR_NOOP("Associations /total 127/"));
    auto* assLayout = new QVBoxLayout(associations);
    bbAss = Captioned(Named(new QPushButton(associations), "bbAss"), QT_TR_NOOP("Choose which file types will open\nOndarix by default"));
    assLayout->addWidget(bbAss);
    layout->addWidget(skins);
    layout->addWidget(localization);
    layout->addWidget(associations);
    layout->addStretch();
    connect(cbSkin, &QComboBox::currentIndexChanged, this, &TOptionsForm::cbSkinChange);
    connect(cbLang, &QComboBox::currentIndexChanged, this, &TOptionsForm::cbLangChange);
    connect(bbAss, &QPushButton::clicked, this, &TOptionsForm::bbAssClick);
    return page;
}

QWidget* TOptionsForm::BuildPlaybackPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* open = Captioned(new QGroupBox(page), QT_TR_NOOP("Open settings"));
    auto* openLayout = new QVBoxLayout(open);
    // Every box on this page has both a caption and a tooltip.
    const auto check = [&](const char* name, const char* caption, const char* hint) {
        auto* box = Hinted(Captioned(Named(new QCheckBox(open), name), caption), hint);
        openLayout->addWidget(box);
        return box;
    };
    chbExtAudio = check("chbExtAudio", QT_TR_NOOP("Auto-load external audio files"), QT_TR_NOOP("The files must have the same name"));
    chbSubtitles = check("chbSubtitles", QT_TR_NOOP("Auto-load embedded subtitles"), QT_TR_NOOP("Clear the check box if high CPU usage"));
    chbExtSubtitles = check("chbExtSubtitles", QT_TR_NOOP("Auto-load external subtitles"),
                            QT_TR_NOOP("The subtitle file must have the same name as the video file.\n"
                                       "Supported types: idx, smi, sub, srt, psb, ssa, ass, usf, ssf"));
    chbPlayFolder = check("chbPlayFolder", QT_TR_NOOP("Play files in the folder"),
                          QT_TR_NOOP("Play files in the current folder after playback the last item in playlist"));
    chbDrag = check("chbDrag", QT_TR_NOOP("Start playback when dragging files"), QT_TR_NOOP("Start playback when dragging files to the main window of the player"));
    chbGapless = check("chbGapless", QT_TR_NOOP("Gapless playback of audio files"),
                       QT_TR_NOOP("The next audio file begins with the last sample of the current one, without a pause"));
    auto* jump = Captioned(new QGroupBox(page), QT_TR_NOOP("Jump Distance (msec)"));
    auto* jumpLayout = new QHBoxLayout(jump);
    edJump = Named(new QLineEdit(jump), "edJump");
    // Nine digits, which keeps the value within an int's range.
    edJump->setMaxLength(9);
    // Digits only; a "-" can still arrive by pasting into an older layout and is removed on exit.
    edJump->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edJump));
    bJumpDef = Captioned(Named(new QPushButton(jump), "bJumpDef"), QT_TR_NOOP("Default"));
    jumpLayout->addWidget(edJump);
    jumpLayout->addWidget(bJumpDef);
    jumpLayout->addStretch();
    layout->addWidget(open);
    layout->addWidget(jump);
    layout->addStretch();
    connect(chbPlayFolder, &QCheckBox::clicked, this, &TOptionsForm::chbPlayFolderClick);
    connect(chbGapless, &QCheckBox::clicked, this, &TOptionsForm::chbGaplessClick);
    // Fires on Return or when focus leaves the field. FormClose calls the same handler, so the
    // value is also normalized before it is stored.
    connect(edJump, &QLineEdit::editingFinished, this, &TOptionsForm::edJumpExit);
    // Sets only the field; the value is stored with the rest in FormClose.
    connect(bJumpDef, &QPushButton::clicked, this, [this] { edJump->setText(QStringLiteral("5000")); });
    return page;
}

QWidget* TOptionsForm::BuildFiltersPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* group = Captioned(new QGroupBox(page), QT_TR_NOOP("Filters"));
    auto* grid = new QFormLayout(group);
    // Adds one labeled row: the list, its "..." property button and its "R" restore button.
    const auto row = [&](const char* caption, QComboBox*& list, const char* listName, QToolButton*& prop, const char* propName,
                         const char* propHint, QToolButton*& def, const char* defName) {
        list = Named(new QComboBox(group), listName);
        prop = Hinted(ToolButton(propName, "...", group), propHint);
        def = Hinted(ToolButton(defName, "R", group), QT_TR_NOOP("Restore defaults"));
        auto* line = new QHBoxLayout;
        line->addWidget(list, 1);
        line->addWidget(prop);
        line->addWidget(def);
        grid->addRow(Captioned(new QLabel(group), caption), line);
    };
    // The splitter list has a single item and no change handler; only its two buttons act.
    row(QT_TR_NOOP("Source Filter"), cbLavSplitter, "cbLavSplitter", sbLavSplitterProp, "sbLavSplitterProp", QT_TR_NOOP("Show LAV Splitter Source property pages"),
        sbLavSplitterDef, "sbLavSplitterDef");
    row(QT_TR_NOOP("Video Decoder"), cbLavVideoDecoder, "cbLavVideoDecoder", sbLavVideoDecoderProp, "sbLavVideoDecoderProp",
        QT_TR_NOOP("Show LAV Video Decoder property pages"), sbLavVideoDecoderDef, "sbLavVideoDecoderDef");
    row(QT_TR_NOOP("Audio Decoder"), cbLavAudioDecoder, "cbLavAudioDecoder", sbLavAudioDecoderProp, "sbLavAudioDecoderProp",
        QT_TR_NOOP("Show LAV Audio Decoder property pages"), sbLavAudioDecoderDef, "sbLavAudioDecoderDef");
    layout->addWidget(group);
    layout->addStretch();
    // The last argument is the settings key that cbLavDecoderChange writes under the Global
    // section.
    connect(cbLavVideoDecoder, &QComboBox::currentIndexChanged, this,
            [this] { cbLavDecoderChange(cbLavVideoDecoder, sbLavVideoDecoderProp, sbLavVideoDecoderDef, "LAVVideoDecoder"); });
    connect(cbLavAudioDecoder, &QComboBox::currentIndexChanged, this,
            [this] { cbLavDecoderChange(cbLavAudioDecoder, sbLavAudioDecoderProp, sbLavAudioDecoderDef, "LAVAudioDecoder"); });
    // The numbers 0, 1 and 2 stand for splitter, video and audio. They index the lists and titles
    // arrays of the handlers and are cast to TLavFilter.
    connect(sbLavSplitterProp, &QToolButton::clicked, this, [this] { sbLavPropClick(0); });
    connect(sbLavVideoDecoderProp, &QToolButton::clicked, this, [this] { sbLavPropClick(1); });
    connect(sbLavAudioDecoderProp, &QToolButton::clicked, this, [this] { sbLavPropClick(2); });
    connect(sbLavSplitterDef, &QToolButton::clicked, this, [this] { sbLavDefClick(0); });
    connect(sbLavVideoDecoderDef, &QToolButton::clicked, this, [this] { sbLavDefClick(1); });
    connect(sbLavAudioDecoderDef, &QToolButton::clicked, this, [this] { sbLavDefClick(2); });
    return page;
}

QWidget* TOptionsForm::BuildMidiPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* group = Captioned(new QGroupBox(page), QT_TR_NOOP("SoundFont (*.sf2)"));
    auto* inner = new QVBoxLayout(group);
    edSoundFontPath = ReadOnlyEdit("edSoundFontPath", group);
    sbSFAdd = Hinted(ToolButton("sbSFAdd", "...", group), QT_TR_NOOP("Open"));
    sbSFRemove = Hinted(ToolButton("sbSFRemove", "X", group), QT_TR_NOOP("Remove"));
    auto* line = new QHBoxLayout;
    line->addWidget(edSoundFontPath, 1);
    line->addWidget(sbSFAdd);
    line->addWidget(sbSFRemove);
    inner->addLayout(line);
    lbSFName = Named(new QLabel(group), "lbSFName");
    QFont bold = lbSFName->font();
    bold.setBold(true);
    lbSFName->setFont(bold);
    lbSFCopyright = Named(new QLabel(group), "lbSFCopyright");
    lbSFComment = Named(new QLabel(group), "lbSFComment");
    lbSFComment->setWordWrap(true);
    for (QLabel* label : {lbSFName, lbSFCopyright, lbSFComment}) inner->addWidget(label);
    layout->addWidget(group);
    layout->addStretch();
    connect(sbSFAdd, &QToolButton::clicked, this, &TOptionsForm::sbSFAddClick);
    // Removal needs no confirmation: the stored SoundFont values are cleared at once.
    connect(sbSFRemove, &QToolButton::clicked, this, &TOptionsForm::ClearSoundFont);
    return page;
}

// Each format choice is stored the moment it changes. The three recording modes are stored only in
// FormClose.
QWidget* TOptionsForm::BuildCapturePage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* recording = Captioned(new QGroupBox(page), QT_TR_NOOP("Recording"));
    auto* recForm = new QFormLayout(recording);
    edRecPath = ReadOnlyEdit("edRecPath", recording);
    sbSelectDirRec = ToolButton("sbSelectDirRec", "...", recording);
    auto* folderLine = new QHBoxLayout;
    folderLine->addWidget(edRecPath, 1);
    folderLine->addWidget(sbSelectDirRec);
    recForm->addRow(Captioned(new QLabel(recording), QT_TR_NOOP("Folder")), folderLine);
    cbRecFileType = Named(new QComboBox(recording), "cbRecFileType");
    recForm->addRow(Captioned(new QLabel(recording), QT_TR_NOOP("Format")), cbRecFileType);
    rbRec = Captioned(Named(new QRadioButton(recording), "rbRec"), QT_TR_NOOP("Recording \"What U Hear\""));
    rbDub = Captioned(Named(new QRadioButton(recording), "rbDub"), QT_TR_NOOP("Synchronous recording from sound device"));
    rbRecOnly = Captioned(Named(new QRadioButton(recording), "rbRecOnly"), QT_TR_NOOP("Recording from sound device"));
    sbDevSound = Hinted(ToolButton("sbDevSound", "...", recording), QT_TR_NOOP("Configure recording devices..."));
    for (QRadioButton* radio : {rbRec, rbDub, rbRecOnly}) recForm->addRow(radio);
    recForm->addRow(sbDevSound);
    auto* snapshot = Captioned(new QGroupBox(page), QT_TR_NOOP("Snapshot"));
    auto* snapForm = new QFormLayout(snapshot);
    edImagePath = ReadOnlyEdit("edImagePath", snapshot);
    sbSelectDirImage = ToolButton("sbSelectDirImage", "...", snapshot);
    auto* imageLine = new QHBoxLayout;
    imageLine->addWidget(edImagePath, 1);
    imageLine->addWidget(sbSelectDirImage);
    snapForm->addRow(Captioned(new QLabel(snapshot), QT_TR_NOOP("Folder")), imageLine);
    cbFileType = Named(new QComboBox(snapshot), "cbFileType");
    snapForm->addRow(Captioned(new QLabel(snapshot), QT_TR_NOOP("File Type")), cbFileType);
    layout->addWidget(recording);
    layout->addWidget(snapshot);
    layout->addStretch();
    connect(sbSelectDirRec, &QToolButton::clicked, this, [this] { SelectFolder(TFolder::Recording); });
    connect(sbSelectDirImage, &QToolButton::clicked, this, [this] { SelectFolder(TFolder::Snapshots); });
    connect(cbRecFileType, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The index >= 0 check skips the -1 an emptied box reports. fLoading skips the changes
        // LoadSettings makes.
        if (!fLoading && index >= 0) WriteOption(option::RecFileType, QString::number(index));
    });
    connect(cbFileType, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!fLoading && index >= 0) WriteOption(option::ImageFileType, QString::number(index));
    });
    // A mode click only changes the host's peak meter width.
    for (QRadioButton* radio : {rbRec, rbDub, rbRecOnly}) connect(radio, &QRadioButton::clicked, this, &TOptionsForm::rbModeClick);
    connect(sbDevSound, &QToolButton::clicked, this, &TOptionsForm::sbDevSoundClick);
    return page;
}

// The timeout is stored as its item text, a number of milliseconds. The stream format is stored as
// an index. The direct format has a single item and no handler, so nothing is stored for it.
QWidget* TOptionsForm::BuildNetworkPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* connection = Captioned(new QGroupBox(page), QT_TR_NOOP("Connection"));
    auto* connLine = new QHBoxLayout(connection);
    cbTimeOut = Named(new QComboBox(connection), "cbTimeOut");
    connLine->addWidget(Captioned(new QLabel(connection), QT_TR_NOOP("Timeout")));
    connLine->addWidget(cbTimeOut);
    connLine->addWidget(Captioned(new QLabel(connection), QT_TR_NOOP("msec")));
    connLine->addStretch();
    auto* proxy = Captioned(new QGroupBox(page), QT_TR_NOOP("Proxy Server"));
    auto* proxyLine = new QHBoxLayout(proxy);
    sbProxy = Captioned(Named(new QPushButton(proxy), "sbProxy"), QT_TR_NOOP("Change system proxy settings..."));
    proxyLine->addWidget(sbProxy);
    proxyLine->addStretch();
    auto* recording = Captioned(new QGroupBox(page), QT_TR_NOOP("Recording"));
    auto* recLayout = new QVBoxLayout(recording);
    edRecInetPath = ReadOnlyEdit("edRecInetPath", recording);
    sbSelectDirRecInet = ToolButton("sbSelectDirRecInet", "...", recording);
    auto* folderLine = new QHBoxLayout;
    folderLine->addWidget(Captioned(new QLabel(recording), QT_TR_NOOP("Folder")));
    folderLine->addWidget(edRecInetPath, 1);
    folderLine->addWidget(sbSelectDirRecInet);
    recLayout->addLayout(folderLine);
    auto* reencoded = new QGroupBox(QStringLiteral("OGG Vorbis, OPUS, WMA1, WMA2"), recording);
    auto* reencodedForm = new QFormLayout(reencoded);
    cbRecInetFileType = Named(new QComboBox(reencoded), "cbRecInetFileType");
    reencodedForm->addRow(Captioned(new QLabel(reencoded), QT_TR_NOOP("Format")), cbRecInetFileType);
    auto* direct = new QGroupBox(QStringLiteral("MP3, AAC, AAC+"), recording);
    auto* directForm = new QFormLayout(direct);
    cbRecInetDirectFileType = Named(new QComboBox(direct), "cbRecInetDirectFileType");
    directForm->addRow(Captioned(new QLabel(direct), QT_TR_NOOP("Format")), cbRecInetDirectFileType);
    chbSplitRecInet = Captioned(Named(new QCheckBox(recording), "chbSplitRecInet"), QT_TR_NOOP("Split recordings by tracks"));
    recLayout->addWidget(reencoded);
    recLayout->addWidget(direct);
    recLayout->addWidget(chbSplitRecInet);
    layout->addWidget(connection);
    layout->addWidget(proxy);
    layout->addWidget(recording);
    layout->addStretch();
    connect(cbTimeOut, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Stores the item text, for example "3000".
        if (!fLoading && index >= 0) WriteOption(option::TimeOut, cbTimeOut->itemText(index));
    });
    connect(cbRecInetFileType, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!fLoading && index >= 0) WriteOption(option::RecInetFileType, QString::number(index));
    });
    connect(sbProxy, &QPushButton::clicked, this, &TOptionsForm::sbProxyClick);
    connect(sbSelectDirRecInet, &QToolButton::clicked, this, [this] { SelectFolder(TFolder::StreamRecording); });
    connect(chbSplitRecInet, &QCheckBox::clicked, this, &TOptionsForm::chbSplitRecInetClick);
    return page;
}

// The refusal label stays hidden until ApplyPriority reports a refusal.
QWidget* TOptionsForm::BuildMiscPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* mouse = Captioned(new QGroupBox(page), QT_TR_NOOP("Mouse"));
    auto* mouseLayout = new QVBoxLayout(mouse);
    chbMouseLeft = Captioned(Named(new QCheckBox(mouse), "chbMouseLeft"), QT_TR_NOOP("Left button click - Play/Pause"));
    chbMouseDouble = Captioned(Named(new QCheckBox(mouse), "chbMouseDouble"), QT_TR_NOOP("Left button double click - Full Screen"));
    mouseLayout->addWidget(chbMouseLeft);
    mouseLayout->addWidget(chbMouseDouble);
    auto* other = Captioned(new QGroupBox(page), QT_TR_NOOP("Other"));
    auto* otherLayout = new QVBoxLayout(other);
    chbDisableOpenDisc = Captioned(Named(new QCheckBox(other), "chbDisableOpenDisc"), QT_TR_NOOP("Disable \"Open Disc\" menu"));
    chbPriority = Captioned(Named(new QCheckBox(other), "chbPriority"), QT_TR_NOOP("Process priority above normal"));
    lbPriorityRefused = Named(new QLabel(other), "lbPriorityRefused");
    lbPriorityRefused->setWordWrap(true);
    lbPriorityRefused->hide();
    chbHistory = Captioned(Named(new QCheckBox(other), "chbHistory"), QT_TR_NOOP("Keep history of recently opened files"));
    chbMarquee = Captioned(Named(new QCheckBox(other), "chbMarquee"), QT_TR_NOOP("Disable marquee"));
    for (QWidget* w : std::initializer_list<QWidget*>{chbDisableOpenDisc, chbPriority, lbPriorityRefused, chbHistory, chbMarquee})
        otherLayout->addWidget(w);
    layout->addWidget(mouse);
    layout->addWidget(other);
    layout->addStretch();
    connect(chbDisableOpenDisc, &QCheckBox::clicked, this, &TOptionsForm::chbDisableOpenDiscClick);
    connect(chbPriority, &QCheckBox::clicked, this, &TOptionsForm::chbPriorityClick);
    connect(chbHistory, &QCheckBox::clicked, this, &TOptionsForm::chbHistoryClick);
    connect(chbMarquee, &QCheckBox::clicked, this, &TOptionsForm::chbMarqueeClick);
    return page;
}

// Picks the report from the list's identity; any list other than the first two counts as the media
// filters report. The menu's first action fills the list and its last action saves it. ReportPopup
// and RetranslateUi reach the actions by those positions.
QWidget* TOptionsForm::BuildReportPage(TReportList* list, QMenu*& popup, QLabel* below)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    list->setParent(page);
    layout->addWidget(list, 1);
    // Only the hardware decoding page passes a label; it shows the adapter.
    if (below) layout->addWidget(below);
    popup = new QMenu(list);
    const TPage which = list == sListViewSys ? pgMainInfo : list == sListViewDX2 ? pgHardwareDecoding : pgMediaFilters;
    QAction* fill = popup->addAction(QString());
    popup->addSeparator();
    QAction* save = popup->addAction(QString());
    switch (which) {
    case pgMainInfo: connect(fill, &QAction::triggered, this, &TOptionsForm::mipGetMainInfoClick); break;
    case pgHardwareDecoding: connect(fill, &QAction::triggered, this, &TOptionsForm::mipGetDXVA2Click); break;
    default: connect(fill, &QAction::triggered, this, &TOptionsForm::mipGetDirectShowFiltersClick); break;
    }
    connect(save, &QAction::triggered, this, [this, which] { SaveReportClick(which); });
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, [this, which](const QPoint& pos) { ReportPopup(which, pos); });
    return page;
}

// This page is the text view itself. Its text comes from the host in SetHost and in RetranslateUi.
// The second font family is used where the first is not installed.
QWidget* TOptionsForm::BuildHotkeysPage()
{
    mmHotkeys = Named(new QPlainTextEdit, "mmHotkeys");
    mmHotkeys->setReadOnly(true);
    mmHotkeys->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font = mmHotkeys->font();
    font.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("DejaVu Sans")});
    mmHotkeys->setFont(font);
    mmHotkeys->setTabStopDistance(220);
    return mmHotkeys;
}

// Adding the first item to an empty combo box selects it and emits currentIndexChanged. The
// blockers keep those signals from reaching handlers that would write settings. Format items are
// added blank, so RetranslateUi can name them in place.
void TOptionsForm::FillLists()
{
    // Each blocker holds until the end of the function.
    const QSignalBlocker blocks[] = {QSignalBlocker(cbLang),      QSignalBlocker(cbLavSplitter),    QSignalBlocker(cbLavVideoDecoder),
                                     QSignalBlocker(cbLavAudioDecoder), QSignalBlocker(cbRecFileType), QSignalBlocker(cbFileType),
                                     QSignalBlocker(cbTimeOut),   QSignalBlocker(cbRecInetFileType), QSignalBlocker(cbRecInetDirectFileType)};
    for (const TLanguageInfo& language : TLanguageManager::Instance().AvailableLanguages()) cbLang->addItem(language.name, language.langId);
    cbLavSplitter->addItem(QStringLiteral("LAV Splitter Source"));
    cbLavVideoDecoder->addItems({QStringLiteral("LAV Video Decoder"), QString()});
    cbLavAudioDecoder->addItems({QStringLiteral("LAV Audio Decoder"), QString()});
    for (std::size_t i = 0; i < std::size(kRecFormats); ++i) cbRecFileType->addItem(QString());
    // Starts at 1, so this box has one item fewer than kRecFormats and leaves out WAV.
    for (std::size_t i = 1; i < std::size(kRecFormats); ++i) cbRecInetFileType->addItem(QString());
    for (std::size_t i = 0; i < std::size(kImageTypes); ++i) cbFileType->addItem(QString());
    // Ten choices, from 1000 to 10000 in steps of 1000.
    for (int ms = 1000; ms <= 10000; ms += 1000) cbTimeOut->addItem(QString::number(ms));
    cbRecInetDirectFileType->addItem(QString());
    cbLavSplitter->setCurrentIndex(0);
    cbRecInetDirectFileType->setCurrentIndex(0);
}

// Player holds the settings pages, with MIDI nested under Plugins; Diagnostics holds the three
// reports; Hotkeys stands alone. The items get their texts from RetranslateUi.
void TOptionsForm::FillTree()
{
    TreeView1->clear();
    const auto add = [this](QTreeWidgetItem* parent, int page) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeView1);
        item->setData(0, Qt::UserRole, page);
        return item;
    };
    QTreeWidgetItem* player = add(nullptr, pgPlayer);
    add(player, pgGeneral);
    add(player, pgPlayback);
    add(player, pgFilters);
    add(add(player, pgPlugins), pgMidi);
    add(player, pgCapture);
    add(player, pgNetwork);
    add(player, pgMisc);
    QTreeWidgetItem* diagnostics = add(nullptr, pgDiagnostics);
    add(diagnostics, pgMainInfo);
    add(diagnostics, pgHardwareDecoding);
    add(diagnostics, pgMediaFilters);
    add(nullptr, pgHotkeys);
    TreeView1->expandAll();
}

// ---- settings -------------------------------------------------------------------------------

void TOptionsForm::LoadSettings()
{
    // Handlers that check fLoading do not write while the controls are being filled.
    fLoading = true;
    CheckStoredOptions();
    ShowFoldersAndSoundFont();

    cbLang->setCurrentIndex(cbLang->findData(TLanguageManager::Instance().CurrentLanguage()));
    const auto index = [](const TOption& option, int count) {
        bool ok = false;
        const int i = ReadOption(option).toInt(&ok);
        // A stored value that is not a number, or lies outside 0 to count - 1, falls back to the
        // option's fallback. For example, "12" for the nine recording formats gives the fallback.
        // The fallback itself is not range-checked.
        return ok && i >= 0 && i < count ? i : QString::fromLatin1(option.fallback).toInt();
    };
    // A stored "0" selects System Default (index 1); any other value, or none, selects the LAV
    // decoder (index 0).
    cbLavVideoDecoder->setCurrentIndex(ReadOption(option::LAVVideoDecoder) == u"0" ? 1 : 0);
    cbLavAudioDecoder->setCurrentIndex(ReadOption(option::LAVAudioDecoder) == u"0" ? 1 : 0);
    // Done here because setCurrentIndex(0) on a list already at 0 emits nothing, so
    // cbLavDecoderChange would not update the buttons.
    for (auto [list, prop, def] : {std::tuple{cbLavVideoDecoder, sbLavVideoDecoderProp, sbLavVideoDecoderDef},
                                   std::tuple{cbLavAudioDecoder, sbLavAudioDecoderProp, sbLavAudioDecoderDef}}) {
        prop->setEnabled(list->currentIndex() == 0);
        def->setEnabled(list->currentIndex() == 0);
    }
    cbRecFileType->setCurrentIndex(index(option::RecFileType, cbRecFileType->count()));
    cbRecInetFileType->setCurrentIndex(index(option::RecInetFileType, cbRecInetFileType->count()));
    cbFileType->setCurrentIndex(index(option::ImageFileType, cbFileType->count()));
    // A stored timeout that is not among the ten items leaves no selection.
    cbTimeOut->setCurrentIndex(cbTimeOut->findText(ReadOption(option::TimeOut)));

    chbExtAudio->setChecked(Switch(option::ExtAudio, "1", "0"));
    chbSubtitles->setChecked(Switch(option::DirectVobSub, "1", "0"));
    chbExtSubtitles->setChecked(Switch(option::ExtSubtitles, "1", "0"));
    chbPlayFolder->setChecked(Switch(option::PlayFolder, "True", "False"));
    chbDrag->setChecked(Switch(option::DragMain, "True", "False"));
    chbGapless->setChecked(Switch(option::Gapless, "1", "0"));
    edJump->setText(ReadOption(option::Jump));
    chbSplitRecInet->setChecked(Switch(option::SplitRecInet, "1", "0"));
    chbMouseLeft->setChecked(Switch(option::MouseLeft, "1", "0"));
    chbMouseDouble->setChecked(Switch(option::MouseDouble, "1", "0"));
    chbDisableOpenDisc->setChecked(Switch(option::OpenDisc, "1", "0"));
    chbHistory->setChecked(Switch(option::RecentFiles, "1", "0"));
    chbMarquee->setChecked(Switch(option::Marquee, "1", "0"));
    chbPriority->setChecked(Switch(option::Priority, "1", "0"));
    // When both are stored as True, Dub wins. When neither is, What U Hear is chosen.
    if (ReadOption(option::Dub) == u"True") rbDub->setChecked(true);
    else if (ReadOption(option::RecOnly) == u"True") rbRecOnly->setChecked(true);
    else rbRec->setChecked(true);
    fLoading = false;
    // Runs after fLoading is cleared. fromClick is false, so nothing is written and the box stays
    // checked even if the system refuses; only the refusal label appears.
    if (chbPriority->isChecked()) ApplyPriority(true, false);
}

// Shows the stored folders and SoundFont details; it runs at load and again at every show.
void TOptionsForm::ShowFoldersAndSoundFont()
{
    edRecPath->setText(ReadOption(option::RecPath));
    edImagePath->setText(ReadOption(option::SaveImagePath));
    edRecInetPath->setText(ReadOption(option::RecInetPath));
    edSoundFontPath->setText(ReadOption(option::SoundFontPath));
    lbSFName->setText(ReadOption(option::SoundFontName));
    lbSFCopyright->setText(ReadOption(option::SoundFontCopyright));
    lbSFComment->setText(ReadOption(option::SoundFontComment));
}

void TOptionsForm::FormClose()
{
    // Runs first, so an empty or negative jump value is normalized before it is stored.
    edJumpExit();
    // The reports are cleared, so each new opening has to fill them again.
    for (TReportList* list : {sListViewSys, sListViewDX2, sListViewDSF}) list->clear();
    lbAdapter->clear();
    const auto on = [](const QCheckBox* box) { return BoolText(box->isChecked(), "1", "0"); };
    const auto yes = [](bool checked) { return BoolText(checked, "True", "False"); };
    const auto value = [](const TOption& option, const QString& text) { return TSettingValue{QLatin1String(option.section), QLatin1String(option.key), text}; };
    std::vector<TSettingValue> values = {
        value(option::OpenDisc, on(chbDisableOpenDisc)),  value(option::MouseLeft, on(chbMouseLeft)),
        value(option::MouseDouble, on(chbMouseDouble)),   value(option::Jump, edJump->text()),
        value(option::SplitRecInet, on(chbSplitRecInet)), value(option::Rec, yes(rbRec->isChecked())),
        value(option::Dub, yes(rbDub->isChecked())),      value(option::RecOnly, yes(rbRecOnly->isChecked())),
        value(option::DirectVobSub, on(chbSubtitles)),    value(option::ExtSubtitles, on(chbExtSubtitles)),
        value(option::ExtAudio, on(chbExtAudio)),         value(option::PlayFolder, yes(chbPlayFolder->isChecked())),
        value(option::DragMain, yes(chbDrag->isChecked())),
    };
    // A raise the system refused is not stored.
    if (fPriorityRefusal.isEmpty()) values.push_back(value(option::Priority, on(chbPriority)));
    // Every value collected above is written in one call.
    WriteSettings(values);
}

void TOptionsForm::FormDestroy()
{
    // Skipped when no language is selected. chbHistory's checked state is stored only here,
    // because chbHistoryClick stores only an unchecking.
    if (const QVariant id = cbLang->currentData(); id.isValid()) WriteOption(option::LangID, QString::number(id.toInt()));
    WriteOption(option::RecentFiles, BoolText(chbHistory->isChecked(), "1", "0"));
}

// ---- window events --------------------------------------------------------------------------

void TOptionsForm::RetranslateUi()
{
    // Hints become tooltips. Captions go by widget type: QLabel, QGroupBox, and QAbstractButton,
    // which covers the check boxes, radio buttons, push buttons and tool buttons. A captioned
    // widget of any other type keeps its text.
    setWindowTitle(tr("Options"));
    for (const TText& text : fTexts) {
        const QString translated = tr(text.english);
        if (text.hint) text.widget->setToolTip(translated);
        else if (auto* label = qobject_cast<QLabel*>(text.widget)) label->setText(translated);
        else if (auto* group = qobject_cast<QGroupBox*>(text.widget)) group->setTitle(translated);
        else if (auto* button = qobject_cast<QAbstractButton*>(text.widget)) button->setText(translated);
    }
    // Item texts change in place, so every list keeps its selection through a language switch.
    cbLavVideoDecoder->setItemText(1, tr("System Default"));
    cbLavAudioDecoder->setItemText(1, tr("System Default"));
    for (int i = 0; i < int(std::size(kRecFormats)); ++i) cbRecFileType->setItemText(i, tr(kRecFormats[i]));
    // Item i - 1 gets entry i, so this box's item 0 is "MP3: 32 kbit/s".
    for (int i = 1; i < int(std::size(kRecFormats)); ++i) cbRecInetFileType->setItemText(i - 1, tr(kRecFormats[i]));
    for (int i = 0; i < int(std::size(kImageTypes)); ++i) cbFileType->setItemText(i, tr(kImageTypes[i]));
    cbRecInetDirectFileType->setItemText(0, tr("As-Is (direct stream recording)"));
    const QString pageNames[kPageCount] = {NamedText("SPlayer"),           NamedText("SPageGeneral"), NamedText("SPagePlayback"),
                                           NamedText("SPageFilters"),      NamedText("SPagePlugins"), QStringLiteral("MIDI"),
                                           NamedText("SPageCapture"),      NamedText("SPageNetwork"), NamedText("SPageMisc"),
                                           tr("Diagnostics"),              NamedText("SMainInfo"),    tr("Hardware Decoding"),
                                           NamedText("SDirectShowFilters"), NamedText("SHotkeys")};
    // Each item's stored page number indexes pageNames, whose order has to match TPage.
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it) (*it)->setText(0, pageNames[(*it)->data(0, Qt::UserRole).toInt()]);
    if (QTreeWidgetItem* current = TreeView1->currentItem()) lbTitle->setText(current->text(0));
    for (TReportList* list : {sListViewSys, sListViewDX2, sListViewDSF}) list->RetranslateHeaders();
    const auto setPopup = [this](QMenu* menu, const char* fill, const char* save) {
        const QList<QAction*> actions = menu->actions();
        // The fill action comes first and the save action last, the two positions BuildReportPage
        // gave them.
        actions.first()->setText(tr(fill));
        actions.last()->setText(tr(save));
    };
    setPopup(PopupMenu1, QT_TR_NOOP("Get Main Info"), QT_TR_NOOP("Save as HTML Document"));
    setPopup(PopupMenu3, QT_TR_NOOP("Get Info about Hardware Decoding"), QT_TR_NOOP("Save table as HTML Document"));
    setPopup(PopupMenu4, QT_TR_NOOP("Get Info about Media Filters"), QT_TR_NOOP("Save table as HTML Document"));
    // A refusal shown before a language switch is rewritten in the new language. An empty refusal
    // stays empty, so storing of the priority is unaffected.
    if (!fPriorityRefusal.isEmpty()) {
        fPriorityRefusal = tr("The system refused to raise the priority: it needs the CAP_SYS_NICE privilege or a higher nice limit.");
        lbPriorityRefused->setText(fPriorityRefusal);
    }
    if (fHost) mmHotkeys->setPlainText(fHost->KeyboardShortcutsText());
}

void TOptionsForm::showEvent(QShowEvent* event)
{
    // The stay-on-top style over an always-on-top or full-screen main window is set by whoever
    // shows the window, before it shows (a flag changed now would hide it again).
    CheckStoredFoldersAndSoundFont();
    // The path fields and SoundFont labels are refilled from storage each time the window is
    // shown.
    ShowFoldersAndSoundFont();
    TOndarixForm::showEvent(event);
}

void TOptionsForm::hideEvent(QHideEvent* event)
{
    TOndarixForm::hideEvent(event);
    // Hides that come from the window system are skipped; only a hide made by code (close or hide)
    // stores the settings.
    if (event->spontaneous()) return;
    FormClose();
}

void TOptionsForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape goes through close, so the settings are stored as with the Close button.
        close();
        return;
    }
    TOndarixForm::keyPressEvent(event);
}

// Page numbers are unique in the tree, so at most one item matches. Selecting it fires
// TreeView1Change.
void TOptionsForm::ShowPage(TPage page)
{
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == page) TreeView1->setCurrentItem(*it);
}

TOptionsForm::TPage TOptionsForm::CurrentPage() const { return TPage(fPages->currentIndex()); }

void TOptionsForm::TreeView1Change()
{
    QTreeWidgetItem* item = TreeView1->currentItem();
    // The current item is null, for example, while the tree is cleared.
    if (!item) return;
    fPages->setCurrentIndex(item->data(0, Qt::UserRole).toInt());
    lbTitle->setText(item->text(0));
}

// ---- immediate effects ----------------------------------------------------------------------

void TOptionsForm::cbSkinChange()
{
    const QString chosen = cbSkin->currentText();
    // Nothing happens while loading, without a host, for an empty name, or when the chosen skin is
    // already in use.
    if (fLoading || chosen.isEmpty() || !fHost || chosen == fHost->CurrentSkin()) return;
    fHost->ApplySkin(chosen);
    WriteOption(option::Skin, chosen);
}

void TOptionsForm::cbLangChange()
{
    const QVariant chosen = cbLang->currentData();
    // Nothing happens while loading, for an item without an id, or when the chosen language is
    // already current. The id is stored before the switch.
    if (fLoading || !chosen.isValid() || chosen.toInt() == TLanguageManager::Instance().CurrentLanguage()) return;
    WriteOption(option::LangID, QString::number(chosen.toInt()));
    TLanguageManager::Instance().SwitchLanguage(chosen.toInt());
    // Windows retranslate from the language change event Qt posts; the main window's extras follow.
    if (fHost) fHost->LanguageSwitched();
}

void TOptionsForm::bbAssClick()
{
    const TAssociationPlan plan = PlanFileAssociations();
    // Without the tool, only an install hint is shown.
    if (!plan.tool) {
        ShowOndarixTaskDialog(this, QMessageBox::Ok, tr("Install xdg-utils to choose the default programs for file types."),
                              tr("Associations"), TTaskDialogIcon::Warning);
        return;
    }
    if (ShowOndarixTaskDialog(this, QMessageBox::Ok | QMessageBox::Cancel,
                              tr("Ondarix will open these %1 file types by default:\n%2").arg(plan.mimeTypes.size()).arg(plan.mimeTypes.join(u' ')),
                              tr("Associations"), TTaskDialogIcon::None) != QMessageBox::Ok)
        return;
    const TAssociationResult result = ApplyFileAssociations(plan);
    // The counts compare the changed types with all planned types. Any failures are listed, and
    // the icon changes to a warning.
    ShowOndarixTaskDialog(this, QMessageBox::Ok,
                          tr("%1 of %2 file types now open with Ondarix.").arg(result.changed.size()).arg(plan.mimeTypes.size()) +
                              (result.failed.isEmpty() ? QString() : u'\n' + tr("Not changed: %1").arg(result.failed.join(u' '))),
                          tr("Associations"), result.failed.isEmpty() ? TTaskDialogIcon::Information : TTaskDialogIcon::Warning);
}

void TOptionsForm::cbLavDecoderChange(QComboBox* list, QToolButton* prop, QToolButton* def, const char* key)
{
    const bool own = list->currentIndex() == 0;
    prop->setEnabled(own);
    def->setEnabled(own);
    // Index 0, the LAV decoder, is stored as "1" and System Default as "0", matching how
    // LoadSettings reads it back.
    if (!fLoading) WriteSetting(kGlobal, QLatin1String(key), BoolText(own, "1", "0"));
}

void TOptionsForm::sbLavPropClick(int filter)
{
    // Our splitter and decoders have no property pages: their stored settings are shown.
    const QComboBox* lists[] = {cbLavSplitter, cbLavVideoDecoder, cbLavAudioDecoder};
    const QString key = LavFilterKey(TLavFilter(filter));
    QStringList lines;
    // Lists the values of the filter's key and of its "\Formats" subkey. A value that cannot be
    // read shows as 0.
    for (const QString& sub : {QString(), QStringLiteral("\\Formats")})
        for (const QString& name : RegistryValueNames(key + sub))
            lines << name + QStringLiteral(" = ") + QString::number(ReadRegistryValue(key + sub, name).value_or(0));
    ShowOndarixTaskDialog(this, QMessageBox::Ok, lines.isEmpty() ? tr("No settings are stored; the defaults apply.") : lines.join(u'\n'),
                          lists[filter]->itemText(0), TTaskDialogIcon::Information);
}

void TOptionsForm::sbLavDefClick(int filter)
{
    // Indexed by the same 0, 1, 2 order as the filter rows.
    static constexpr TTextName titles[] = {"SRestoreLAVSplitter", "SRestoreLAVVideo", "SRestoreLAVAudio"};
    if (ShowOndarixTaskDialog(this, QMessageBox::Ok | QMessageBox::Cancel, QString(), NamedText(titles[filter]), TTaskDialogIcon::None) !=
        QMessageBox::Ok)
        return;
    if (!RestoreLavFilterDefaults(TLavFilter(filter)))
        ShowOndarixTaskDialog(this, QMessageBox::Ok, RegistryFilePath(), tr("The settings cannot be saved"), TTaskDialogIcon::Error);
}

void TOptionsForm::edJumpExit()
{
    QString text = edJump->text();
    // An empty field becomes the default 5000. A field containing "-" loses its first character,
    // so "-300" becomes "300". The text is set again only when it changed.
    if (text.isEmpty()) text = QStringLiteral("5000");
    else if (text.contains(u'-')) text.remove(0, 1);
    if (text != edJump->text()) edJump->setText(text);
}

void TOptionsForm::SelectFolder(TFolder which)
{
    // Both arrays are indexed by TFolder: Recording, Snapshots and StreamRecording map to the
    // recording, snapshot and stream recording fields, in that order.
    static constexpr TTextName prompts[] = {"SPathRec", "SPathSnapshots", "SPathInetRec"};
    QLineEdit* fields[] = {edRecPath, edImagePath, edRecInetPath};
    const QString folder = QFileDialog::getExistingDirectory(this, NamedText(prompts[int(which)]), fields[int(which)]->text());
    if (!folder.isEmpty()) SetFolder(which, folder);
}

void TOptionsForm::SetFolder(TFolder which, const QString& folder)
{
    QLineEdit* fields[] = {edRecPath, edImagePath, edRecInetPath};
    // The folder as WithDelimiter returns it is both shown and stored, immediately.
    const QString value = WithDelimiter(folder);
    fields[int(which)]->setText(value);
    WriteOption(FolderOption(which), value);
}

void TOptionsForm::rbModeClick()
{
    // 111 when What U Hear is chosen, 55 for the two device modes.
    if (fHost) fHost->SetPeakMeterWidth(rbRec->isChecked() ? 111 : 55);
}

void TOptionsForm::sbDevSoundClick()
{
    // StartDesktopTool is given a list of tools; a false result shows the install hint.
    const auto started = StartDesktopTool(RecordingDeviceTools());
    if (!started)
        ShowOndarixTaskDialog(this, QMessageBox::Ok, tr("Install pavucontrol (PulseAudio Volume Control) to configure the recording devices."),
                              tr("No sound settings tool is installed"), TTaskDialogIcon::Warning);
}

void TOptionsForm::sbProxyClick()
{
    const auto started = StartDesktopTool(ProxySettingsTools());
    if (!started)
        ShowOndarixTaskDialog(this, QMessageBox::Ok,
                              tr("Install the network settings of your desktop (gnome-control-center or KDE's systemsettings) to change the proxy."),
                              tr("No network settings tool is installed"), TTaskDialogIcon::Warning);
}

void TOptionsForm::chbSplitRecInetClick()
{
    // Takes effect on the host at once; the box is stored with the rest in FormClose.
    if (fHost) fHost->SetStreamSplit(chbSplitRecInet->isChecked());
}

void TOptionsForm::chbPlayFolderClick()
{
    // Stored at once too: Previous and Next are evaluated from the setting.
    WriteOption(option::PlayFolder, BoolText(chbPlayFolder->isChecked(), "True", "False"));
    // Told to the host after the option is written.
    if (fHost) fHost->PlayFolderChanged();
}

// Stored at once: the player reads it near the end of every audio file.
void TOptionsForm::chbGaplessClick() { WriteOption(option::Gapless, BoolText(chbGapless->isChecked(), "1", "0")); }

void TOptionsForm::chbPriorityClick() { ApplyPriority(chbPriority->isChecked(), true); }

void TOptionsForm::ApplyPriority(bool aboveNormal, bool fromClick)
{
    const TPriorityResult result = SetProcessPriorityAboveNormal(aboveNormal);
    // On success any earlier refusal is cleared and hidden. Only a click stores the new choice.
    if (result == TPriorityResult::Set) {
        fPriorityRefusal.clear();
        lbPriorityRefused->hide();
        if (fromClick) WriteOption(option::Priority, BoolText(aboveNormal, "1", "0"));
        return;
    }
    // The refusal text is set only for the first refusal. A result that is neither Set nor Refused
    // shows no label at all.
    if (result == TPriorityResult::Refused && fPriorityRefusal.isEmpty()) {
        fPriorityRefusal = tr("The system refused to raise the priority: it needs the CAP_SYS_NICE privilege or a higher nice limit.");
        lbPriorityRefused->setText(fPriorityRefusal);
        lbPriorityRefused->show();
    }
    // The box shows what is in effect; the stored choice stays as it was.
    if (fromClick) {
        // Blocked, so no handler reacts to the box being set back to the state that is still in
        // effect.
        const QSignalBlocker block(chbPriority);
        chbPriority->setChecked(!aboveNormal);
    }
}

QString TOptionsForm::PriorityRefusal() const { return fPriorityRefusal; }

void TOptionsForm::chbDisableOpenDiscClick()
{
    const bool disabled = chbDisableOpenDisc->isChecked();
    if (fHost) fHost->SetOpenDiscDisabled(disabled);
    // Told to the host first, then stored.
    WriteOption(option::OpenDisc, BoolText(disabled, "1", "0"));
}

void TOptionsForm::chbHistoryClick()
{
    if (chbHistory->isChecked()) return; // stored when the window is destroyed
    // Unchecking stores "0" at once and clears the host's list of recent files.
    WriteOption(option::RecentFiles, QStringLiteral("0"));
    if (fHost) fHost->ClearRecentFiles();
}

void TOptionsForm::chbMarqueeClick()
{
    const bool disabled = chbMarquee->isChecked();
    WriteOption(option::Marquee, BoolText(disabled, "1", "0"));
    // Stored first, then told to the host.
    if (fHost) fHost->SetMarqueeDisabled(disabled);
}

void TOptionsForm::sbSFAddClick()
{
    const QString current = edSoundFontPath->text();
    // Opens in the folder of the current SoundFont, or in the dialog's default folder when none is
    // set.
    const QString file = QFileDialog::getOpenFileName(this, QString(), current.isEmpty() ? QString() : QFileInfo(current).absolutePath(),
                                                      QStringLiteral("SoundFont (*.sf2)"));
    if (!file.isEmpty()) SetSoundFont(file);
}

void TOptionsForm::SetSoundFont(const QString& fileName)
{
    const std::optional<TSoundFontInfo> info = ReadSoundFontInfo(fileName);
    // An unreadable file clears the stored SoundFont entirely before the error appears.
    if (!info) {
        ClearSoundFont();
        ShowOndarixTaskDialog(this, QMessageBox::Ok, ReadableName(fileName), NamedText("SSoundFontNotFound"), TTaskDialogIcon::Error);
        return;
    }
    QString comment = info->comment;
    // Replacing "\r\n" first turns each line break into one space, not two, so "a\r\nb" becomes "a
    // b".
    comment.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ').replace(u'\r', u' ');
    edSoundFontPath->setText(fileName);
    lbSFName->setText(info->name);
    lbSFCopyright->setText(info->copyright);
    lbSFComment->setText(comment);
    // The four values are written together under Global, using only the options' keys.
    WriteSettings({{kGlobal, QLatin1String(option::SoundFontPath.key), fileName},
                   {kGlobal, QLatin1String(option::SoundFontName.key), info->name},
                   {kGlobal, QLatin1String(option::SoundFontCopyright.key), info->copyright},
                   {kGlobal, QLatin1String(option::SoundFontComment.key), comment}});
}

// Empties the four fields on screen and writes the same four settings as empty strings.
void TOptionsForm::ClearSoundFont()
{
    edSoundFontPath->clear();
    for (QLabel* label : {lbSFName, lbSFCopyright, lbSFComment}) label->clear();
    WriteSettings({{kGlobal, QLatin1String(option::SoundFontPath.key), QString()},
                   {kGlobal, QLatin1String(option::SoundFontName.key), QString()},
                   {kGlobal, QLatin1String(option::SoundFontCopyright.key), QString()},
                   {kGlobal, QLatin1String(option::SoundFontComment.key), QString()}});
}

// ---- diagnostics ----------------------------------------------------------------------------

void TOptionsForm::mipGetMainInfoClick()
{
    // The wait cursor covers the synchronous collection of rows, and the list is emptied before it
    // is refilled.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    sListViewSys->clear();
    for (const TInfoRow& row : MainInfoRows()) sListViewSys->AddRow({row.caption, row.value});
    QApplication::restoreOverrideCursor();
}

void TOptionsForm::mipGetDXVA2Click()
{
    sListViewDX2->clear();
    lbAdapter->clear();
    const TVaDecoders decoders = QueryVaDecoders();
    for (const TVaDecoderMode& mode : decoders.modes) sListViewDX2->AddRow({mode.identifier, mode.name, mode.description});
    // An empty adapter name shows "no hardware decoder" instead.
    lbAdapter->setText(decoders.adapter.isEmpty() ? tr("no hardware decoder") : decoders.adapter);
}

void TOptionsForm::mipGetDirectShowFiltersClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    sListViewDSF->clear();
    for (const TGstFilterRow& row : InstalledGstFilters()) sListViewDSF->AddRow({row.name, row.factory, row.merit, row.file, row.version});
    // Sorted by name once all rows are added.
    sListViewDSF->SortByColumn(0);
    QApplication::restoreOverrideCursor();
}

void TOptionsForm::ReportPopup(TPage page, const QPoint& pos)
{
    TReportList* list = page == pgMainInfo ? sListViewSys : page == pgHardwareDecoding ? sListViewDX2 : sListViewDSF;
    QMenu* menu = page == pgMainInfo ? PopupMenu1 : page == pgHardwareDecoding ? PopupMenu3 : PopupMenu4;
    // Filling is offered only while the list is empty, and saving only while it has rows. A filled
    // list is refilled only after FormClose empties it.
    menu->actions().first()->setEnabled(list->RowCount() == 0);
    menu->actions().last()->setEnabled(list->RowCount() > 0);
    menu->popup(list->viewport()->mapToGlobal(pos));
}

void TOptionsForm::SaveReportClick(TPage page)
{
    QString proposed = page == pgMainInfo ? QStringLiteral("MainInfo") : page == pgMediaFilters ? QStringLiteral("MediaFilters") : QString();
    // The hardware report's file name includes the adapter text when there is one.
    if (page == pgHardwareDecoding) proposed = lbAdapter->text().isEmpty() ? QStringLiteral("HardwareDecoding") : QStringLiteral("HardwareDecoding-") + lbAdapter->text();
    // Slashes would make subfolders, so an adapter "A/B" gives "HardwareDecoding-A_B.html" in the
    // home folder.
    proposed.replace(u'/', u'_');
    QFileDialog dialog(this, QString(), QDir::home().filePath(proposed + QStringLiteral(".html")), QStringLiteral("HTML Document (*.html)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("html"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    // SaveReportHtml reports failures itself, so only success needs a dialog here.
    if (SaveReportHtml(page, dialog.selectedFiles().first()))
        ShowOndarixTaskDialog(this, QMessageBox::Ok, NamedText("SSuccessfullySaved"), NamedText("SSuccessfully"), TTaskDialogIcon::Information);
}

bool TOptionsForm::SaveReportHtml(TPage page, const QString& fileName)
{
    TReportList* list = page == pgMainInfo ? sListViewSys : page == pgHardwareDecoding ? sListViewDX2 : sListViewDSF;
    // Only the hardware report includes the adapter in its HTML.
    const std::optional<QString> adapter = page == pgHardwareDecoding ? std::optional(lbAdapter->text()) : std::nullopt;
    // Creates the target folder first, in case a typed path names folders that do not exist.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QString error;
    if (WriteFileAtomically(fileName, ReportHtml(list->Headers(), list->Rows(), adapter), &error)) return true;
    ShowOndarixTaskDialog(this, QMessageBox::Ok, error, tr("The table cannot be saved"), TTaskDialogIcon::Error);
    return false;
}
