#include "app/ondarix_application.h"

#include "app/accessible_names.h"
#include "app/ondarix_main_form.h"
#include "app/options_bridge.h"
#include "app/playback_controller.h"
#include "app/popup_list_ex.h"
#include "app/side_tools.h"
#include "app/skin_style_sheet.h"
#include "app/skin_table.h"
#include "app/termination_signals.h"
#include "app/window_commands.h"
#include "app/window_modes.h"
#include "lists/open_url_form.h"
#include "lists/playlist_form.h"
#include "lists/url_form.h"
#include "platform/desktop/keep_awake.h"
#include "platform/desktop/process_priority.h"
#include "platform/instance/handover_server.h"
#include "platform/instance/single_instance.h"
#include "platform/store/data_folder.h"
#include "platform/store/options.h"
#include "platform/store/settings_store.h"
#include "platform/texts/language_manager.h"
#include "platform/ui/task_dialog.h"
#include "windows/about_form.h"
#include "windows/book_form.h"
#include "windows/eq_form.h"
#include "windows/mp3_tag_form.h"
#include "windows/options_form.h"
#include "windows/proc_amp_form.h"
#include "windows/prop_form.h"
#include "windows/stored_options.h"
#include "windows/update_form.h"

#include <QApplication>
#include <QSessionManager>

TOndarixApplication::TOndarixApplication() : fTerminationSignals(std::make_unique<TTerminationSignals>())
{
    QObject::connect(fTerminationSignals.get(), &TTerminationSignals::terminationRequested, [this] { Terminate(); });
}

TOndarixApplication::~TOndarixApplication()
{
    fSideTools.reset();
    // The secondary windows store their placement first, the main window last.
    fMP3TagForm.Destroy();
    fUpdateForm.reset();
    fAboutForm.Destroy();
    fEqForm.reset();
    fOpenUrlForm.reset();
    fProcAmpForm.reset();
    fPropForm.reset();
    fUrlForm.reset();
    fBookForm.Destroy();
    fPlaylistForm.reset();
    fOptionsForm.Destroy();
    fOptionsBridge.reset();
    fMainForm.reset();
    fPopupList.reset();
}

void TOndarixApplication::CreateWindows()
{
    // Only the first instance gets here, so no save of another one can be under way.
    RemoveStaleTemporaryFiles();
    auto& languages = TLanguageManager::Instance();
    bool ok = false;
    const int langId = ReadSetting(QStringLiteral("Language"), QStringLiteral("LangID")).toInt(&ok);
    languages.SwitchLanguage(ok ? langId : languages.SystemLanguage());

    SetSettingsWriteFailureHandler([this](const QString& description) {
        // While ending, the store has logged it; nobody is asked.
        if (TaskDialogsEnded()) return;
        ShowOndarixTaskDialog(fMainForm.get(), QMessageBox::Ok, description, QStringLiteral("Cannot save the settings"),
                              TTaskDialogIcon::Error);
    });

    // The stored skin's palette and style sheet are in place before any window exists, so the
    // windows are polished once, each when it first shows, not all again at the main window's show.
    if (const auto skin = FindSkin(ReadOption(option::Skin))) ApplySkinToApplication(*skin);
    fPopupList = std::make_unique<TPopupListEx>();
    fMainForm = std::make_unique<TOndarixMainForm>();
    SetTaskDialogTopmostWindow(fMainForm.get());
    // What the options window would store at its creation is stored now: others read it.
    CheckStoredOptions();
    // A raise chosen earlier holds from the start; the options window tells of a refusal once opened.
    if (ReadOption(option::Priority) == u"1") SetProcessPriorityAboveNormal(true);
    fOptionsBridge = std::make_unique<TOptionsBridge>(*fMainForm);
    fOptionsForm.WhenMade([this](TOptionsForm& options) { options.SetHost(fOptionsBridge.get()); });
    fPlaylistForm = std::make_unique<TPlaylistForm>();
    fMainForm->AttachPlaylist(*fPlaylistForm);
    fUrlForm = std::make_unique<TUrlForm>();
    fPropForm = std::make_unique<TPropForm>();
    fProcAmpForm = std::make_unique<TProcAmpForm>();
    fOpenUrlForm = std::make_unique<TOpenUrlForm>();
    fMainForm->AttachStreamWindows(*fUrlForm, *fOpenUrlForm);
    fEqForm = std::make_unique<TEqForm>();
    fMainForm->Playback().AttachEqualizer(*fEqForm);
    fUpdateForm = std::make_unique<TUpdateForm>();
    fMainForm->AttachTagEditor(fMP3TagForm, *fPlaylistForm);
    const auto existing = [](QWidget* window) { return [window] { return window; }; };
    ConnectWindowCommands(*fMainForm, {[this] { return &fOptionsForm.Get(); }, existing(fPlaylistForm.get()), [this] { return &fBookForm.Get(); },
                                       existing(fProcAmpForm.get()), existing(fEqForm.get()), [this] { return &fAboutForm.Get(); },
                                       existing(fUpdateForm.get())});
    TWindowModes& modes = fMainForm->Modes();
    modes.CloseInFullScreen(fPlaylistForm.get());
    modes.CloseInFullScreen(fEqForm.get());
    fBookForm.WhenMade([&modes](TBookForm& bookmarks) { modes.CloseInFullScreen(&bookmarks); });
    fSideTools = std::make_unique<TSideTools>(*fMainForm, TSideTools::TWindows{*fPlaylistForm, fBookForm, *fProcAmpForm, *fPropForm, *fUpdateForm});

    for (QWidget* window : std::initializer_list<QWidget*>{fMainForm.get(), fPlaylistForm.get(), fUrlForm.get(), fPropForm.get(), fProcAmpForm.get(),
                                                           fOpenUrlForm.get(), fEqForm.get(), fUpdateForm.get()})
        NameControlsForAccessibility(*window);

    fBatchOpener = std::make_unique<TBatchOpener>(fMainForm->BatchTarget(), fBatchClock);
    fKeepAwake = std::make_unique<TKeepAwake>();

    // Logging out of the desktop: store everything before the session ends the process.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, fMainForm.get(),
                     [this](QSessionManager&) { fMainForm->CloseSequence(); });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, fMainForm.get(), [this] { fMainForm->CloseSequence(); });
    // Asked to end while the windows were made (a message about the settings was open).
    if (fEnding) fMainForm->CloseSequence();
}

void TOndarixApplication::Terminate()
{
    if (fMainForm && !fEnding) {
        fMainForm->RequestExit(true);
        return;
    }
    // The windows are still being made: the rest of them is made without asking anybody, the
    // main window's close runs when it exists, and no event loop runs on.
    fEnding = true;
    EndTaskDialogs();
    QCoreApplication::exit(0);
}

TOptionsForm& TOndarixApplication::OptionsForm() { return fOptionsForm.Get(); }

bool TOndarixApplication::Ending() const { return fEnding || (fMainForm && fMainForm->Closed()); }

void TOndarixApplication::ListenForHandOver(THandoverServer& server)
{
    // A closing instance takes no names: the next start becomes the running one.
    QObject::connect(fMainForm.get(), &TOndarixMainForm::closing, &server, &THandoverServer::Close);
    QObject::connect(&server, &THandoverServer::activateRequested, fMainForm.get(), [this] { fMainForm->BringToFront(); });
    QObject::connect(&server, &THandoverServer::nameReceived, fMainForm.get(),
                     [this](const QString& name) { fBatchOpener->NameHandedOver(name); }, Qt::DirectConnection);
    QObject::connect(&server, &THandoverServer::enqueueReceived, fMainForm.get(),
                     [this](const QString& name) { fBatchOpener->OpenInCurrentBatch(name); }, Qt::DirectConnection);
}

void TOndarixApplication::FirstShow(const QStringList& arguments, bool enqueue)
{
    fMainForm->show();
    if (enqueue) {
        for (const QString& argument : arguments) fBatchOpener->OpenInCurrentBatch(TSingleInstance::NameToHandOver(argument));
        fMainForm->PrepareResume();
        return;
    }
    // The name is stored in the playlist and as the recent file: it must mean the same file
    // when the program starts again from another folder.
    if (!arguments.value(0).isEmpty()) fBatchOpener->OpenStartupName(TSingleInstance::NameToHandOver(arguments.first()));
    else fMainForm->PrepareResume();
}

void TOndarixApplication::RestoreTerminationSignals() { fTerminationSignals->RestoreDefaults(); }
