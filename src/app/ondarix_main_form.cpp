#include "app/ondarix_main_form.h"

#include "platform/store/settings_store.h"
#include "platform/texts/language_manager.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLoggingCategory>
#include <QScreen>

namespace {
Q_LOGGING_CATEGORY(lcMain, "ondarix.main")
constexpr QSize kDesignedClient(462, 314);
} // namespace

TOndarixMainForm::TOndarixMainForm(QWidget* parent) : TOndarixForm(QString(), parent, Qt::Window)
{
    setObjectName(QStringLiteral("TOndarixMainForm"));
    resize(kDesignedClient);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    if (ReadSetting(QStringLiteral("Language"), QStringLiteral("LangID")).isEmpty())
        WriteSetting(QStringLiteral("Language"), QStringLiteral("LangID"), QString::number(TLanguageManager::Instance().CurrentLanguage()));
    FinishCreate();
}

void TOndarixMainForm::RetranslateUi() { setWindowTitle(QStringLiteral("Ondarix")); }

void TOndarixMainForm::BringToFront()
{
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void TOndarixMainForm::RequestExit(bool force)
{
    fForceClose = force;
    close();
    if (force && !fClosed) CloseSequence();
    if (force) QApplication::quit();
}

bool TOndarixMainForm::FormCloseQuery() const
{
    // A stream that is connecting or buffering refuses the close; streams arrive with URL playback.
    return true;
}

void TOndarixMainForm::closeEvent(QCloseEvent* event)
{
    if (!fForceClose && !FormCloseQuery()) {
        event->ignore();
        return;
    }
    CloseSequence();
    event->accept();
    QApplication::quit();
}

void TOndarixMainForm::CloseSequence()
{
    if (fClosed) return;
    fClosed = true;
    qCInfo(lcMain) << "closing";
}

// The playlist window, the radio catalog and DVD playback are built by their own windows; until
// they are connected a handed-over name is only logged.
void TOndarixMainForm::ClearPlaylist() {}
void TOndarixMainForm::AppendPlaylistFile(const QString& path) { qCInfo(lcMain) << "file to open:" << path; }
int TOndarixMainForm::PlaylistCount() const { return 0; }
void TOndarixMainForm::PlayPlaylistRow(int) {}
void TOndarixMainForm::PlayDvdFolder(const QString& folder) { qCInfo(lcMain) << "DVD folder to open:" << folder; }
void TOndarixMainForm::ImportAsx(const QString& path) { qCInfo(lcMain) << "ASX list to open:" << path; }
void TOndarixMainForm::ImportPls(const QString& path) { qCInfo(lcMain) << "PLS list to open:" << path; }
void TOndarixMainForm::ImportM3u(const QString& path) { qCInfo(lcMain) << "M3U list to open:" << path; }
void TOndarixMainForm::ImportXspf(const QString& path) { qCInfo(lcMain) << "XSPF list to open:" << path; }
