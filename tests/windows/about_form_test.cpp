/*
 * Tests the about window: the version it shows is the one the build sets, each listed library has
 * a licence notice on the line after its name, and its five links hand the desktop three local
 * files, a mail address and a web address. TUrlRecorder takes the place of the desktop's handlers
 * for those schemes while it lives, so nothing really opens.
 */
#include "platform/desktop/program_version.h"
#include "support/temp_env.h"
#include "windows/about_form.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Takes the addresses the desktop is asked to open instead of opening them.
class TUrlRecorder : public QObject {
    Q_OBJECT
public:
    TUrlRecorder()
    {
        for (const char* scheme : {"file", "mailto", "https"}) QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
    }
    // The handlers point at this object, so they are removed before it goes; a later test's link
    // would otherwise reach a recorder that no longer exists.
    ~TUrlRecorder() override
    {
        for (const char* scheme : {"file", "mailto", "https"}) QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> opened;
public slots:
    void Open(const QUrl& url) { opened << url; }
};

} // namespace

TEST(AboutForm, ShowsTheProjectVersionTheComponentsAndOpensItsLinks)
{
    // Points the data home at a temporary folder for this test.
    TTempDataHome home;
    EXPECT_EQ(ProgramVersion().Text(), QStringLiteral(ONDARIX_PROJECT_VERSION)) << "the version set in CMake";
    TAboutForm form;
    EXPECT_EQ(form.size(), QSize(394, 435));
    EXPECT_EQ(form.lbVersion->text(), QStringLiteral("v") + QStringLiteral(ONDARIX_PROJECT_VERSION));

    const QString memo = form.sMemo1->toPlainText();
    for (const char* component : {"Qt 6", "GStreamer", "FFmpeg", "libopenmpt", "FluidSynth", "TagLib", "MediaInfo", "LAME", "libpulse"}) {
        const qsizetype at = memo.indexOf(QString::fromLatin1(component));
        ASSERT_GE(at, 0) << component;
        // The notice is the line after the name: "Qt 6 ...\nLGPL v3\n..." gives "LGPL v3".
        const QString notice = memo.mid(at).section(u'\n', 1, 1);
        EXPECT_TRUE(notice.contains(QStringLiteral("LGPL")) || notice.contains(QStringLiteral("BSD")) || notice.contains(QStringLiteral("MPL")))
            << component << ": " << notice.toStdString();
    }

    TUrlRecorder desktop;
    // The label emits a placeholder address, and the form opens its own address for each one. In
    // this order, labels 4, 5 and 6 are expected to give files, label 1 a mail address and label 3
    // a web address.
    for (QLabel* link : {form.sWebLabel4, form.sWebLabel5, form.sWebLabel6, form.sWebLabel1, form.sWebLabel3})
        emit link->linkActivated(QStringLiteral("#"));
    ASSERT_EQ(desktop.opened.size(), 5);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(desktop.opened[i].isLocalFile()) << desktop.opened[i].toString().toStdString();
        EXPECT_TRUE(QFileInfo(desktop.opened[i].toLocalFile()).isFile()) << "shipped with the program: " << desktop.opened[i].toString().toStdString();
    }
    EXPECT_EQ(desktop.opened[0].fileName(), QStringLiteral("LICENSE"));
    EXPECT_EQ(desktop.opened[1].fileName(), QStringLiteral("CHANGELOG.md"));
    EXPECT_EQ(desktop.opened[3].scheme(), QStringLiteral("mailto"));
    EXPECT_TRUE(desktop.opened[3].toString().endsWith(QStringLiteral("?subject=Ondarix")));
    EXPECT_EQ(desktop.opened[4].scheme(), QStringLiteral("https"));
    EXPECT_EQ(form.sWebLabel3->toolTip(), desktop.opened[4].toString()) << "the web link shows its address";
}

#include "about_form_test.moc"
