#pragma once

#include "platform/desktop/program_version.h"
#include "platform/ui/ondarix_form.h"
#include "platform/net/bounded_download.h"
#include "windows/update_description.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QNetworkAccessManager;
class QProgressBar;
class QPushButton;
class QStackedWidget;

// The "Update Checker": compares the program's version with the description on the update
// server (the option UpdateURL) and, on request, downloads the newer version's installer and
// hands it to the desktop's installer. The installer must match the size and SHA-256 the
// description gives: it is downloaded into a private temporary folder, no larger than announced,
// and nothing that fails the check is ever opened. Every show starts again at the start page.
class TUpdateForm : public TOndarixForm {
    Q_OBJECT
public:
    // Hands a downloaded and verified installer to the desktop; true when that started.
    using TOpener = std::function<bool(const QString& path)>;
    static constexpr qint64 kMaxDescriptionBytes = 64 * 1024;
    static constexpr qint64 kMaxInstallerBytes = 1024LL * 1024 * 1024;

    explicit TUpdateForm(QWidget* parent = nullptr);
    ~TUpdateForm() override;

    // xdg-open by default.
    void SetOpener(TOpener opener) { fOpener = std::move(opener); }
    // The version compared with the server's: the program's own by default.
    void SetOwnVersion(const TProgramVersion& version) { fOwnVersion = version; }

    QStackedWidget* pcPages;
    QLabel *lbStart, *Label2, *lbYourVersion, *Label3, *lbLatestVersion, *lbResult, *lbWait, *lbLoaded, *lbError;
    QPushButton *bStart, *bUpdate, *bClose, *bCancel, *bErrorClose;
    QProgressBar* ProgressBar;

signals:
    // A verified installer went to the desktop: the program ends so it can be replaced.
    void installerOpened();

protected:
    void RetranslateUi() override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void bStartClick();
    void bUpdateClick();
    void DescriptionArrived(TBoundedDownload::TResult result);
    void DownloadInstaller();
    void InstallerArrived(TBoundedDownload::TResult result);
    void ShowError(const QString& text);
    void ShowProgress(qint64 received, qint64 announced);
    void ResetPages();
    void Discard();

    QNetworkAccessManager* fNetwork;
    TBoundedDownload* fDownload;
    TOpener fOpener;
    TProgramVersion fOwnVersion;
    QBuffer fDescriptionBytes;
    std::optional<TUpdateDescription> fDescription;
    std::unique_ptr<QTemporaryDir> fInstallerFolder;
    QFile fInstaller;
};
