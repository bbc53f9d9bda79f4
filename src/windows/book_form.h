#pragma once

#include "platform/ui/ondarix_form.h"

#include <QStringList>
#include <functional>

class IBookmarkHost;
class QAction;
class QMenu;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class TRowDragView;

// The "Bookmarks" window: file bookmarks ("booklistf") and DVD bookmarks ("booklist") on two
// tabs, opened, reordered, renamed and deleted here; the main window's "Add Bookmark" adds to
// them. Created once at start (the lists are loaded then) and only shown and hidden
// afterwards. Closing the window writes each list whose file exists; adding and deleting a DVD
// bookmark write at once. Everything runs on the UI thread.
class TBookForm : public TOndarixForm {
    Q_OBJECT
public:
    explicit TBookForm(QWidget* parent = nullptr);
    ~TBookForm() override;

    // The player side; until it is set nothing is open and bookmarks open nothing.
    void SetHost(IBookmarkHost* host) { fHost = host; }

    // The main window's "Add Bookmark": the position of the open file or DVD title.
    void AddBookmark();
    void OpenFileBookmark(int row);
    void OpenDvdBookmark(int row);
    void DeleteFileBookmark(int row);
    void DeleteDvdBookmark(int row);
    // Any text, blank included, becomes the label.
    void RenameDvdBookmark(int row, const QString& label);
    void MoveFileBookmark(bool up);
    void MoveDvdBookmark(bool up);

    QStringList FileRows() const;
    QStringList DvdRows() const;

    QTabWidget* pcBook;
    TRowDragView* ListBoxFile;
    TRowDragView* ListBoxDVD;
    QPushButton *btOpen, *btUp, *btDown, *btDelete, *btClose;
    QPushButton *btOpenDVD, *btUpDVD, *btDownDVD, *btDeleteDVD, *btCloseDVD;
    QMenu *pmFile, *pmDVD;
    QAction *miFilePlay, *miFileDelete, *miDVDPlay, *mipRenameDVD, *miDVDDelete;

protected:
    void RetranslateUi() override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateFileTab();
    void CreateDvdTab();
    void UpdatePopups();
    void AppendRow(QStandardItemModel& model, const QStringList& columns);
    void Move(TRowDragView& view, QStandardItemModel& model, bool up);
    // Removes a row and selects the one before it (none after the first).
    void RemoveRow(TRowDragView& view, QStandardItemModel& model, int row);
    // Writes a list; a failure is logged and shown once per attempt.
    void WriteList(const QString& path, const QStringList& rows);
    void WriteListIfPresent(const QString& path, const QStringList& rows);
    // The restored position plays at once.
    void RestoreDvd(const QString& stateFile);
    void ShowDamagedState(const QString& stateFile);
    // Runs a handler; nothing it throws leaves the event handler.
    void Guarded(const char* what, const std::function<void()>& work);

    IBookmarkHost* fHost = nullptr;
    QStandardItemModel* fFileRows;
    QStandardItemModel* fDvdRows;
    // Rows changed since the lists were last written.
    bool fChanged = false;
};
