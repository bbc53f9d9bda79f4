#pragma once

#include "lists/station.h"
#include "lists/station_catalog.h"
#include "platform/ui/ondarix_form.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QToolButton;
class QTreeWidget;
enum class TPlaylistKind;

// The "Internet Radio Catalog" window and the station list it keeps ("urllist" in the data
// folder). Every change of the list is written at once, atomically; a list file that exists but
// cannot be read is reported and never written over. Created once at start and only shown and
// hidden afterwards. Everything runs on the UI thread.
class TUrlForm : public TOndarixForm, public IStationCatalog {
    Q_OBJECT
public:
    explicit TUrlForm(QWidget* parent = nullptr);
    ~TUrlForm() override;

    // What the window asks of the person; dialogs by default.
    struct TPrompts {
        // The input dialog: the value on OK, nothing on Cancel.
        std::function<std::optional<QString>(const QString& caption, const QString& prompt, const QString& initial)> ask;
        // A message with OK.
        std::function<void(const QString& title, const QString& text, bool error)> tell;
        // A question with OK and Cancel; true for OK.
        std::function<bool(const QString& title, const QString& text)> confirm;
    };
    void SetPrompts(TPrompts prompts) { fPrompts = std::move(prompts); }

    // Shows the window modally. The address of the selected station when the window closed
    // with Open URL (button, double click, Enter) and the station may be played; else empty.
    QString Execute();

    const std::vector<TStation>& Stations() const { return fStations; }
    // Whether the list file could be read at start (or did not exist).
    bool ListReadable() const { return fListReadable; }
    int SelectedIndex() const;
    // -1 clears the selection; a row shows its address in the address field.
    void SelectRow(int row);

    // The commands.
    void AddUrl();
    void Rename();
    void ChangeUrl();
    void Delete();
    void RemoveDuplicates();
    void MoveUp();
    void MoveDown();
    // Dragging: the selected row moves one place towards `row`.
    void DragOver(int row);
    void FindChanged(const QString& text);
    void FindNext();
    // Imports a local playlist by its extension as written (".pls", ".m3u", ".asx", ".xspf").
    void OpenPlaylist(const QString& path);
    // Exports every station: a station PLS, or an M3U of the addresses (UTF-8 with a mark).
    bool SavePlaylist(const QString& path, bool pls);
    // Downloads the playlist at the address field's address and imports it.
    void LoadPlaylist();
    // Open URL: closes with the result OK unless the selected station has no name.
    void OpenSelected();

    // IStationCatalog, and the imports of the other windows.
    bool ContainsAddress(const QString& address) const override;
    void AppendStation(const TStation& station) override;
    void AppendStations(const std::vector<TStation>& stations, bool selectLast);

    QLineEdit* edUrl;
    QLineEdit* edFind;
    QTreeWidget* lvUrl;
    QPushButton* btAddURL;
    QToolButton* sbFind;
    QPushButton* bLoadPlaylist;
    QToolButton* sbOpenPlaylist;
    QToolButton* sbSavePlaylist;
    QPushButton* btUp;
    QPushButton* btDown;
    QPushButton* btRename;
    QPushButton* bRemoveDub;
    QPushButton* btDel;
    QPushButton* btOpen;
    QPushButton* btClose;
    QProgressBar* pbDownload;

signals:
    void closedForResult();

protected:
    void RetranslateUi() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildPopup();
    // The list changed: shown again and written.
    void Changed(int select);
    void Refill();
    void Save();
    void ShowPlaceholder(bool placeholder);
    bool Matches(int row, const QString& lower) const;
    void ImportFile(const QString& path, TPlaylistKind kind, bool checkHtml);
    void sbOpenPlaylistClick();
    void sbSavePlaylistClick();
    void UpdateCommands();

    std::vector<TStation> fStations;
    QString fListPath;
    bool fListReadable = true;
    QString fReadError;
    TPrompts fPrompts;
    QLabel* lbHelp;
    QMenu* fPopup;
    QAction* mipOpenUrl;
    QAction* mipRename;
    QAction* mipChangeUrl;
    QAction* mipRemoveDub;
    QAction* mipRemove;
    bool fAccepted = false;
    bool fPlaceholder = true;
    // Dragging: fields as the playlist's.
    bool Dragstarted = false;
    int SrcPos = -1;
    QPoint StartingPoint;
};
