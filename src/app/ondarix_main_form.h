#pragma once

#include "platform/ui/ondarix_form.h"

#include <QString>
#include <QStringList>
#include <memory>

class IBatchTarget;
class TControlPanel;
class TDeviceMenus;
class TMainCommands;
class TMainMenu;
class TMprisBridge;
class TMP3TagForm;
template <class TWindow>
class TWindowOnFirstUse;
class TPlaybackController;
class TPlaylistBridge;
class TOpenUrlForm;
class TPlaylistForm;
class TUrlForm;
class TRecentFiles;
class TRecordController;
class TTagEditorBridge;
class TVideoArea;
class TWindowModes;

// The main window: the video area above, the control panel below, the commands with their
// popup menu and keyboard. Owns the player's state; the other windows are shown from it.
class TOndarixMainForm : public TOndarixForm {
    Q_OBJECT
public:
    explicit TOndarixMainForm(QWidget* parent = nullptr);
    ~TOndarixMainForm() override;

    TMainCommands& Commands() const { return *fCommands; }
    TMainMenu& MainMenu() const { return *fMenu; }
    TControlPanel& ControlPanel() const { return *sPanel1; }
    TVideoArea& VideoArea() const { return *VideoRenderer; }
    TPlaybackController& Playback() const { return *fPlayback; }
    TRecentFiles& RecentFiles() const { return *fRecentFiles; }
    TWindowModes& Modes() const { return *fModes; }
    TDeviceMenus& DeviceMenus() const { return *fDeviceMenus; }

    // Joins the playlist window and the player; the playlist window is created after this one.
    void AttachPlaylist(TPlaylistForm& playlist);
    // Opens the tag editor from the playlist's "File Metadata" and the "Tag Editor" command.
    void AttachTagEditor(TWindowOnFirstUse<TMP3TagForm>& editor, TPlaylistForm& playlist);
    // The radio catalog and the Open URL window: their commands, and the stations of imports.
    void AttachStreamWindows(TUrlForm& catalog, TOpenUrlForm& openUrl);
    // Where opened names go: the playlist, once attached.
    IBatchTarget& BatchTarget() const;
    TPlaylistBridge& PlaylistBridge() const { return *fBridge; }
    // First show without a name to open: Play may resume the remembered last file.
    void PrepareResume();

    // The layout for audio and streams (information panel, control panel 154 high) or the
    // compact one (54 high) used when nothing or a video plays. The engine switches it.
    void SetFullLayout(bool full);
    // Applies a skin by name; an unknown name changes nothing and returns false.
    bool ApplySkin(const QString& name);
    const QString& SkinName() const { return fSkinName; }
    // Opens the main popup menu at a point on the screen.
    void PopupMainMenu(const QPoint& globalPos);

    // Restores and raises the window, as a second start of the program asks.
    void BringToFront();
    // Closes the program as the Exit command does. `force` closes even where a close would be
    // refused (the system is ending the session): the user's data is stored either way.
    void RequestExit(bool force);
    // Stores what the main window keeps between runs. Runs once, from the first close; from
    // then on no message waits for a person.
    void CloseSequence();
    bool Closed() const { return fClosed; }

signals:
    // The close has begun.
    void closing();

protected:
    void RetranslateUi() override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool FormCloseQuery() const;
    void ConnectCommands();
    void ConnectButtons();
    void miaOpenFileExecute();
    void miaOpenFolderExecute();
    void miaFreeScaleExecute();
    void miaAlwaysOnTopExecute();
    void mMarqueeClick();
    void OpenRecentFile(const QString& path);
    void OpenDropped(const QStringList& names);

    TVideoArea* VideoRenderer;
    TControlPanel* sPanel1;
    TMainCommands* fCommands;
    TMainMenu* fMenu;
    TRecentFiles* fRecentFiles;
    TPlaybackController* fPlayback;
    TRecordController* fRecord;
    std::unique_ptr<TPlaylistBridge> fBridge;
    std::unique_ptr<TTagEditorBridge> fTagEditor;
    TMprisBridge* fMpris = nullptr;
    TWindowModes* fModes;
    TDeviceMenus* fDeviceMenus;
    QString fSkinName;
    bool fSkinApplied = false;
    bool fClosed = false;
    bool fForceClose = false;
};
