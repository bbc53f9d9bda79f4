#pragma once

#include "app/batch_opener.h"
#include "app/window_on_first_use.h"
#include "platform/instance/batch_clock.h"

#include <QStringList>
#include <memory>

class TAboutForm;
class TBookForm;
class TEqForm;
class THandoverServer;
class TMP3TagForm;
class TKeepAwake;
class TOndarixMainForm;
class TOpenUrlForm;
class TOptionsBridge;
class TOptionsForm;
class TPopupListEx;
class TPlaylistForm;
class TProcAmpForm;
class TSideTools;
class TPropForm;
class TTerminationSignals;
class TUpdateForm;
class TUrlForm;

// The first instance's windows and start-up. The main window and the windows it joins at once
// are made at start, main window first; the options, bookmarks, about and tag editor windows when
// first needed. Each lives until the program ends; they are destroyed in the reverse order, each
// storing its placement.
class TOndarixApplication {
public:
    // Takes over the termination signals at once; they close the program once its windows exist.
    TOndarixApplication();
    ~TOndarixApplication();

    // Applies the stored interface language, then creates the windows.
    void CreateWindows();
    // Receives names from later starts of the program.
    void ListenForHandOver(THandoverServer& server);
    // Shows the main window and opens the first command-line argument, if any, made absolute.
    // `enqueue`: every name joins the playlist and nothing starts.
    void FirstShow(const QStringList& arguments, bool enqueue = false);
    // A second start: the termination signals end the process at once.
    void RestoreTerminationSignals();
    // Whether the program was asked to end; a message's own event loop may have heard the
    // request before the main loop runs, which then must not start.
    bool Ending() const;

    TOndarixMainForm& MainForm() const { return *fMainForm; }
    // The options window, made now when nothing needed it yet.
    TOptionsForm& OptionsForm();

private:
    // The system or the terminal asks the program to end: it closes as Exit does.
    void Terminate();

    // Watches every popup menu from before the first window exists.
    std::unique_ptr<TPopupListEx> fPopupList;
    std::unique_ptr<TOndarixMainForm> fMainForm;
    std::unique_ptr<TOptionsBridge> fOptionsBridge;
    TWindowOnFirstUse<TOptionsForm> fOptionsForm;
    std::unique_ptr<TPlaylistForm> fPlaylistForm;
    TWindowOnFirstUse<TBookForm> fBookForm;
    std::unique_ptr<TUrlForm> fUrlForm;
    std::unique_ptr<TPropForm> fPropForm;
    std::unique_ptr<TProcAmpForm> fProcAmpForm;
    std::unique_ptr<TOpenUrlForm> fOpenUrlForm;
    std::unique_ptr<TEqForm> fEqForm;
    TWindowOnFirstUse<TAboutForm> fAboutForm;
    std::unique_ptr<TUpdateForm> fUpdateForm;
    TWindowOnFirstUse<TMP3TagForm> fMP3TagForm;
    std::unique_ptr<TSideTools> fSideTools;

    THandoverBatchClock fBatchClock;
    std::unique_ptr<TBatchOpener> fBatchOpener;
    std::unique_ptr<TTerminationSignals> fTerminationSignals;
    bool fEnding = false;
    // The display and the system stay awake while the program runs.
    std::unique_ptr<TKeepAwake> fKeepAwake;
};
