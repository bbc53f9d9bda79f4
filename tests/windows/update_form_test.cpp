#include "platform/store/options.h"
#include "platform/texts/language_manager.h"
#include "support/http_test_server.h"
#include "support/temp_env.h"
#include "windows/update_form.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Indices of the window's pages in pcPages, in stack order.
enum TPage { StartPage, ResultPage, DownloadPage, ErrorPage };

// Builds the description text with CRLF lines; version parts that are missing come out empty. The
// setup name, size and checksum lines are written only when given, and the checksum is given as
// raw digest bytes and written as hex.
QByteArray Description(const char* version, const QByteArray& setup = {}, qint64 size = -1, const QByteArray& sha256 = {})
{
    const QList<QByteArray> numbers = QByteArray(version).split('.');
    QByteArray text = "[Version]\r\nMajor=" + numbers.value(0) + "\r\nMinor=" + numbers.value(1) + "\r\nRelease=" + numbers.value(2) +
                      "\r\nBuild=" + numbers.value(3) + "\r\n[Application]\r\n";
    if (!setup.isEmpty()) text += "AppSetup=" + setup + "\r\n";
    if (size >= 0) text += "AppSetupSize=" + QByteArray::number(size) + "\r\n";
    if (!sha256.isEmpty()) text += "AppSetupSHA256=" + sha256.toHex() + "\r\n";
    return text;
}

class UpdateForm : public testing::Test {
protected:
    // fTempDir is declared before fTemp, so it already exists when its path is put into TMPDIR.
    // The opener stores the path, the file's bytes and the permissions of the folder holding it,
    // then reports success without running anything.
    UpdateForm() : fTemp("TMPDIR", fTempDir.path().toLocal8Bit())
    {
        WriteOption(option::UpdateURL, fServer.Url(QStringLiteral("/ODX/")).toString());
        fForm.SetOwnVersion({2, 5, 0, 0});
        fForm.SetOpener([this](const QString& path) {
            QFile file(path);
            opened << path;
            openedBytes << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
            openedFolderPermissions = QFileInfo(QFileInfo(path).path()).permissions();
            return true;
        });
        QObject::connect(&fForm, &TUpdateForm::installerOpened, [this] { ++installerOpenedSignals; });
    }

    // The description is fetched from "UPDATE/updatefile.inf" under the update URL.
    void ServeDescription(const QByteArray& text) { fServer.Serve(QStringLiteral("/ODX/UPDATE/updatefile.inf"), {text, -1}); }

    // Shows the window, presses Start and waits until the check has ended on a page.
    void Check()
    {
        // ASSERTs in this helper only return from it, so the calling test goes on after a failure
        // here.
        fForm.show();
        ASSERT_EQ(fForm.pcPages->currentIndex(), StartPage);
        fForm.bStart->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return fForm.pcPages->currentIndex() != StartPage; }, 10000));
    }

    // Presses Update, answers the message with OK and waits for the download's end.
    void Update()
    {
        // The zero timer is queued before the click, so it fires inside the modal message box's
        // own event loop and presses OK there; queued after the click, it would not run until the
        // box had closed.
        QTimer::singleShot(0, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->button(QMessageBox::Ok)->click();
        });
        fForm.bUpdate->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return fForm.pcPages->currentIndex() == ErrorPage || !fForm.isVisible(); }, 10000));
    }

    QStringList LeftInTemp() const { return QDir(fTempDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

    TTempDataHome fHome;
    QTemporaryDir fTempDir;
    TScopedEnv fTemp;
    THttpTestServer fServer;
    TUpdateForm fForm;
    QStringList opened;
    QList<QByteArray> openedBytes;
    QFile::Permissions openedFolderPermissions;
    int installerOpenedSignals = 0;
};

} // namespace

TEST_F(UpdateForm, OnlyANewerMajorOrMinorNumberIsOffered)
{
    const struct {
        const char* latest;
        bool offered;
    } cases[] = {{"2.5.3.0", false}, {"2.6.0.0", true}, {"3.0.0.0", true}, {"1.9.0.0", false}, {"2.5.0.0", false}, {"2.4.9.9", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.latest);
        ServeDescription(Description(c.latest));
        Check();
        ASSERT_EQ(fForm.pcPages->currentIndex(), ResultPage);
        EXPECT_EQ(fForm.lbYourVersion->text(), QStringLiteral("2.5.0.0"));
        EXPECT_EQ(fForm.lbLatestVersion->text(), QLatin1String(c.latest));
        EXPECT_EQ(fForm.lbLatestVersion->font().bold(), c.offered);
        EXPECT_EQ(fForm.lbResult->text(), c.offered ? QStringLiteral("New version available.") : QStringLiteral("You are already using the latest version."));
        EXPECT_EQ(fForm.bUpdate->isVisibleTo(&fForm), c.offered);
        EXPECT_EQ(fForm.bClose->isVisibleTo(&fForm), !c.offered);
        fForm.close();
    }
    const int before = TLanguageManager::Instance().CurrentLanguage();
    TLanguageManager::Instance().SwitchLanguage(kLangRussian);
    ServeDescription(Description("3.0.0.0"));
    Check();
    EXPECT_EQ(fForm.lbResult->text(), QStringLiteral("Новая версия доступна."));
    TLanguageManager::Instance().SwitchLanguage(before);
    fForm.close();
    // The downloaded description must be removed from the temporary folder after the check.
    EXPECT_TRUE(LeftInTemp().isEmpty()) << "the description is not left behind";
}

TEST_F(UpdateForm, ANonNumericVersionOrNoServerEndsOnTheErrorPage)
{
    // A non-numeric major number fails the check with a message that starts with "Update failed:
    // ".
    ServeDescription("[Version]\r\nMajor=two\r\nMinor=5\r\n");
    Check();
    ASSERT_EQ(fForm.pcPages->currentIndex(), ErrorPage);
    EXPECT_TRUE(fForm.lbError->text().startsWith(QStringLiteral("Update failed: "))) << fForm.lbError->text().toStdString();
    fForm.close();

    // A port nobody listens on.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const quint16 port = closed.serverPort();
    closed.close();
    WriteOption(option::UpdateURL, QStringLiteral("http://127.0.0.1:%1/ODX/").arg(port));
    Check();
    ASSERT_EQ(fForm.pcPages->currentIndex(), ErrorPage);
    EXPECT_EQ(fForm.lbError->text(), QStringLiteral("Could not connect to update server"));
}

TEST_F(UpdateForm, OnlyAWholeInstallerWithItsChecksumIsOpenedAndOnlyOnce)
{
    // A 300000-byte installer; its raw SHA-256 goes into the descriptions, and a copy with one
    // byte changed at offset 1000 fails the checksum.
    QByteArray installer(300000, '\0');
    for (int i = 0; i < installer.size(); ++i) installer[i] = char(i * 7 % 251);
    const QByteArray sha256 = QCryptographicHash::hash(installer, QCryptographicHash::Sha256);
    const QByteArray other = QByteArray(installer).replace(1000, 1, "!");
    const QString path = QStringLiteral("/ODX/ondarix_3.0.0.0_amd64.deb");
    // Each failure must end on the error page, open nothing and leave nothing in the temporary
    // folder. "Truncated" sends 150000 bytes with the full size as the answer's length; "no
    // checksum" is refused before any download; "missing" asks for a file the server does not
    // serve.
    const struct {
        const char* what;
        THttpTestServer::TAnswer answer;
        QByteArray description;
    } failures[] = {
        {"truncated", {installer.left(150000), installer.size()}, Description("3.0.0.0", "ondarix_3.0.0.0_amd64.deb", installer.size(), sha256)},
        {"wrong checksum", {other, -1}, Description("3.0.0.0", "ondarix_3.0.0.0_amd64.deb", installer.size(), sha256)},
        {"oversized", {installer + installer + installer, -1}, Description("3.0.0.0", "ondarix_3.0.0.0_amd64.deb", installer.size(), sha256)},
        {"oversized without a length", {installer + installer, 0}, Description("3.0.0.0", "ondarix_3.0.0.0_amd64.deb", installer.size(), sha256)},
        {"no checksum", {installer, -1}, Description("3.0.0.0", "ondarix_3.0.0.0_amd64.deb", installer.size())},
        {"missing", {}, Description("3.0.0.0", "gone.deb", installer.size(), sha256)},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.what);
        fServer.Serve(path, f.answer);
        ServeDescription(f.description);
        Check();
        ASSERT_EQ(fForm.pcPages->currentIndex(), ResultPage);
        Update();
        EXPECT_EQ(fForm.pcPages->currentIndex(), ErrorPage);
        EXPECT_FALSE(fForm.lbError->text().isEmpty());
        EXPECT_TRUE(opened.isEmpty()) << "nothing that failed is opened";
        EXPECT_TRUE(LeftInTemp().isEmpty()) << LeftInTemp().join(u' ').toStdString();
        fForm.close();
    }

    fServer.Serve(path, {installer, -1});
    ServeDescription(Description("3.0.0.0", "ondarix_3.0.0.0_amd64.deb", installer.size(), sha256));
    Check();
    Update();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(installerOpenedSignals, 1);
    EXPECT_EQ(QFileInfo(opened[0]).fileName(), QStringLiteral("ondarix_3.0.0.0_amd64.deb"));
    EXPECT_TRUE(opened[0].startsWith(fTempDir.path() + u'/'));
    EXPECT_EQ(openedBytes[0], installer);
    EXPECT_EQ(openedFolderPermissions & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions()) << "a folder of this user's own";
    EXPECT_TRUE(QFileInfo::exists(opened[0])) << "kept for the installer";
    EXPECT_FALSE(fForm.isVisible());
    // The label gives the size in MB: 300000 / 1048576 ≈ 0.286, shown as 0.29.
    EXPECT_EQ(fForm.ProgressBar->value(), installer.size());
    EXPECT_EQ(fForm.lbLoaded->text(), QStringLiteral("300000 bytes downloaded from 0.29 MB (100%)"));
    // The installer path is requested by the truncated, wrong-checksum and two oversized cases and
    // by the good download, 5 times; "no checksum" never asks for it, and "missing" asks for
    // gone.deb instead.
    EXPECT_EQ(fServer.requested.count(path), 5) << "four downloads that failed, then the good one; none without a checksum";
}
