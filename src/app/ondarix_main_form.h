#pragma once

#include "app/batch_target.h"
#include "platform/ui/ondarix_form.h"

// The main window. Owns the player's state; the other windows are shown from it.
class TOndarixMainForm : public TOndarixForm, public IBatchTarget {
    Q_OBJECT
public:
    explicit TOndarixMainForm(QWidget* parent = nullptr);

    // Restores and raises the window, as a second start of the program asks.
    void BringToFront();
    // Closes the program as the Exit command does. `force` closes even where a close would be
    // refused (the system is ending the session): the user's data is stored either way.
    void RequestExit(bool force);
    // Stores what the main window keeps between runs. Runs once, from the first close.
    void CloseSequence();

    // IBatchTarget: the playlist, radio catalog and DVD player connect here.
    void ClearPlaylist() override;
    void AppendPlaylistFile(const QString& path) override;
    int PlaylistCount() const override;
    void PlayPlaylistRow(int index) override;
    void PlayDvdFolder(const QString& folder) override;
    void ImportAsx(const QString& path) override;
    void ImportPls(const QString& path) override;
    void ImportM3u(const QString& path) override;
    void ImportXspf(const QString& path) override;

protected:
    void RetranslateUi() override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool FormCloseQuery() const;

    bool fClosed = false;
    bool fForceClose = false;
};
