#pragma once

#include "platform/ui/ondarix_form.h"
#include "windows/stored_options.h"

#include <vector>

class IOptionsHost;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class TReportList;

// The "Options" window: a tree of pages on the left, the chosen page under its bold title on the
// right. Made on first use, and only shown (modal) and hidden afterwards. Every control loads its
// setting at creation (checked first, as at start, by `CheckStoredOptions`); most changes are
// stored at once, the rest when the window closes. The three folders and the SoundFont are checked
// again at every showing. Other parts read the settings it writes.
class TOptionsForm : public TOndarixForm {
    Q_OBJECT
public:
    // The tree's entries, in the order of the fully expanded tree.
    enum TPage {
        pgPlayer, pgGeneral, pgPlayback, pgFilters, pgPlugins, pgMidi, pgCapture, pgNetwork, pgMisc,
        pgDiagnostics, pgMainInfo, pgHardwareDecoding, pgMediaFilters, pgHotkeys, kPageCount
    };

    explicit TOptionsForm(QWidget* parent = nullptr);
    ~TOptionsForm() override;

    // The main window, once it can take the window's immediate effects.
    void SetHost(IOptionsHost* host);
    void ShowPage(TPage page);
    TPage CurrentPage() const;

    // The SoundFont chosen in the open dialog: its name, copyright and comment are shown and
    // stored with its path, or, when it is not a SoundFont, `SSoundFontNotFound` is shown and
    // the four settings are cleared.
    void SetSoundFont(const QString& fileName);
    // A folder chosen for device recordings, snapshots or stream recordings.
    using TFolder = TOptionFolder;
    void SetFolder(TFolder which, const QString& folder);
    // The diagnostics lists' fill commands and their HTML export.
    void mipGetMainInfoClick();
    void mipGetDXVA2Click();
    void mipGetDirectShowFiltersClick();
    // Writes the page's list to `fileName`; false (and a message) when it cannot be written.
    bool SaveReportHtml(TPage page, const QString& fileName);
    // The message that raising the priority was refused; empty while it was not.
    QString PriorityRefusal() const;

    QTreeWidget* TreeView1;
    QLabel* lbTitle;
    QStackedWidget* fPages;
    // General
    QComboBox *cbSkin, *cbLang;
    QPushButton* bbAss;
    // Playback
    QCheckBox *chbExtAudio, *chbSubtitles, *chbExtSubtitles, *chbPlayFolder, *chbDrag, *chbGapless;
    QLineEdit* edJump;
    QPushButton* bJumpDef;
    // Filters
    QComboBox *cbLavSplitter, *cbLavVideoDecoder, *cbLavAudioDecoder;
    QToolButton *sbLavSplitterProp, *sbLavVideoDecoderProp, *sbLavAudioDecoderProp;
    QToolButton *sbLavSplitterDef, *sbLavVideoDecoderDef, *sbLavAudioDecoderDef;
    // MIDI
    QLineEdit* edSoundFontPath;
    QLabel *lbSFName, *lbSFCopyright, *lbSFComment;
    QToolButton *sbSFAdd, *sbSFRemove;
    // Capture
    QLineEdit *edRecPath, *edImagePath;
    QToolButton *sbSelectDirRec, *sbSelectDirImage, *sbDevSound;
    QComboBox *cbRecFileType, *cbFileType;
    QRadioButton *rbRec, *rbDub, *rbRecOnly;
    // Internet Radio
    QComboBox *cbTimeOut, *cbRecInetFileType, *cbRecInetDirectFileType;
    QPushButton* sbProxy;
    QLineEdit* edRecInetPath;
    QToolButton* sbSelectDirRecInet;
    QCheckBox* chbSplitRecInet;
    // Preferences
    QCheckBox *chbMouseLeft, *chbMouseDouble, *chbDisableOpenDisc, *chbPriority, *chbHistory, *chbMarquee;
    QLabel* lbPriorityRefused;
    // Diagnostics and keys
    TReportList *sListViewSys, *sListViewDX2, *sListViewDSF;
    QLabel* lbAdapter;
    QPlainTextEdit* mmHotkeys;
    QPushButton* bClose;

protected:
    void RetranslateUi() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // A caption or hint set in the active language at every retranslation.
    struct TText {
        QWidget* widget;
        const char* english;
        bool hint;
    };
    template <typename W> W* Captioned(W* widget, const char* english);
    template <typename W> W* Hinted(W* widget, const char* english);
    QWidget* BuildGeneralPage();
    QWidget* BuildPlaybackPage();
    QWidget* BuildFiltersPage();
    QWidget* BuildMidiPage();
    QWidget* BuildCapturePage();
    QWidget* BuildNetworkPage();
    QWidget* BuildMiscPage();
    QWidget* BuildReportPage(TReportList* list, QMenu*& popup, QLabel* below = nullptr);
    QWidget* BuildHotkeysPage();
    void FillLists();
    void FillTree();
    void LoadSettings();
    // The folders and the SoundFont as stored, once checked.
    void ShowFoldersAndSoundFont();
    void ApplyPriority(bool aboveNormal, bool fromClick);
    void ClearSoundFont();
    void FormClose();
    void FormDestroy();
    void ReportPopup(TPage page, const QPoint& pos);

    void TreeView1Change();
    void cbSkinChange();
    void cbLangChange();
    void bbAssClick();
    void cbLavDecoderChange(QComboBox* list, QToolButton* prop, QToolButton* def, const char* key);
    void sbLavPropClick(int filter);
    void sbLavDefClick(int filter);
    void edJumpExit();
    void SelectFolder(TFolder which);
    void rbModeClick();
    void sbDevSoundClick();
    void sbProxyClick();
    void chbSplitRecInetClick();
    void chbPlayFolderClick();
    void chbGaplessClick();
    void chbPriorityClick();
    void chbDisableOpenDiscClick();
    void chbHistoryClick();
    void chbMarqueeClick();
    void sbSFAddClick();
    void SaveReportClick(TPage page);

    IOptionsHost* fHost = nullptr;
    std::vector<TText> fTexts;
    QMenu *PopupMenu1 = nullptr, *PopupMenu3 = nullptr, *PopupMenu4 = nullptr;
    QString fPriorityRefusal;
    bool fLoading = false;
};
