/*
 * Implements the playlist window: a row model, a view and a command set whose actions are wired
 * here, with a host interface standing in for the player. Every command runs through Connect,
 * which refreshes command state and checks the action is still enabled. It also runs through
 * Guarded, which logs and swallows exceptions. The add commands append to the model and then call
 * RowsAppended, which rewrites the persisted list and, while a medium is loaded, recomputes
 * Previous and Next. The persisted list is loaded in the constructor and written in the
 * destructor, by the add commands, by Clear and by Refresh; ClearPlaylistFiles defers its empty
 * write to the next event-loop turn.
 */
#include "lists/playlist_form.h"

#include "engine/folder_scan.h"
#include "lists/file_location.h"
#include "lists/local_file_dialog.h"
#include "lists/m3u_playlist.h"
#include "lists/playback_time.h"
#include "lists/playlist_command_state.h"
#include "lists/playlist_commands.h"
#include "lists/playlist_drop.h"
#include "lists/playlist_file.h"
#include "lists/playlist_host.h"
#include "lists/playlist_model.h"
#include "lists/playlist_view.h"
#include "lists/pls_playlist.h"
#include "lists/previous_next_rule.h"
#include "platform/store/data_folder.h"
#include "platform/store/local_name.h"
#include "platform/store/options.h"
#include "platform/store/settings_store.h"
#include "platform/texts/named_texts.h"
#include "platform/ui/task_dialog.h"

#include <QAction>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

// Failures caught by Guarded and failed list writes are logged under this category.
Q_LOGGING_CATEGORY(lcPlaylist, "ondarix.playlist")

namespace {

// Settings section holding the dialogs' last folders, "RecentFile" and "RememberItems".
const QString kGlobal = QStringLiteral("Global");

QString GlobalSetting(const char* key) { return ReadSetting(kGlobal, QLatin1String(key)); }
void WriteGlobalSetting(const char* key, const QString& value) { WriteSetting(kGlobal, QLatin1String(key), value); }

QString PersistedListPath() { return DataFilePath(QStringLiteral("playlist")); }

// The player as it is before the main window connects: nothing open, nothing to tell.
class TIdleHost : public IPlaylistHost {
public:
    bool MediaLoaded() const override { return false; }
    bool DvdMode() const override { return false; }
    bool StreamPlaying() const override { return false; }
    bool PlayFilesInFolder() const override { return false; }
    void PlayFile(const QString&) override {}
    void CloseClearNotCenter() override {}
    void RecentFileRemoved() override {}
    void SetPreviousNextEnabled(bool, bool) override {}
    void AddStations(const std::vector<TStation>&, bool) override {}
    void ShowTagEditor(const QString&) override {}
    void ShowFileInformation(const QString&) override {}
    // Reported true, so the File Information command stays visible until a host says otherwise.
    bool FileInformationAvailable() const override { return true; }
    QString MediaFilesFilter() const override { return {}; }
    void ReportWriteFailure(const QString&) override {} // logged where it failed
};

// Shared fallback host: fHost points here from construction and again whenever SetHost gets null,
// so fHost is never null.
TIdleHost gIdleHost;

// Compares the suffix in any case, so "VTS_01_0.IFO" matches; AddFiles skips such names.
bool IsIfo(const QString& path) { return QFileInfo(path).suffix().compare(u"ifo", Qt::CaseInsensitive) == 0; }

// Keeps the rows whose file exists now, in their order; used before saving as PLS or M3U and by
// Refresh.
std::vector<TMediaEntry> ExistingRows(const std::vector<TMediaEntry>& rows)
{
    std::vector<TMediaEntry> existing;
    for (const TMediaEntry& row : rows)
        if (IsLocalFile(row.FileName)) existing.push_back(row);
    return existing;
}

} // namespace

TPlaylistForm::TPlaylistForm(QWidget* parent)
    : TOndarixForm(QStringLiteral("PlaylistForm"), parent, Qt::Tool | Qt::WindowStaysOnTopHint),
      fHost(&gIdleHost),
      fModel(new TPlaylistModel(this)),
      fView(new TPlaylistView(this)),
      fCommands(new TPlaylistCommands(*this))
{
    setObjectName(QStringLiteral("TPlaylistForm"));
    resize(320, 400);
    // The model must be set before ConnectCommands, because setModel gives the view a new
    // selection model and ConnectCommands connects to the current one.
    fView->setModel(fModel);
    fView->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fView);
    setAcceptDrops(true);
    ConnectCommands();
    // Set before loading, since LoadPersistedList reads this check; only the exact text "True"
    // turns it on.
    fCommands->mipRememberItems->setChecked(ReadOption(option::RememberItems) == u"True");
    FinishCreate();
    // Guarded, so a failing read leaves the rows empty instead of aborting construction.
    Guarded("loading the playlist", [this] { LoadPersistedList(); });
    // Commands start in the state of the loaded rows with the idle host.
    UpdateCommandState();
}

TPlaylistForm::~TPlaylistForm()
{
    // Uses whatever host is set at that point; with Remember Items off this writes the list empty.
    Guarded("saving the playlist", [this] { SavePersistedList(); });
}

void TPlaylistForm::SetHost(IPlaylistHost* host)
{
    fHost = host ? host : &gIdleHost;
    // MediaLoaded and StreamPlaying now come from the new host, so command state is recomputed.
    UpdateCommandState();
}

void TPlaylistForm::RetranslateUi()
{
    setWindowTitle(tr("Playlist"));
    fCommands->Retranslate();
}

void TPlaylistForm::ConnectCommands()
{
    Connect(fCommands->mipOpen, &TPlaylistForm::mipOpenClick);
    Connect(fCommands->mipRemove, &TPlaylistForm::mipRemoveClick);
    Connect(fCommands->mipLeave, &TPlaylistForm::mipLeaveClick);
    Connect(fCommands->mipClear, &TPlaylistForm::mipClearClick);
    Connect(fCommands->mipRefresh, &TPlaylistForm::mipRefreshClick);
    Connect(fCommands->mipAddFiles, &TPlaylistForm::mipAddFilesClick);
    Connect(fCommands->mipAddFolder, &TPlaylistForm::mipAddFolderClick);
    Connect(fCommands->mipOpenPL, &TPlaylistForm::mipOpenPLClick);
    Connect(fCommands->mipSavePL, &TPlaylistForm::mipSavePLClick);
    Connect(fCommands->mipRememberItems, &TPlaylistForm::mipRememberItemsClick);
    Connect(fCommands->miGetPlayTime, &TPlaylistForm::miGetPlayTimeClick);
    Connect(fCommands->mipTagEditor, &TPlaylistForm::mipTagEditorClick);
    Connect(fCommands->miFileLocation, &TPlaylistForm::miFileLocationClick);
    Connect(fCommands->mipMediaInfo, &TPlaylistForm::mipMediaInfoClick);
    // Hides rather than closes, so the window and its rows stay for the next show.
    connect(fCommands->CloseWindow, &QAction::triggered, this, &QWidget::hide);

    // Out-of-range rows are ignored by PlayRow.
    connect(fView, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { Guarded("playing a row", [&] { PlayRow(index.row()); }); });
    connect(fView, &TPlaylistView::moveStepRequested, this,
            [this](bool up) { Guarded("moving a row", [&] { MoveSelected(up); }); });
    connect(fView, &TPlaylistView::mousePressed, this, &TPlaylistForm::UpdateCommandState);
    connect(fView, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        UpdateCommandState();
        fCommands->Popup()->popup(fView->viewport()->mapToGlobal(at));
    });
    // Whether the main window offers File Information is asked each time the popup opens.
    connect(fCommands->Popup(), &QMenu::aboutToShow, this,
            [this] { fCommands->mipMediaInfo->setVisible(fHost->FileInformationAvailable()); });
    // Keys reach the commands without a click first, so their state follows the list.
    connect(fView->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TPlaylistForm::UpdateCommandState);
    // Any change in the row count, including changes made by the player's operations, refreshes
    // command state.
    connect(fModel, &QAbstractItemModel::rowsInserted, this, &TPlaylistForm::UpdateCommandState);
    connect(fModel, &QAbstractItemModel::rowsRemoved, this, &TPlaylistForm::UpdateCommandState);
    connect(fModel, &QAbstractItemModel::modelReset, this, &TPlaylistForm::UpdateCommandState);
}

void TPlaylistForm::Connect(QAction* action, void (TPlaylistForm::*handler)())
{
    connect(action, &QAction::triggered, this, [this, action, handler] {
        // The player's state may have changed since the list was last clicked.
        UpdateCommandState();
        // The action's object name labels a failure in the log.
        if (action->isEnabled()) Guarded(qPrintable(action->objectName()), [this, handler] { (this->*handler)(); });
    });
}

void TPlaylistForm::Guarded(const char* what, const std::function<void()>& work)
{
    // A std::exception is logged with its message and anything else without detail; nothing
    // propagates into Qt's event dispatch.
    try {
        work();
    } catch (const std::exception& e) {
        qCWarning(lcPlaylist) << what << "failed:" << e.what();
    } catch (...) {
        qCWarning(lcPlaylist) << what << "failed";
    }
}

TPlaylistCommandState TPlaylistForm::CommandState() const
{
    // With nothing selected, Selected is -1 and the selected file name stays empty.
    const int selected = SelectedIndex();
    return PlaylistCommandState({.Count = fModel->Count(),
                                 .Selected = selected,
                                 .PlayingIndex = fModel->PlayingIndex(),
                                 .MediaLoaded = fHost->MediaLoaded(),
                                 .StreamPlaying = fHost->StreamPlaying(),
                                 .SelectedFileName = selected >= 0 ? fModel->Item(selected).FileName : QString()});
}

void TPlaylistForm::UpdateCommandState() { fCommands->Apply(CommandState()); }

int TPlaylistForm::SelectedIndex() const { return fView->SelectedRow(); }

void TPlaylistForm::SelectRow(int row) { fView->SelectRow(row); }

int TPlaylistForm::PlayingIndex() const { return fModel->PlayingIndex(); }

void TPlaylistForm::SetPlayingIndex(int row) { fModel->SetPlayingIndex(row); }

// A loaded medium counts as an open file only outside DVD mode.
bool TPlaylistForm::FileOpen() const { return fHost->MediaLoaded() && !fHost->DvdMode(); }

void TPlaylistForm::AppendFile(const QString& fullPath) { fModel->Append(fullPath); }

void TPlaylistForm::PlayRow(int row)
{
    // Guards -1 from an empty selection and rows beyond the end.
    if (row < 0 || row >= fModel->Count()) return;
    SelectRow(row);
    // The row becomes now-playing before PlayFile, as the host interface expects.
    fModel->SetPlayingIndex(row);
    fHost->PlayFile(fModel->FullPath(row));
}

bool TPlaylistForm::PlayNext()
{
    // With nothing playing (-1), next is 0, so playback starts at the first row; with row 4 of 5
    // playing, next is 5 and the call returns false.
    const int next = fModel->PlayingIndex() + 1;
    if (next >= fModel->Count()) return false;
    PlayRow(next);
    return true;
}

bool TPlaylistForm::PlayPrevious()
{
    // With nothing playing, previous is -2; with the first row playing it is -1; both return
    // false.
    const int previous = fModel->PlayingIndex() - 1;
    if (previous < 0) return false;
    PlayRow(previous);
    return true;
}

void TPlaylistForm::ReplaceByFile(const QString& fullPath)
{
    fModel->Clear();
    // After the list is emptied, row 0 becomes selected and now-playing without PlayFile being
    // called.
    fModel->Append(fullPath);
    SelectRow(0);
    fModel->SetPlayingIndex(0);
}

void TPlaylistForm::SetDuration(int row, const QString& duration) { fModel->SetDuration(row, duration); }

void TPlaylistForm::ClearPlaylistFiles()
{
    fModel->Clear();
    // Repeated calls before the event loop runs share one queued write.
    if (fEmptyListPending) return;
    fEmptyListPending = true;
    QTimer::singleShot(0, this, [this] {
        // A WritePersistedList in the meantime (for example from RowsAppended) clears the flag, so
        // this write is skipped and cannot wipe rows added since.
        if (fEmptyListPending) Guarded("saving the playlist", [this] { WritePersistedList({}); });
    });
}

void TPlaylistForm::UpdatePreviousNext() { ApplyPreviousNext(false); }

void TPlaylistForm::ApplyPreviousNext(bool afterMove)
{
    TPreviousNextInput input{.Count = fModel->Count(),
                             .PlayingIndex = fModel->PlayingIndex(),
                             .PlayFilesInFolder = fHost->PlayFilesInFolder(),
                             .AfterMove = afterMove};
    // The now-playing row's path and folder go to the rule only when a row plays; afterMove is
    // passed through from MoveSelected.
    if (input.PlayingIndex >= 0) {
        const TPlayListItem& item = fModel->Item(input.PlayingIndex);
        input.PlayingFile = item.FullPath();
        input.PlayingFolder = QFileInfo(input.PlayingFile).absolutePath();
    }
    const TPreviousNext state = PreviousNextRule(input);
    fHost->SetPreviousNextEnabled(state.Previous, state.Next);
}

std::optional<TTextName> TPlaylistForm::ImportPlaylist(const QString& path, TPlaylistKind kind)
{
    TPlaylistImport import = ImportForPlaylist(path, kind);
    // Files are appended even when the reader reports an error; stations go to the host only when
    // there are some. Nothing is saved here; AddFiles and OpenPlaylist call RowsAppended
    // afterwards.
    fModel->Append(import.Files);
    if (!import.Stations.empty()) fHost->AddStations(import.Stations, import.SelectLastStation);
    return import.Error;
}

void TPlaylistForm::RowsAppended()
{
    SavePersistedList();
    if (fHost->MediaLoaded()) ApplyPreviousNext(false);
}

void TPlaylistForm::AddFiles(const QStringList& files)
{
    if (files.isEmpty()) return;
    // The first file's folder is remembered for the next Add Files dialog.
    WriteGlobalSetting("AddFilePath", QFileInfo(files.first()).absolutePath());
    // A playlist file chosen here adds its entries in its place: as a row it would never play.
    std::vector<TMediaEntry> rows;
    for (const QString& file : files) {
        if (IsIfo(file)) continue;
        const auto kind = PlaylistKindOf(file, TExtensionMatch::LowerCase);
        if (!kind || *kind == TPlaylistKind::Xspf) {
            rows.push_back({file, QString()});
            continue;
        }
        // Plain rows gathered so far are appended before each import, so the order matches the
        // chosen order: a.mp3, b.m3u, c.mp3 gives a, then b's entries, then c. The case-lowered
        // match makes ".M3U" an import too, while XSPF files and unknown extensions become rows.
        fModel->Append(rows);
        rows.clear();
        ImportPlaylist(file, *kind);
    }
    fModel->Append(rows);
    // The selection is cleared after adding.
    SelectRow(-1);
    RowsAppended();
}

void TPlaylistForm::AddFolder(const QString& folder)
{
    // An empty name adds nothing and leaves the remembered folder unchanged.
    if (folder.isEmpty()) return;
    WriteGlobalSetting("AddFolderPath", folder);
    QStringList files;
    ScanFolder(folder, files);
    // One insertion for the whole folder: views handle each insertion on its own.
    std::vector<TMediaEntry> rows;
    rows.reserve(size_t(files.size()));
    for (const QString& file : files) rows.push_back({file, QString()});
    // The scanned files join with empty durations, in the order ScanFolder returned them.
    fModel->Append(rows);
    RowsAppended();
}

void TPlaylistForm::AddDroppedNames(const QStringList& names)
{
    const TPlaylistDrop drop = CollectDroppedNames(names);
    // All files join in one call; then each dropped playlist's stations go to the host in drop
    // order, each with its own select-last flag.
    fModel->Append(drop.Files);
    for (const auto& stations : drop.Stations) fHost->AddStations(stations.Stations, stations.SelectLast);
    RowsAppended();
}

void TPlaylistForm::OpenPlaylist(const QString& path)
{
    if (path.isEmpty()) return;
    WriteGlobalSetting("OpenPLPath", QFileInfo(path).absolutePath());
    // Only names ending exactly in ".pls", ".m3u" or ".m3u8" are read here.
    const auto kind = PlaylistKindOf(path, TExtensionMatch::Exact);
    // An empty optional compares unequal to both kinds, so an unrecognized name imports nothing;
    // RowsAppended still runs.
    if (kind == TPlaylistKind::Pls || kind == TPlaylistKind::M3u) ImportPlaylist(path, *kind);
    RowsAppended();
    SelectRow(-1);
}

void TPlaylistForm::SavePlaylistAs(const QString& path, TPlaylistKind kind)
{
    // An empty list writes nothing and reports nothing.
    if (path.isEmpty() || fModel->Count() == 0) return;
    WriteGlobalSetting("SavePLPath", QFileInfo(path).absolutePath());
    const std::vector<TMediaEntry> rows = ExistingRows(fModel->Entries());
    QString error;
    bool saved = false;
    // PLS gets the full rows with their durations; M3U gets only the paths.
    if (kind == TPlaylistKind::Pls) {
        saved = SavePlsMedia(path, rows, &error);
    } else {
        QStringList paths;
        for (const TMediaEntry& row : rows) paths << row.FileName;
        saved = SaveM3u(path, paths, &error);
    }
    // A failure is both logged and handed to the host, with the path and the writer's error.
    if (saved) return;
    const QString description = tr("The playlist could not be saved as %1: %2").arg(path, error);
    qCWarning(lcPlaylist).noquote() << description;
    fHost->ReportWriteFailure(description);
}

void TPlaylistForm::MoveSelected(bool up)
{
    const int selected = SelectedIndex();
    if (selected < 0) return;
    // Moving up swaps the row above with the selected one. For example, with row 3 selected,
    // ExchangeWithNext(2) swaps rows 2 and 3 and the selection follows to 2. At either end nothing
    // moves, but Previous and Next are still recomputed.
    if (up && selected > 0) {
        fModel->ExchangeWithNext(selected - 1);
        SelectRow(selected - 1);
    } else if (!up && selected < fModel->Count() - 1) {
        fModel->ExchangeWithNext(selected);
        SelectRow(selected + 1);
    }
    ApplyPreviousNext(true);
}

bool TPlaylistForm::RememberItems() const { return fCommands->mipRememberItems->isChecked(); }

// With Remember Items off an empty list is written, so the next start loads nothing.
void TPlaylistForm::SavePersistedList() { WritePersistedList(RememberItems() ? fModel->Entries() : std::vector<TMediaEntry>()); }

void TPlaylistForm::WritePersistedList(const std::vector<TMediaEntry>& rows)
{
    // Any write cancels an empty write still pending from ClearPlaylistFiles.
    fEmptyListPending = false;
    // Without a data folder the program runs on defaults and keeps nothing.
    if (!QFileInfo(DataFolderPath()).isDir()) return;
    QString error;
    if (SavePlaylistFile(PersistedListPath(), rows, &error)) return;
    // The old file stays whole; the user learns of the failure through the host.
    const QString description = tr("The playlist could not be saved: %1").arg(error);
    qCWarning(lcPlaylist).noquote() << description;
    fHost->ReportWriteFailure(description);
}

void TPlaylistForm::LoadPersistedList()
{
    const QString path = PersistedListPath();
    // Remember Items off or no file leaves the current rows untouched; otherwise they are
    // replaced.
    if (!RememberItems() || !QFileInfo::exists(path)) return;
    fModel->Clear();
    fModel->Append(LoadPlaylistFile(path));
}

void TPlaylistForm::ForgetRecentFile()
{
    // The setting is emptied before the host is told, as RecentFileRemoved expects.
    WriteGlobalSetting("RecentFile", QString());
    fHost->RecentFileRemoved();
}

bool TPlaylistForm::CheckRowFile(int row)
{
    const QString path = fModel->FullPath(row);
    if (IsLocalFile(path)) return true;
    // The duration column takes the missing marker so the row stands out; the dialog names the
    // file.
    fModel->SetDuration(row, TPlaylistModel::MissingMarker);
    ShowOndarixTaskDialog(this, QMessageBox::Ok, ReadableName(path), NamedText("SFileNotFound"), TTaskDialogIcon::Information);
    return false;
}

void TPlaylistForm::showEvent(QShowEvent* event)
{
    TOndarixForm::showEvent(event);
    // Keys go to the list as soon as the window appears.
    fView->setFocus();
}

void TPlaylistForm::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags carrying URLs are accepted; non-local ones are filtered out at the drop.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TPlaylistForm::dropEvent(QDropEvent* event)
{
    QStringList names;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) names << LocalNameFromFileUrl(url);
    // The names are captured by value, because the event's data does not outlive this handler.
    event->acceptProposedAction();
    // Folder scans can take a while: the drag source gets its answer first.
    if (!names.isEmpty())
        QTimer::singleShot(0, this, [this, names] { Guarded("adding dropped names", [&] { AddDroppedNames(names); }); });
}

// With no selection, SelectedIndex gives -1 and PlayRow ignores it.
void TPlaylistForm::mipOpenClick() { PlayRow(SelectedIndex()); }

void TPlaylistForm::mipRemoveClick()
{
    const int selected = SelectedIndex();
    const int playing = fModel->PlayingIndex();
    const bool fileOpen = FileOpen();
    // While no file is open, removing the row of the remembered recent file forgets it.
    if (!fileOpen && fModel->FullPath(selected) == LocalNameFromStored(GlobalSetting("RecentFile"))) ForgetRecentFile();
    fModel->RemoveRows(selected, 1);
    // The selection moves to the row above. Removing row 0 selects the new row 0 only while a file
    // is open and the removed row came before the playing one (say row 2); otherwise the selection
    // is cleared.
    if (selected > 0) SelectRow(selected - 1);
    else SelectRow(fileOpen && selected < playing ? 0 : -1);
    ApplyPreviousNext(false);
}

void TPlaylistForm::mipLeaveClick()
{
    const int selected = SelectedIndex();
    const bool mediaLoaded = fHost->MediaLoaded();
    // While a medium is open only the now-playing row may stay alone.
    if (mediaLoaded && selected != fModel->PlayingIndex()) return;
    // The tail goes first so the selected index stays valid for the second removal. For example,
    // with 5 rows and row 2 selected, rows 3 and 4 go, then rows 0 and 1.
    fModel->RemoveRows(selected + 1, fModel->Count() - selected - 1);
    fModel->RemoveRows(0, selected);
    SelectRow(0);
    if (mediaLoaded) {
        ApplyPreviousNext(false);
    } else if (fModel->Count() == 1 && fModel->FullPath(0) != LocalNameFromStored(GlobalSetting("RecentFile"))) {
        ForgetRecentFile();
    }
}

void TPlaylistForm::mipClearClick()
{
    // RecentFile is forgotten only when nothing is loaded.
    if (!fHost->MediaLoaded()) ForgetRecentFile();
    // Read before clearing, so an open file is closed afterwards.
    const bool fileOpen = FileOpen();
    fModel->Clear();
    if (fileOpen) fHost->CloseClearNotCenter();
    // Written empty at once, whether Remember Items is on or off.
    WritePersistedList({});
}

void TPlaylistForm::mipRefreshClick()
{
    // Rows of files that no longer exist are dropped and the rest written before the model is
    // rebuilt.
    std::vector<TMediaEntry> rows = ExistingRows(fModel->Entries());
    WritePersistedList(rows);
    // The rows read back as they would from the file at start.
    for (TMediaEntry& row : rows)
        if (row.Duration == TPlaylistModel::MissingMarker) row.Duration.clear();
    fModel->Clear();
    fModel->Append(rows);
    SelectRow(-1);
}

void TPlaylistForm::mipAddFilesClick()
{
    // The dialog opens at the last Add Files folder with the host's media filter; an empty result
    // makes AddFiles return early.
    AddFiles(ChooseLocalFiles(this, fCommands->mipAddFiles->text(), GlobalSetting("AddFilePath"), fHost->MediaFilesFilter()));
}

void TPlaylistForm::mipAddFolderClick()
{
    AddFolder(ChooseLocalFolder(this, NamedText("SPathFolder"), GlobalSetting("AddFolderPath")));
}

void TPlaylistForm::mipOpenPLClick()
{
    // The filter limits the choice to PLS and M3U names; an empty name from the dialog adds
    // nothing.
    OpenPlaylist(QFileDialog::getOpenFileName(this, fCommands->mipOpenPL->text(), GlobalSetting("OpenPLPath"),
                                              tr("Playlist (*.pls *.m3u *.m3u8)")));
}

void TPlaylistForm::mipSavePLClick()
{
    const QStringList filters{tr("Playlist (*.pls)"), tr("Playlist (*.m3u)")};
    QFileDialog dialog(this, fCommands->mipSavePL->text(), GlobalSetting("SavePLPath"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QStringLiteral("pls"));
    // The default extension follows the filter chosen in the dialog.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        dialog.setDefaultSuffix(filter == filters[1] ? QStringLiteral("m3u") : QStringLiteral("pls"));
    });
    // A cancelled dialog or no chosen name saves nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    // The chosen filter, not the typed extension, decides the format: any filter other than the
    // M3U one gives PLS.
    const auto kind = dialog.selectedNameFilter() == filters[1] ? TPlaylistKind::M3u : TPlaylistKind::Pls;
    SavePlaylistAs(dialog.selectedFiles().first(), kind);
}

void TPlaylistForm::mipRememberItemsClick()
{
    // Stored as "True" or "False"; the constructor checks the option against "True".
    WriteGlobalSetting("RememberItems", RememberItems() ? QStringLiteral("True") : QStringLiteral("False"));
}

void TPlaylistForm::miGetPlayTimeClick()
{
    // The list repaints as durations arrive; input waits, so no command changes the rows meanwhile.
    FillPlaybackTimes(*fModel, [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
}

void TPlaylistForm::mipTagEditorClick()
{
    // The file is checked before the host gets its path; a missing one is marked instead.
    const int row = SelectedIndex();
    if (CheckRowFile(row)) fHost->ShowTagEditor(fModel->FullPath(row));
}

void TPlaylistForm::miFileLocationClick()
{
    const int row = SelectedIndex();
    if (CheckRowFile(row)) ShowFileLocation(fModel->FullPath(row));
}

void TPlaylistForm::mipMediaInfoClick()
{
    const int row = SelectedIndex();
    if (CheckRowFile(row)) fHost->ShowFileInformation(fModel->FullPath(row));
}
