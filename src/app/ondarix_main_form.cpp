/*
 * Builds and runs the main window: the video area sits above the control panel, with the command
 * set, its menu and keyboard, and the controllers for playback, recording, recent files and window
 * modes. The playlist, the stream windows and the tag editor are joined later by the Attach
 * methods, which must run after the constructor. The open commands and drops check for the
 * playlist bridge and do nothing without it. Commands run lambdas connected by id, and the panel's
 * buttons trigger the same actions. Closing goes through closeEvent or RequestExit into
 * CloseSequence, which runs once and stores the state before the event loop ends.
 */
#include "app/ondarix_main_form.h"


#include "app/accessible_names.h"
#include "app/control_panel.h"
#include "app/dvd_menu_view.h"
#include "app/device_menus.h"
#include "app/info_panel.h"
#include "app/main_commands.h"
#include "app/main_keyboard.h"
#include "app/filter_pages.h"
#include "app/main_menu.h"
#include "app/now_playing.h"
#include "app/medium_menu_view.h"
#include "app/main_stored_state.h"
#include "app/level_meters.h"
#include "app/marquee.h"
#include "app/mpris_bridge.h"
#include "app/open_commands.h"
#include "app/open_disc_menu.h"
#include "app/picture_button.h"
#include "app/playback_controller.h"
#include "app/playlist_bridge.h"
#include "app/recent_files.h"
#include "app/record_controller.h"
#include "app/skin_style_sheet.h"
#include "app/skin_table.h"
#include "app/tag_editor_bridge.h"
#include "app/video_area.h"
#include "app/window_modes.h"
#include "engine/address_scheme.h"
#include "engine/dropped_names.h"
#include "engine/player.h"
#include "lists/local_file_dialog.h"
#include "lists/open_url_form.h"
#include "lists/playlist_form.h"
#include "lists/playlist_model.h"
#include "platform/desktop/udisks_discs.h"
#include "lists/url_form.h"
#include "platform/store/local_name.h"
#include "platform/store/options.h"
#include "platform/store/settings_store.h"
#include "platform/texts/language_manager.h"
#include "platform/texts/named_texts.h"
#include "platform/ui/task_dialog.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLoggingCategory>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {
Q_LOGGING_CATEGORY(lcMain, "ondarix.main")
// The designed client area: the full layout's control panel under a 160-pixel video area.
constexpr QSize kDesignedClient(462, 314);
const QString kGlobal = QStringLiteral("Global");

QFont DesignedFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
    font.setPointSize(8);
    return font;
}
} // namespace

// The commands must exist before the menu, the keyboard and the controllers that bind to them, and
// fPlayback must exist before the record and filter connections that reach its player.
TOndarixMainForm::TOndarixMainForm(QWidget* parent) : TOndarixForm(QString(), parent, Qt::Window)
{
    setObjectName(QStringLiteral("TOndarixMainForm"));
    setFont(DesignedFont());
    VideoRenderer = new TVideoArea(this);
    sPanel1 = new TControlPanel(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(VideoRenderer, 1);
    layout->addWidget(sPanel1);

    fCommands = new TMainCommands(this);
    fMenu = new TMainMenu(*fCommands, this);
    new TMainKeyboard(*this, *fCommands);

    // The window never gets narrower than designed nor lower than the full control panel.
    setMinimumSize(kDesignedClient.width(), TControlPanel::kFullHeight);
    resize(kDesignedClient);
    // Centres the designed size on the primary screen's free area; without a screen the window
    // keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // A first start stores the language in effect, so later starts read the same one back.
    if (ReadSetting(QStringLiteral("Language"), QStringLiteral("LangID")).isEmpty())
        WriteSetting(QStringLiteral("Language"), QStringLiteral("LangID"), QString::number(TLanguageManager::Instance().CurrentLanguage()));
    RestoreMainWindowState(*this, *fCommands, *sPanel1);
    fRecentFiles = new TRecentFiles(*fMenu->Submenu(QStringLiteral("mipRecentFiles")), *fMenu->Entry(QStringLiteral("mipClearList")), this);
    connect(fRecentFiles, &TRecentFiles::chosen, this, &TOndarixMainForm::OpenRecentFile);
    fPlayback = new TPlaybackController(*this, *fCommands, *sPanel1, *VideoRenderer, *fRecentFiles);
    fPlayback->SetAudioMenu(fMenu->Submenu(QStringLiteral("mipAudio")));
    fPlayback->SetDvdMenuView(new TDvdMenuView(*fMenu, *fCommands, fPlayback->Player(), fPlayback->VideoWindow(), this));
    fPlayback->SetMenuView(new TMediumMenuView(*fMenu, this));
    fModes = new TWindowModes(*this);
    auto* meters = new TLevelMeters(*sPanel1->pbPeakMeter, *sPanel1->pbPeakMeterCap, this);
    fDeviceMenus = new TDeviceMenus(*sPanel1->pbPeakMeter, *sPanel1->pbPeakMeterCap, *meters, this);
    fRecord = new TRecordController(*this, *sPanel1);
    // The source is asked for when it is needed, so recording follows whatever the player streams
    // at that moment.
    fRecord->SetStreamSource([this] { return fPlayback->Player().StreamSource(); });
    connect(fPlayback, &TPlaybackController::recordingMustStop, fRecord, &TRecordController::StopRecording);
    connect(fPlayback, &TPlaybackController::filterChosen, this, [this](const QString& name) {
        ShowFilterPropertyPage(this, fPlayback->Player().Graph(), name);
    });
    fCommands->Connect(TCommandId::miaAudioMixer, [this] { ShowAudioMixerPage(this, fPlayback->Player().Graph()); });
    // The close ends every capture, each file finished, before the settings are stored.
    connect(this, &TOndarixMainForm::closing, fRecord, &TRecordController::StopRecording);
    ConnectCommands();
    ConnectButtons();
    setAcceptDrops(true);
    FinishCreate();
}

TOndarixMainForm::~TOndarixMainForm() = default;

void TOndarixMainForm::AttachPlaylist(TPlaylistForm& playlist)
{
    // Must run before AttachTagEditor, AttachStreamWindows and BatchTarget, which all use fBridge
    // without checking it.
    fBridge = std::make_unique<TPlaylistBridge>(playlist, fPlayback->Player(), *fCommands->Action(TCommandId::miaMediaInfo), this);
    fBridge->OnCueSheetOpened([this](const QString& audio, const QString& sheet) { fPlayback->NowPlaying().RememberCueSheet(audio, sheet); });
    // Desktop controls see the player and its playlist once both exist.
    fMpris = new TMprisBridge(*this, playlist.Model());
    // The taskbar button counts the playlist's rows.
    const TPlaylistModel& rows = playlist.Model();
    // Counting on every insert, removal and reset keeps the taskbar count equal to rowCount; the
    // first call covers rows that are already there.
    const auto countRows = [this, &rows] { fPlayback->Taskbar().SetCount(rows.rowCount()); };
    connect(&rows, &QAbstractItemModel::rowsInserted, this, countRows);
    connect(&rows, &QAbstractItemModel::rowsRemoved, this, countRows);
    connect(&rows, &QAbstractItemModel::modelReset, this, countRows);
    countRows();
    // The disc menu reads mount points from the process's mountinfo and watches discs over the
    // system bus; a chosen folder plays as a DVD folder through the bridge.
    new TOpenDiscMenu(*fMenu->Submenu(QStringLiteral("mipOpenDisc")), [this](const QString& folder) { fBridge->PlayDvdFolder(folder); },
                      QStringLiteral("/proc/self/mountinfo"), new TUDisksDiscs(QDBusConnection::systemBus(), this), this);
}

void TOndarixMainForm::AttachTagEditor(TWindowOnFirstUse<TMP3TagForm>& editor, TPlaylistForm& playlist)
{
    fTagEditor = std::make_unique<TTagEditorBridge>(editor, playlist, fPlayback->Player(), *this);
    // Both the playlist's request for a given path and the menu command go through fTagEditor.
    fBridge->SetTagEditor([this](const QString& path) { fTagEditor->ShowFor(path); });
    fCommands->Connect(TCommandId::miaTagEditor, [this] { fTagEditor->miaTagEditorExecute(); });
}

void TOndarixMainForm::AttachStreamWindows(TUrlForm& catalog, TOpenUrlForm& openUrl)
{
    fBridge->SetCatalog(&catalog);
    openUrl.SetCatalog(&catalog);
    TPlayer& player = fPlayback->Player();
    fCommands->Connect(TCommandId::miaOpenURL, [&player, &openUrl] {
        // Closes what plays only once an address was given.
        if (const QString address = openUrl.Execute(); IsStreamAddress(address)) player.PlayURL(address);
    });
    // An empty address leaves the player alone; any other is played without the IsStreamAddress
    // check the open-address window gets.
    fCommands->Connect(TCommandId::miaCatalog, [&player, &catalog] {
        if (const QString address = catalog.Execute(); !address.isEmpty()) player.PlayURL(address);
    });
}

// Valid only after AttachPlaylist, since fBridge is dereferenced unchecked.
IBatchTarget& TOndarixMainForm::BatchTarget() const { return *fBridge; }

void TOndarixMainForm::PrepareResume()
{
    if (fBridge) fBridge->PrepareResume();
}

// Reapplies every text for the current language; the title stays the program's name in all of
// them, and the state hints are rebuilt from the new texts.
void TOndarixMainForm::RetranslateUi()
{
    setWindowTitle(QStringLiteral("Ondarix"));
    fCommands->Retranslate(TLanguageManager::Instance().CurrentLanguage());
    fMenu->Retranslate();
    sPanel1->Retranslate();
    VideoRenderer->Retranslate();
    SetStateHints(*sPanel1);
}

void TOndarixMainForm::ConnectCommands()
{
    // Exit goes through close, so it meets the same refusal closeEvent gives while a stream is
    // opening.
    fCommands->Connect(TCommandId::miaExit, [this] { close(); });
    fCommands->Connect(TCommandId::miaOpenFile, [this] { miaOpenFileExecute(); });
    fCommands->Connect(TCommandId::miaOpenFolder, [this] { miaOpenFolderExecute(); });
    fCommands->Connect(TCommandId::miaFreeScale, [this] { miaFreeScaleExecute(); });
    fCommands->Connect(TCommandId::miaAlwaysOnTop, [this] { miaAlwaysOnTopExecute(); });
}

void TOndarixMainForm::ConnectButtons()
{
    // Buttons that stand for a command run it and follow its enabled state.
    const struct {
        TPictureButton* button;
        TCommandId command;
    } buttons[] = {
        {sPanel1->sbpBoost, TCommandId::miaBoost},   {sPanel1->sbpEQ, TCommandId::miaEqualizer},
        {sPanel1->sbColorControl, TCommandId::miaColor}, {sPanel1->sbpRepeat, TCommandId::miaRepeat},
        {sPanel1->sbPlaylist, TCommandId::miaPlayList},
    };
    for (const auto& b : buttons) {
        QAction* action = fCommands->Action(b.command);
        connect(b.button, &QToolButton::clicked, action, &QAction::trigger);
        const auto follow = [button = b.button, action] { button->setEnabled(action->isEnabled()); };
        connect(action, &QAction::changed, b.button, follow);
        follow();
    }
    // The audio-mixer button is enabled by the medium (its decoder offers a mixer), not by the
    // command; while disabled its hint names the decoder instead.
    connect(sPanel1->sbAudioMixer, &QToolButton::clicked, fCommands->Action(TCommandId::miaAudioMixer), &QAction::trigger);
    // Its hint names the audio decoder while a file plays; the command's caption names it otherwise.
    sPanel1->sbAudioMixer->setProperty(kAccessibleFallback, fCommands->Action(TCommandId::miaAudioMixer)->text());
    connect(sPanel1->sPanel4->mMarquee, &TMarquee::clicked, this, &TOndarixMainForm::mMarqueeClick);
    // The menu opens below the button with its right edge on the button's right edge: a 24-pixel
    // button and a 180-pixel menu put it at x = −156 from the button.
    connect(VideoRenderer->sbMainMenu, &QToolButton::clicked, this, [this] {
        const QWidget* button = VideoRenderer->sbMainMenu;
        PopupMainMenu(button->mapToGlobal(QPoint(button->width() - fMenu->Root()->sizeHint().width(), button->height())));
    });
}

void TOndarixMainForm::SetFullLayout(bool full) { sPanel1->SetFullLayout(full); }

// An unknown name changes nothing and returns false, so fSkinName keeps the last skin that
// applied.
bool TOndarixMainForm::ApplySkin(const QString& name)
{
    const auto skin = FindSkin(name);
    if (!skin) return false;
    fSkinName = name;
    ApplySkinToApplication(*skin);
    sPanel1->ApplySkin(*skin);
    return true;
}

void TOndarixMainForm::PopupMainMenu(const QPoint& globalPos) { fMenu->Root()->popup(globalPos); }

void TOndarixMainForm::contextMenuEvent(QContextMenuEvent* event) { PopupMainMenu(event->globalPos()); }

void TOndarixMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls() || event->mimeData()->hasText()) event->acceptProposedAction();
}

void TOndarixMainForm::dropEvent(QDropEvent* event)
{
    QStringList names;
    QString address;
    // Every local file is collected, but of the other URLs only the first stream address is kept.
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) names << LocalNameFromFileUrl(url);
        else if (address.isEmpty() && IsStreamAddress(url.toString())) address = url.toString();
    }
    // Dropped text is an address to play; text without a scheme does nothing.
    if (names.isEmpty() && address.isEmpty() && event->mimeData()->hasText()) address = event->mimeData()->text().trimmed();
    event->acceptProposedAction();
    // Files win: when files were dropped too, the address is ignored.
    if (names.isEmpty() && !address.isEmpty()) {
        QTimer::singleShot(0, this, [this, address] { fPlayback->Player().PlayURL(address); });
        return;
    }
    // Folder scans and the start of playback take a while: the drag source gets its answer first.
    if (!names.isEmpty()) QTimer::singleShot(0, this, [this, names] { OpenDropped(names); });
}

void TOndarixMainForm::OpenDropped(const QStringList& names)
{
    if (!fBridge) return;
    // Playback starts unless DragMain is exactly "False"; when it is unset, playback starts too.
    const bool startPlayback = ReadSetting(kGlobal, QStringLiteral("DragMain")) != u"False";
    try {
        OpenDroppedNames(names, startPlayback, *fBridge);
    } catch (const std::exception& e) {
        qCWarning(lcMain) << "opening dropped names failed:" << e.what();
    }
}

void TOndarixMainForm::showEvent(QShowEvent* event)
{
    // The skin is applied at the first show only, once the window and its panel exist; later shows
    // keep whatever skin was chosen.
    if (!fSkinApplied) {
        fSkinApplied = true;
        ApplySkin(ReadOption(option::Skin));
    }
    TOndarixForm::showEvent(event);
}

void TOndarixMainForm::miaOpenFileExecute()
{
    // The dialog starts in the folder stored as OpenFilePath.
    const QStringList files = ChooseLocalFiles(this, QString(), ReadSetting(kGlobal, QStringLiteral("OpenFilePath")), OpenDialogFilter());
    if (fBridge) OpenChosenFiles(files, *fBridge);
}

void TOndarixMainForm::miaOpenFolderExecute()
{
    const QString folder = ChooseLocalFolder(this, NamedText("SPathFolder"), ReadSetting(kGlobal, QStringLiteral("OpenFolderPath")));
    if (fBridge) OpenChosenFolder(folder, *fBridge);
}

void TOndarixMainForm::miaFreeScaleExecute()
{
    // The action has toggled its check mark already.
    const bool on = fCommands->Action(TCommandId::miaFreeScale)->isChecked();
    WriteSetting(kGlobal, QStringLiteral("FreeScale"), on ? QStringLiteral("True") : QStringLiteral("False"));
}

void TOndarixMainForm::miaAlwaysOnTopExecute()
{
    const bool on = fCommands->Action(TCommandId::miaAlwaysOnTop)->isChecked();
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    // Changing the flag hides a shown window.
    if (visible) show();
    WriteSetting(kGlobal, QStringLiteral("AlwaysOnTop"), on ? QStringLiteral("True") : QStringLiteral("False"));
}

void TOndarixMainForm::OpenRecentFile(const QString& path)
{
    // A path that is no longer a local file is reported by its readable name and not played.
    if (!IsLocalFile(path)) {
        ShowOndarixTaskDialog(this, QMessageBox::Ok, ReadableName(path), NamedText("SFileNotFound"), TTaskDialogIcon::Information);
        return;
    }
    if (fBridge) fBridge->PlayListedFile(path);
}

void TOndarixMainForm::mMarqueeClick()
{
    // The options window shows the same choice as "Disable marquee" and reads it from here.
    TMarquee& marquee = *sPanel1->sPanel4->mMarquee;
    // Clicking toggles: an active marquee is stopped and "1" is stored; a stopped one runs again
    // and "0" is stored.
    const bool disable = marquee.Active();
    marquee.SetActive(!disable);
    WriteSetting(kGlobal, QStringLiteral("Marquee"), disable ? QStringLiteral("1") : QStringLiteral("0"));
}

void TOndarixMainForm::BringToFront()
{
    // Only the minimized bit is cleared, so a maximized or full-screen state survives.
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void TOndarixMainForm::RequestExit(bool force)
{
    // With force, closeEvent skips the stream check; if the close still did not reach
    // CloseSequence, it runs here so the state is stored before the loop ends.
    fForceClose = force;
    close();
    if (force && !fClosed) CloseSequence();
    // exit, not quit: it also ends the event loop of a message that is open (which CloseSequence
    // has answered) and does not depend on every window agreeing to close.
    if (force) QCoreApplication::exit(0);
}

bool TOndarixMainForm::FormCloseQuery() const
{
    // A stream that is connecting or buffering refuses the close.
    return !fPlayback->StreamOpening();
}

void TOndarixMainForm::closeEvent(QCloseEvent* event)
{
    if (!fForceClose && !FormCloseQuery()) {
        event->ignore();
        return;
    }
    // The state is stored before the close is accepted, and exit then ends the loop even while
    // other windows are open.
    CloseSequence();
    event->accept();
    QCoreApplication::exit(0);
}

void TOndarixMainForm::CloseSequence()
{
    // fClosed makes this run once, although the close, the session's commit request, aboutToQuit
    // and RequestExit can each call it.
    if (fClosed) return;
    fClosed = true;
    qCInfo(lcMain) << "closing";
    EndTaskDialogs();
    // closing stops the recording and closes the handover server before the playback state is
    // stored.
    emit closing();
    fPlayback->StoreState();
    // Recent files are stored only while history is on.
    if (TRecentFiles::HistoryOn()) fRecentFiles->Store();
}
