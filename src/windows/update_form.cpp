/*
 * Runs the update checker as a form with four stacked pages: start, result, download and error, at
 * indexes 0 to 3. Start downloads the version description into an in-memory buffer;
 * DescriptionArrived parses it and shows whether the program is current. Update, after
 * confirmation, downloads the installer into a private temporary folder, and InstallerArrived
 * checks its size and SHA-256 before handing it to fOpener. One TBoundedDownload serves both
 * steps, its finished signal reconnected to the step's handler each time; closing the form or an
 * error aborts it and drops the temporary folder.
 */
#include "windows/update_form.h"

#include "platform/store/options.h"
#include "platform/texts/language_manager.h"
#include "platform/texts/named_texts.h"
#include "platform/ui/task_dialog.h"

#include <QCloseEvent>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {
Q_LOGGING_CATEGORY(lcUpdate, "ondarix.update")

// A text of the two languages the checker speaks; none for another.
QString ByLanguage(const QString& english, const QString& russian)
{
    // Languages other than these two get an empty string, so the label stays blank.
    const int language = TLanguageManager::Instance().CurrentLanguage();
    if (language == kLangEnglish) return english;
    if (language == kLangRussian) return russian;
    return {};
}

QWidget* Page(QStackedWidget* pages, QVBoxLayout*& layout)
{
    auto* page = new QWidget(pages);
    layout = new QVBoxLayout(page);
    // Pages are added in call order, which fixes the indexes the code switches to: start 0, result
    // 1, download 2, error 3.
    pages->addWidget(page);
    return page;
}

QPushButton* ButtonRow(QWidget* page, QVBoxLayout* layout)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* button = new QPushButton(page);
    row->addWidget(button);
    layout->addLayout(row);
    return button;
}

// The update server is asked for fresh copies, never a cached one.
QNetworkRequest UpdateRequest(const QUrl& url)
{
    QNetworkRequest request = BrowserLikeRequest(url);
    request.setRawHeader("Accept", "text/html, */*");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    return request;
}

// The result only tells whether xdg-open could be started, not whether the installer ran.
bool OpenWithDesktop(const QString& path)
{
    // The desktop's package installer takes it from here; it is never run directly.
    return QProcess::startDetached(QStringLiteral("xdg-open"), {path});
}

} // namespace

// fOpener is the hand-over step InstallerArrived calls; the own version is read once here.
TUpdateForm::TUpdateForm(QWidget* parent)
    : TOndarixForm(QString(), parent, Qt::Dialog), fNetwork(new QNetworkAccessManager(this)),
      fDownload(new TBoundedDownload(*fNetwork, this)), fOpener(&OpenWithDesktop), fOwnVersion(ProgramVersion())
{
    setObjectName(QStringLiteral("TUpdateForm"));
    pcPages = new QStackedWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcPages);
    QVBoxLayout* page = nullptr;

    QWidget* start = Page(pcPages, page);
    lbStart = new QLabel(start);
    lbStart->setWordWrap(true);
    page->addWidget(lbStart, 1);
    bStart = ButtonRow(start, page);

    QWidget* result = Page(pcPages, page);
    auto* versions = new QGridLayout;
    Label2 = new QLabel(result);
    lbYourVersion = new QLabel(result);
    Label3 = new QLabel(result);
    lbLatestVersion = new QLabel(result);
    versions->addWidget(Label2, 0, 0);
    versions->addWidget(lbYourVersion, 0, 1);
    versions->addWidget(Label3, 1, 0);
    versions->addWidget(lbLatestVersion, 1, 1);
    page->addLayout(versions);
    lbResult = new QLabel(result);
    page->addWidget(lbResult, 1);
    auto* resultButtons = new QHBoxLayout;
    resultButtons->addStretch(1);
    // Update and Close are both hidden until DescriptionArrived shows exactly one of them.
    bUpdate = new QPushButton(result);
    bClose = new QPushButton(result);
    resultButtons->addWidget(bUpdate);
    resultButtons->addWidget(bClose);
    page->addLayout(resultButtons);

    QWidget* download = Page(pcPages, page);
    lbWait = new QLabel(download);
    lbLoaded = new QLabel(download);
    ProgressBar = new QProgressBar(download);
    ProgressBar->setTextVisible(false);
    page->addWidget(lbWait);
    page->addWidget(lbLoaded);
    page->addWidget(ProgressBar);
    bCancel = ButtonRow(download, page);

    QWidget* error = Page(pcPages, page);
    lbError = new QLabel(error);
    lbError->setWordWrap(true);
    page->addWidget(lbError, 1);
    bErrorClose = ButtonRow(error, page);

    connect(bStart, &QPushButton::clicked, this, &TUpdateForm::bStartClick);
    connect(bUpdate, &QPushButton::clicked, this, &TUpdateForm::bUpdateClick);
    // These buttons close the form, so closeEvent runs and Discard aborts whatever is in progress.
    for (QPushButton* b : {bClose, bCancel, bErrorClose}) connect(b, &QPushButton::clicked, this, &QWidget::close);
    connect(fDownload, &TBoundedDownload::connected, this, [this] { ProgressBar->setValue(0); });
    connect(fDownload, &TBoundedDownload::progress, this, &TUpdateForm::ShowProgress);
    setFixedSize(400, 160);
    ResetPages();
    FinishCreate();
}

// Aborts a running download and removes an installer folder not handed over when the form is
// destroyed.
TUpdateForm::~TUpdateForm() { Discard(); }

void TUpdateForm::RetranslateUi()
{
    setWindowTitle(tr("Update Checker"));
    lbStart->setText(tr("Press Start to start checking for available updates..."));
    bStart->setText(tr("Start"));
    Label2->setText(tr("Your Version:"));
    Label3->setText(tr("Latest Version:"));
    bUpdate->setText(tr("Update"));
    for (QPushButton* b : {bClose, bErrorClose}) b->setText(tr("Close"));
    bCancel->setText(tr("Cancel"));
}

void TUpdateForm::ResetPages()
{
    ProgressBar->setValue(0);
    // Clearing these labels and hiding both result buttons lets a reopened form start like a fresh
    // one.
    for (QLabel* label : {lbYourVersion, lbLatestVersion, lbResult, lbWait, lbLoaded, lbError}) label->clear();
    bUpdate->hide();
    bClose->hide();
    pcPages->setCurrentIndex(0);
}

void TUpdateForm::showEvent(QShowEvent* event)
{
    // Each showing starts again at the start page, whatever page was left open.
    ResetPages();
    TOndarixForm::showEvent(event);
}

void TUpdateForm::closeEvent(QCloseEvent* event)
{
    // Closing drops the description and any downloaded installer; a later check starts from
    // nothing.
    Discard();
    TOndarixForm::closeEvent(event);
}

// Closes the connection and forgets the description and an installer that was not handed over.
void TUpdateForm::Discard()
{
    fDownload->Abort();
    fDescription.reset();
    if (fInstaller.isOpen()) fInstaller.close();
    // Resetting the QTemporaryDir removes the folder with any installer in it, since auto-removal
    // is on unless InstallerArrived turned it off.
    fInstallerFolder.reset();
}

// Unlike Discard, this keeps fDescription; it stops the download, deletes the installer folder and
// switches to the error page.
void TUpdateForm::ShowError(const QString& text)
{
    fDownload->Abort();
    if (fInstaller.isOpen()) fInstaller.close();
    fInstallerFolder.reset();
    lbError->setText(text);
    pcPages->setCurrentIndex(3);
}

// ---- checking ------------------------------------------------------------------------------

void TUpdateForm::bStartClick()
{
    // The description's name is resolved against this base: a base ending in "/" keeps its last
    // segment, one without it has that segment replaced.
    const QUrl base(ReadOption(option::UpdateURL));
    fDescription.reset();
    fDescriptionBytes.close();
    // Emptying and reopening the buffer ensures a repeated check does not append to an earlier
    // description.
    fDescriptionBytes.setData(QByteArray());
    fDescriptionBytes.open(QIODevice::WriteOnly);
    // Only one finished handler may be connected: the installer step uses the same download
    // object.
    disconnect(fDownload, &TBoundedDownload::finished, this, nullptr);
    connect(fDownload, &TBoundedDownload::finished, this, &TUpdateForm::DescriptionArrived);
    fDownload->Start(UpdateRequest(base.resolved(QUrl(QStringLiteral("UPDATE/updatefile.inf")))), &fDescriptionBytes, kMaxDescriptionBytes);
}

void TUpdateForm::DescriptionArrived(TBoundedDownload::TResult result)
{
    fDescriptionBytes.close();
    if (result == TBoundedDownload::TResult::Failed) {
        qCWarning(lcUpdate) << "the update description could not be downloaded";
        return ShowError(NamedText("SCouldNotConnectToUpdateServer"));
    }
    // Any result other than Failed and Done ends here with the generic failure text.
    if (result != TBoundedDownload::TResult::Done) {
        qCWarning(lcUpdate) << "the update description did not arrive whole";
        return ShowError(NamedText("SUpdateFailed"));
    }
    fDescription = ParseUpdateDescription(fDescriptionBytes.data());
    if (!fDescription) {
        qCWarning(lcUpdate) << "the update description's version is not a number";
        return ShowError(NamedText("SUpdateFailed") + QStringLiteral(": ") + tr("the version on the update server is not a number."));
    }
    const TProgramVersion& own = fOwnVersion;
    lbYourVersion->setText(own.Text());
    lbLatestVersion->setText(fDescription->VersionText());
    // The latest version is shown bold only when it is newer than the own one.
    const bool current = UpToDate(own, *fDescription);
    QFont font = lbLatestVersion->font();
    font.setBold(!current);
    lbLatestVersion->setFont(font);
    lbResult->setText(current ? ByLanguage(QStringLiteral("You are already using the latest version."),
                                           QStringLiteral("Вы уже используете последнюю версию."))
                              : ByLanguage(QStringLiteral("New version available."), QStringLiteral("Новая версия доступна.")));
    bClose->setVisible(current);
    bUpdate->setVisible(!current);
    pcPages->setCurrentIndex(1);
}

// ---- updating ------------------------------------------------------------------------------

void TUpdateForm::bUpdateClick()
{
    if (ShowOndarixTaskDialog(this, QMessageBox::Ok | QMessageBox::Cancel, NamedText("SUpdateInfo"), windowTitle(),
                              TTaskDialogIcon::Information) != QMessageBox::Ok) {
        // Declining closes the form, which discards the description as any close does.
        close();
        return;
    }
    DownloadInstaller();
}

void TUpdateForm::DownloadInstaller()
{
    // A missing description ends on the error page rather than downloading.
    if (!fDescription) return ShowError(NamedText("SUpdateFailed"));
    // Only the last path segment is kept so the file lands inside the temporary folder:
    // "dir/Setup.run" becomes "Setup.run"; an empty name or ".." is refused.
    const QString name = QFileInfo(fDescription->setup).fileName();
    if (!fDescription->InstallerUsable(kMaxInstallerBytes) || name.isEmpty() || name == u"..") {
        qCWarning(lcUpdate) << "the update description names no installer with its size and SHA-256";
        return ShowError(NamedText("SUpdateFailed"));
    }
    // A folder only this user may enter: nobody can put another file in the installer's place.
    fInstallerFolder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/ondarix-update-XXXXXX"));
    fInstaller.setFileName(fInstallerFolder->isValid() ? fInstallerFolder->filePath(name) : QString());
    if (!fInstallerFolder->isValid() || !fInstaller.open(QIODevice::WriteOnly)) {
        qCWarning(lcUpdate) << "no temporary file for the installer:" << fInstaller.errorString();
        return ShowError(NamedText("SUpdateFailed"));
    }
    ProgressBar->setValue(0);
    lbWait->setText(ByLanguage(QStringLiteral("Please wait until Ondarix is downloading..."),
                               QStringLiteral("Пожалуйста, подождите, пока Ondarix загружается...")));
    pcPages->setCurrentIndex(2);
    disconnect(fDownload, &TBoundedDownload::finished, this, nullptr);
    connect(fDownload, &TBoundedDownload::finished, this, &TUpdateForm::InstallerArrived);
    const QUrl base(ReadOption(option::UpdateURL));
    // The installer is resolved against the same base, and its announced size is the download's
    // limit.
    fDownload->Start(UpdateRequest(base.resolved(QUrl(fDescription->setup))), &fInstaller, fDescription->setupSize);
}

void TUpdateForm::ShowProgress(qint64 received, qint64 announced)
{
    // An unknown size (zero or less) leaves the display as it is, as do late reports after the
    // page changed.
    if (announced <= 0 || pcPages->currentIndex() != 2) return;
    // QProgressBar takes ints, so both values are clamped to INT_MAX.
    ProgressBar->setMaximum(int(std::min<qint64>(announced, INT_MAX)));
    ProgressBar->setValue(int(std::min<qint64>(received, INT_MAX)));
    // Example: announced 5242880 and received 2621440 show "2621440 bytes downloaded from 5.00 MB
    // (50%)"; megabytes are rounded to four places and printed with two.
    const double megabytes = std::round(double(announced) / 1048576.0 * 10000.0) / 10000.0;
    const QString percent = QString::number(std::llround(double(received) * 100.0 / double(announced)));
    lbLoaded->setText(ByLanguage(QString::number(received) + QStringLiteral(" bytes downloaded from ") + QString::asprintf("%.2f MB", megabytes) +
                                     QStringLiteral(" (") + percent + QStringLiteral("%)"),
                                 QString::number(received) + QStringLiteral(" байт загружено из ") +
                                     QString::asprintf("%.2f ", megabytes) + QStringLiteral("МБ (") + percent + QStringLiteral("%)")));
}

void TUpdateForm::InstallerArrived(TBoundedDownload::TResult result)
{
    // A flush failure turns even a complete download into NotWritten, so a partly written file is
    // never checked or opened.
    if (!fInstaller.flush()) result = TBoundedDownload::TResult::NotWritten;
    fInstaller.close();
    if (result != TBoundedDownload::TResult::Done) {
        qCWarning(lcUpdate) << "the installer download ended with" << int(result);
        // Failed shows the connection message; every other result shows the generic failure.
        return ShowError(result == TBoundedDownload::TResult::Failed ? NamedText("SCouldNotConnectToUpdateServer") : NamedText("SUpdateFailed"));
    }
    // What is opened is what the description vouches for, byte for byte.
    QCryptographicHash sha256(QCryptographicHash::Sha256);
    // The file is reopened and hashed from disk, so the check covers what was actually written.
    const bool read = fInstaller.open(QIODevice::ReadOnly) && sha256.addData(&fInstaller);
    const qint64 size = fInstaller.size();
    fInstaller.close();
    // ShowError removes the temporary folder, so a mismatching file is deleted with it.
    if (!read || size != fDescription->setupSize || sha256.result() != fDescription->setupSha256) {
        qCWarning(lcUpdate) << "the downloaded installer does not match the update description; it is deleted";
        return ShowError(NamedText("SUpdateFailed"));
    }
    if (!fOpener(fInstaller.fileName())) {
        qCWarning(lcUpdate) << "the desktop could not open" << fInstaller.fileName();
        return ShowError(NamedText("SUpdateFailed"));
    }
    qCInfo(lcUpdate) << "installer handed to the desktop:" << fInstaller.fileName();
    // The desktop's installer reads it after the program has ended.
    fInstallerFolder->setAutoRemove(false);
    fInstallerFolder.reset();
    // close() runs Discard, which now finds no folder left to remove, before installerOpened is
    // emitted.
    close();
    emit installerOpened();
}
