/*
 * Keeps file and DVD bookmarks in two item models, loaded from data-folder files at construction
 * and shown in drag-sortable tables on two tabs. Buttons, menu actions and double clicks act on
 * the selected row, and opening and deleting go through Guarded, which logs a thrown
 * std::exception. Playback goes through the host from SetHost, and each DVD bookmark has a state
 * file named after it. Adding, and some removals, write the list at once; moves, renames and file
 * deletions only set fChanged, and the lists are written on close and, if still changed, on
 * destruction.
 */
#include "windows/book_form.h"

#include "engine/dvd_bookmark_state.h"
#include "platform/graph/error_description.h"
#include "platform/store/data_folder.h"
#include "platform/store/local_name.h"
#include "platform/texts/named_texts.h"
#include "platform/ui/row_drag_view.h"
#include "platform/ui/task_dialog.h"
#include "windows/bookmark_host.h"
#include "windows/bookmark_rows.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
Q_LOGGING_CATEGORY(lcBookmarks, "ondarix.bookmarks")

constexpr int kNameWidth = 165;
constexpr int kLabelWidth = 130;

QString FileListPath() { return DataFilePath(QStringLiteral("booklistf")); }
QString DvdListPath() { return DataFilePath(QStringLiteral("booklist")); }
// The state file of a DVD bookmark; empty for a name that names no file of the data folder.
QString DvdStatePath(const QString& name)
{
    const QString file = DvdStateFileName(name);
    return file.isEmpty() ? QString() : DataFilePath(file);
}

// The custom context menu policy is what makes customContextMenuRequested fire for the menus built
// in the tab creators.
TRowDragView* MakeList(QWidget* parent, QStandardItemModel* model)
{
    auto* view = new TRowDragView(parent);
    view->setModel(model);
    view->setShowGrid(true);
    view->setGridStyle(Qt::SolidLine);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setStretchLastSection(false);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    return view;
}

// One string per row with the columns joined by ';': a file row "a" and "/x/y.mp3" gives
// "a;/x/y.mp3". item() is read for every cell, which relies on AppendRow having made an item for
// each column.
QStringList Rows(const QStandardItemModel& model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList columns;
        for (int column = 0; column < model.columnCount(); ++column) columns << model.item(row, column)->text();
        rows << columns.join(u';');
    }
    return rows;
}

QPushButton* Button(QWidget* parent, QVBoxLayout* column)
{
    auto* button = new QPushButton(parent);
    column->addWidget(button);
    return button;
}

} // namespace

// The tabs are created file first, so the file tab is index 0 and the DVD tab index 1, as
// RetranslateUi expects.
TBookForm::TBookForm(QWidget* parent) : TOndarixForm(QStringLiteral("BookForm"), parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TBookForm"));
    resize(560, 360);
    fFileRows = new QStandardItemModel(0, 2, this);
    fDvdRows = new QStandardItemModel(0, 3, this);
    pcBook = new QTabWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcBook);
    CreateFileTab();
    CreateDvdTab();

    // A list that cannot be read gives no value and its model stays empty.
    if (const auto rows = ReadBookmarkFile(FileListPath()))
        for (const QString& row : *rows) AppendRow(*fFileRows, SplitFileBookmark(row));
    if (const auto rows = ReadBookmarkFile(DvdListPath()))
        for (const QString& row : *rows) AppendRow(*fDvdRows, SplitDvdBookmark(row));
    // No row is selected yet, so this disables the row actions.
    UpdatePopups();
    FinishCreate();
}

TBookForm::~TBookForm()
{
    // The program ends with changes the window was never closed over: they are kept too.
    if (fChanged) {
        // closeEvent clears fChanged after writing, so this writes only edits made after the last
        // close, and like closeEvent it only rewrites lists whose files exist.
        WriteListIfPresent(FileListPath(), FileRows());
        WriteListIfPresent(DvdListPath(), DvdRows());
    }
}

void TBookForm::CreateFileTab()
{
    auto* page = new QWidget(pcBook);
    auto* row = new QHBoxLayout(page);
    ListBoxFile = MakeList(page, fFileRows);
    ListBoxFile->horizontalHeader()->resizeSection(0, kNameWidth);
    ListBoxFile->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    row->addWidget(ListBoxFile, 1);
    auto* buttons = new QVBoxLayout;
    row->addLayout(buttons);
    btOpen = Button(page, buttons);
    btUp = Button(page, buttons);
    btDown = Button(page, buttons);
    btDelete = Button(page, buttons);
    buttons->addStretch(1);
    btClose = Button(page, buttons);
    pcBook->addTab(page, QString());

    pmFile = new QMenu(this);
    miFilePlay = pmFile->addAction(QString());
    // The widget shortcut context plus adding the actions to the list make Return, Enter and
    // Delete act only while the list has focus, even with the menu closed; a disabled action
    // ignores its key.
    miFilePlay->setShortcuts({Qt::Key_Return, Qt::Key_Enter});
    miFileDelete = pmFile->addAction(QString());
    miFileDelete->setShortcut(Qt::Key_Delete);
    for (QAction* action : {miFilePlay, miFileDelete}) {
        action->setShortcutContext(Qt::WidgetShortcut);
        ListBoxFile->addAction(action);
    }
    // The row is read when the signal fires, so a double click acts on the selected row, not the
    // clicked index.
    const auto open = [this] { Guarded("opening a bookmark", [this] { OpenFileBookmark(ListBoxFile->SelectedRow()); }); };
    const auto remove = [this] { Guarded("deleting a bookmark", [this] { DeleteFileBookmark(ListBoxFile->SelectedRow()); }); };
    connect(btOpen, &QPushButton::clicked, this, open);
    connect(miFilePlay, &QAction::triggered, this, open);
    connect(ListBoxFile, &QAbstractItemView::doubleClicked, this, open);
    connect(btDelete, &QPushButton::clicked, this, remove);
    connect(miFileDelete, &QAction::triggered, this, remove);
    connect(btUp, &QPushButton::clicked, this, [this] { MoveFileBookmark(true); });
    connect(btDown, &QPushButton::clicked, this, [this] { MoveFileBookmark(false); });
    connect(ListBoxFile, &TRowDragView::moveStepRequested, this, &TBookForm::MoveFileBookmark);
    connect(btClose, &QPushButton::clicked, this, &QWidget::close);
    // A mouse press and a selection change both refresh which menu actions are enabled.
    connect(ListBoxFile, &TRowDragView::mousePressed, this, &TBookForm::UpdatePopups);
    connect(ListBoxFile->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TBookForm::UpdatePopups);
    connect(ListBoxFile, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmFile->popup(ListBoxFile->viewport()->mapToGlobal(at)); });
}

void TBookForm::CreateDvdTab()
{
    auto* page = new QWidget(pcBook);
    auto* row = new QHBoxLayout(page);
    ListBoxDVD = MakeList(page, fDvdRows);
    ListBoxDVD->horizontalHeader()->resizeSection(0, kNameWidth);
    ListBoxDVD->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // Column 0 is the name, 1 the stretched path, 2 the label that rename edits.
    ListBoxDVD->horizontalHeader()->resizeSection(2, kLabelWidth);
    row->addWidget(ListBoxDVD, 1);
    auto* buttons = new QVBoxLayout;
    row->addLayout(buttons);
    btOpenDVD = Button(page, buttons);
    btUpDVD = Button(page, buttons);
    btDownDVD = Button(page, buttons);
    btDeleteDVD = Button(page, buttons);
    buttons->addStretch(1);
    btCloseDVD = Button(page, buttons);
    pcBook->addTab(page, QString());

    pmDVD = new QMenu(this);
    miDVDPlay = pmDVD->addAction(QString());
    miDVDPlay->setShortcuts({Qt::Key_Return, Qt::Key_Enter});
    // Rename gets no shortcut and is not added to the list, so only the menu reaches it.
    mipRenameDVD = pmDVD->addAction(QString());
    miDVDDelete = pmDVD->addAction(QString());
    miDVDDelete->setShortcut(Qt::Key_Delete);
    for (QAction* action : {miDVDPlay, miDVDDelete}) {
        action->setShortcutContext(Qt::WidgetShortcut);
        ListBoxDVD->addAction(action);
    }
    const auto open = [this] { Guarded("opening a DVD bookmark", [this] { OpenDvdBookmark(ListBoxDVD->SelectedRow()); }); };
    const auto remove = [this] { Guarded("deleting a DVD bookmark", [this] { DeleteDvdBookmark(ListBoxDVD->SelectedRow()); }); };
    connect(btOpenDVD, &QPushButton::clicked, this, open);
    connect(miDVDPlay, &QAction::triggered, this, open);
    connect(ListBoxDVD, &QAbstractItemView::doubleClicked, this, open);
    connect(btDeleteDVD, &QPushButton::clicked, this, remove);
    connect(miDVDDelete, &QAction::triggered, this, remove);
    connect(mipRenameDVD, &QAction::triggered, this, [this] {
        const int row = ListBoxDVD->SelectedRow();
        if (row < 0) return;
        bool ok = false;
        // The dialog starts with the current label; on cancel ok stays false and nothing changes.
        const QString label = QInputDialog::getText(this, NamedText("SRename"), NamedText("SRadioName"), QLineEdit::Normal,
                                                    fDvdRows->item(row, 2)->text(), &ok);
        if (ok) RenameDvdBookmark(row, label);
    });
    connect(btUpDVD, &QPushButton::clicked, this, [this] { MoveDvdBookmark(true); });
    connect(btDownDVD, &QPushButton::clicked, this, [this] { MoveDvdBookmark(false); });
    connect(ListBoxDVD, &TRowDragView::moveStepRequested, this, &TBookForm::MoveDvdBookmark);
    connect(btCloseDVD, &QPushButton::clicked, this, &QWidget::close);
    connect(ListBoxDVD, &TRowDragView::mousePressed, this, &TBookForm::UpdatePopups);
    connect(ListBoxDVD->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TBookForm::UpdatePopups);
    connect(ListBoxDVD, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmDVD->popup(ListBoxDVD->viewport()->mapToGlobal(at)); });
}

void TBookForm::RetranslateUi()
{
    setWindowTitle(tr("Bookmarks"));
    pcBook->setTabText(0, tr("Files"));
    pcBook->setTabText(1, tr("DVD"));
    fFileRows->setHorizontalHeaderLabels({tr("Name"), tr("Path")});
    fDvdRows->setHorizontalHeaderLabels({tr("Name"), tr("Path"), tr("Label")});
    for (QPushButton* b : {btOpen, btOpenDVD}) b->setText(tr("Open"));
    for (QPushButton* b : {btUp, btUpDVD}) b->setText(tr("Move Up"));
    for (QPushButton* b : {btDown, btDownDVD}) b->setText(tr("Move Down"));
    for (QPushButton* b : {btDelete, btDeleteDVD}) b->setText(tr("Delete"));
    for (QPushButton* b : {btClose, btCloseDVD}) b->setText(tr("Close"));
    for (QAction* a : {miFilePlay, miDVDPlay}) a->setText(tr("Open Bookmark"));
    for (QAction* a : {miFileDelete, miDVDDelete}) a->setText(tr("Delete Bookmark"));
    mipRenameDVD->setText(tr("Rename Bookmark"));
}

void TBookForm::UpdatePopups()
{
    // An action is enabled only while its list has a selected row, which also gates its shortcut.
    const bool file = ListBoxFile->SelectedRow() >= 0;
    miFilePlay->setEnabled(file);
    miFileDelete->setEnabled(file);
    const bool dvd = ListBoxDVD->SelectedRow() >= 0;
    miDVDPlay->setEnabled(dvd);
    miDVDDelete->setEnabled(dvd);
    mipRenameDVD->setEnabled(dvd);
}

QStringList TBookForm::FileRows() const { return Rows(*fFileRows); }
QStringList TBookForm::DvdRows() const { return Rows(*fDvdRows); }

// columns.value gives empty text for a missing entry and extra entries are dropped, so a DVD row
// read with two fields gets an empty label. Each tooltip repeats its text so clipped paths can be
// read.
void TBookForm::AppendRow(QStandardItemModel& model, const QStringList& columns)
{
    QList<QStandardItem*> items;
    for (int column = 0; column < model.columnCount(); ++column) {
        auto* item = new QStandardItem(columns.value(column));
        item->setToolTip(item->text());
        items << item;
    }
    model.appendRow(items);
}

// ---- adding ------------------------------------------------------------------------------

void TBookForm::AddBookmark()
{
    // Nothing is added without a host or while a stream plays.
    if (!fHost || fHost->StreamPlaying()) return;
    const QDateTime now = QDateTime::currentDateTime();
    if (fHost->DvdMode()) {
        const auto location = fHost->DvdLocation();
        // No location, or title 0, means there is no position to bookmark.
        if (!location || location->title == 0) return;
        const QString name = BookmarkName(location->hours, location->minutes, location->seconds, now);
        // A bookmark whose state was not saved could never be opened: it is not added.
        if (const HResult result = fHost->SaveDvdState(DvdStatePath(name)); hr::Failed(result)) {
            qCWarning(lcBookmarks) << "the DVD state for" << name << "could not be saved:" << Qt::hex << result;
            return;
        }
        // The third column is the volume label of the disc path. WriteList, unlike
        // WriteListIfPresent, does not require the list file to exist, and since the list is
        // written here fChanged is left alone.
        const QString path = fHost->CurrentDvdPath();
        AppendRow(*fDvdRows, {name, path, fHost->VolumeLabel(path)});
        WriteList(DvdListPath(), DvdRows());
        return;
    }
    if (!fHost->MediaLoaded()) return;
    const QString path = fHost->NowPlayingPath();
    if (path.isEmpty()) return;
    // The list holds the path as the file keeps it, so a name that is not UTF-8 reads back whole.
    AppendRow(*fFileRows, {BookmarkNameAt(fHost->PositionMs(), now), StorableLocalName(path)});
    WriteList(FileListPath(), FileRows());
}

// ---- opening -----------------------------------------------------------------------------

void TBookForm::OpenFileBookmark(int row)
{
    if (row < 0 || row >= fFileRows->rowCount()) return;
    const QString name = fFileRows->item(row, 0)->text();
    // LocalNameFromStored reverses the StorableLocalName applied in AddBookmark.
    const QString path = LocalNameFromStored(fFileRows->item(row, 1)->text());
    // A bookmark whose file is gone is removed and the user told; the list is rewritten only if
    // its file exists.
    if (!IsLocalFile(path)) {
        RemoveRow(*ListBoxFile, *fFileRows, row);
        WriteListIfPresent(FileListPath(), FileRows());
        ShowOndarixTaskDialog(this, QMessageBox::Ok, ReadableName(path), NamedText("SFileNotFound"), TTaskDialogIcon::Information);
        return;
    }
    if (!fHost) return;
    // A file already in the playlist plays from its row; otherwise it is appended and played.
    if (const int listed = BookmarkPlaylistRow(fHost->PlaylistPaths(), path); listed >= 0) fHost->PlayPlaylistRow(listed);
    else fHost->AppendAndPlay(path);
    // A name that holds no time (edited by hand) opens the file at its start.
    const int seconds = BookmarkSeconds(name);
    // The seek runs only if the file loaded; the qint64 cast keeps the millisecond product from
    // overflowing int beyond 2,147,483 seconds.
    if (fHost->MediaLoaded() && seconds >= 0) fHost->SeekTo(qint64(seconds) * 1000);
}

void TBookForm::OpenDvdBookmark(int row)
{
    if (!fHost || row < 0 || row >= fDvdRows->rowCount()) return;
    const QString stateFile = DvdStatePath(fDvdRows->item(row, 0)->text());
    const QString path = fDvdRows->item(row, 1)->text();
    const QString current = fHost->CurrentDvdPath();
    // A bookmark path "/media/disc" or "/media/disc/VIDEO_TS" both match a current DVD path
    // "/media/disc".
    const bool currentDvd = !current.isEmpty() && (path == current || path == current + QStringLiteral("/VIDEO_TS"));
    if (currentDvd && fHost->DvdMode()) {
        // On the disc already playing, the state is checked and restored without reopening; here a
        // missing state file is reported as damaged and the row is kept.
        if (stateFile.isEmpty() || !LoadDvdStateFile(stateFile)) return ShowDamagedState(stateFile);
        RestoreDvd(stateFile);
        return;
    }
    // The current DVD with a file open: the file stays.
    if (currentDvd && fHost->MediaLoaded()) return;
    // For another disc, a missing state file removes the bookmark and rewrites the list if its
    // file exists.
    if (stateFile.isEmpty() || !QFileInfo::exists(stateFile)) {
        RemoveRow(*ListBoxDVD, *fDvdRows, row);
        WriteListIfPresent(DvdListPath(), DvdRows());
        ShowOndarixTaskDialog(this, QMessageBox::Ok, QString(), NamedText("SBookmarkNotFound"), TTaskDialogIcon::Information);
        return;
    }
    // A damaged state is told before the disc opens, so nothing starts that the bookmark cannot reach.
    if (!LoadDvdStateFile(stateFile)) return ShowDamagedState(stateFile);
    // The current DVD path is set before OpenDvd, and the state is restored only when the disc
    // opened.
    fHost->SetCurrentDvdPath(path);
    if (fHost->OpenDvd(path)) RestoreDvd(stateFile);
}

void TBookForm::ShowDamagedState(const QString& stateFile)
{
    qCWarning(lcBookmarks) << "the DVD state" << stateFile << "cannot be read";
    ShowOndarixTaskDialog(this, QMessageBox::Ok, tr("The saved DVD position of this bookmark is damaged: %1").arg(stateFile),
                          NamedText("SRenderDVDFailed"), TTaskDialogIcon::Information);
}

void TBookForm::RestoreDvd(const QString& stateFile)
{
    // A failed restore is shown with the error description of its result.
    if (const HResult result = fHost->RestoreDvdState(stateFile); hr::Failed(result))
        ShowOndarixTaskDialog(this, QMessageBox::Ok, ErrorDescription(result), NamedText("SRenderDVDFailed"), TTaskDialogIcon::Information);
}

// ---- deleting, renaming, moving ----------------------------------------------------------

void TBookForm::RemoveRow(TRowDragView& view, QStandardItemModel& model, int row)
{
    // Removing row 3 selects row 2; removing row 0 selects nothing. fChanged is set even when the
    // caller writes at once, which only adds another write on close.
    model.removeRow(row);
    view.SelectRow(row > 0 ? row - 1 : -1);
    fChanged = true;
    UpdatePopups();
}

void TBookForm::DeleteFileBookmark(int row)
{
    if (row < 0 || row >= fFileRows->rowCount()) return;
    // Only the row goes; the file list is written on close or destruction, and only if its file
    // exists.
    RemoveRow(*ListBoxFile, *fFileRows, row);
}

void TBookForm::DeleteDvdBookmark(int row)
{
    if (row < 0 || row >= fDvdRows->rowCount()) return;
    const QString stateFile = DvdStatePath(fDvdRows->item(row, 0)->text());
    // The state file is deleted first; a failed delete is only logged and the row is still
    // removed.
    if (!stateFile.isEmpty() && QFileInfo::exists(stateFile) && !QFile::remove(stateFile)) qCWarning(lcBookmarks) << "could not delete" << stateFile;
    RemoveRow(*ListBoxDVD, *fDvdRows, row);
    WriteListIfPresent(DvdListPath(), DvdRows());
}

void TBookForm::RenameDvdBookmark(int row, const QString& label)
{
    if (row < 0 || row >= fDvdRows->rowCount()) return;
    // The label is the row's last column: a ";" in it would move part of it into the path.
    QString text = label;
    text.remove(u';');
    // "Disc;2" is stored as "Disc2"; the change is written on close.
    fDvdRows->item(row, 2)->setText(text);
    fDvdRows->item(row, 2)->setToolTip(text);
    fChanged = true;
}

void TBookForm::Move(TRowDragView& view, QStandardItemModel& model, bool up)
{
    const int selected = view.SelectedRow();
    const int other = up ? selected - 1 : selected + 1;
    // With no selection, or at an end (row 0 up gives other -1, the last row down gives rowCount),
    // nothing moves.
    if (selected < 0 || other < 0 || other >= model.rowCount()) return;
    // takeRow and insertRow move the same items, so text and tooltips are kept; the moved row
    // stays selected.
    const QList<QStandardItem*> row = model.takeRow(selected);
    model.insertRow(other, row);
    view.SelectRow(other);
    fChanged = true;
}

void TBookForm::MoveFileBookmark(bool up) { Move(*ListBoxFile, *fFileRows, up); }
void TBookForm::MoveDvdBookmark(bool up) { Move(*ListBoxDVD, *fDvdRows, up); }

// ---- storing -----------------------------------------------------------------------------

void TBookForm::WriteList(const QString& path, const QStringList& rows)
{
    QString error;
    // The data folder is made first; either failure is logged and shown in an error dialog.
    if (!EnsureDataFolder() || !WriteBookmarkFile(path, rows, &error)) {
        qCWarning(lcBookmarks) << "The bookmarks could not be saved:" << path << error;
        ShowOndarixTaskDialog(this, QMessageBox::Ok, error, tr("Cannot save the bookmarks"), TTaskDialogIcon::Error);
    }
}

void TBookForm::WriteListIfPresent(const QString& path, const QStringList& rows)
{
    // Closing or destruction never creates a list file that was not written before.
    if (QFileInfo::exists(path)) WriteList(path, rows);
}

void TBookForm::closeEvent(QCloseEvent* event)
{
    Guarded("storing the bookmarks", [this] {
        WriteListIfPresent(FileListPath(), FileRows());
        WriteListIfPresent(DvdListPath(), DvdRows());
        // Cleared so the destructor does not write the same lists again.
        fChanged = false;
    });
    // Reached even after a std::exception in the writes, since Guarded catches it.
    TOndarixForm::closeEvent(event);
}

void TBookForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TOndarixForm::keyPressEvent(event);
}

void TBookForm::Guarded(const char* what, const std::function<void()>& work)
{
    // Only exceptions derived from std::exception are caught and logged with the action's
    // description; any other kind propagates.
    try {
        work();
    } catch (const std::exception& e) {
        qCWarning(lcBookmarks) << what << "failed:" << e.what();
    }
}
