// The options window in the running program: what a first start leaves in Options.ini, each
// immediate effect on the main window and the player, the folder and SoundFont checks, the
// keyboard-shortcut page.
#include "app/control_panel.h"
#include "app/info_panel.h"
#include "app/keyboard_shortcuts_text.h"
#include "app/main_commands.h"
#include "app/main_menu.h"
#include "app/marquee.h"
#include "app/ondarix_application.h"
#include "app/ondarix_main_form.h"
#include "app/peak_meter_bar.h"
#include "app/picture_button.h"
#include "app/playback_controller.h"
#include "app/recent_files.h"
#include "engine/player.h"
#include "platform/desktop/process_priority.h"
#include "platform/graph/media_graph.h"
#include "platform/graph/video_renderer_filter.h"
#include "platform/store/ini_file.h"
#include "platform/store/registry_store.h"
#include "platform/store/settings_store.h"
#include "platform/texts/language_manager.h"
#include "platform/texts/named_texts.h"
#include "running_player.h"
#include "support/creation_defaults.h"
#include "support/dialog_answer.h"
#include "support/icy_test_server.h"
#include "support/media_fixtures.h"
#include "support/temp_env.h"
#include "support/top_level.h"
#include "windows/options_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QRadioButton>
#include <QStandardPaths>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Holds most option keys that these tests read through Stored.
const QString kGlobal = QStringLiteral("Global");

// Reads the settings file from disk at each call. If the file cannot be opened, the TIniFile is
// built from empty bytes instead.
TIniFile SettingsFile()
{
    QFile file(SettingsFilePath());
    return TIniFile::FromBytes(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
}

QString Stored(const char* key) { return ReadSetting(kGlobal, QLatin1String(key)); }

// The expected default recording folder, with a trailing slash because the stored paths keep one.
QString MusicFolder() { return QStandardPaths::writableLocation(QStandardPaths::MusicLocation) + u'/'; }

// Creates the application's windows without a running player. The options window is reached
// through OptionsForm.
struct TOptionsApp {
    TOndarixApplication ondarix;
    TOptionsApp() { ondarix.CreateWindows(); }
    TOndarixMainForm& Main() { return ondarix.MainForm(); }
    TOptionsForm& Options() { return ondarix.OptionsForm(); }
    // Showing and closing the options window runs the checks done at showing (missing folders,
    // vanished SoundFont) and the writes done at closing. processEvents lets the show complete
    // before close.
    void ShowAndClose()
    {
        Options().show();
        QCoreApplication::processEvents();
        Options().close();
    }
};

// Without CAP_SYS_NICE in the effective set for its lifetime (the test may run as root), so
// raising the priority is refused as for any user.
class TWithoutNicePrivilege {
public:
    // Removes CAP_SYS_NICE from the effective set for the object's lifetime, so raising the
    // process priority is refused even when the test runs as root.
    TWithoutNicePrivilege()
    {
        // Version 3 of the capability interface uses two data words, which is why fSaved and
        // reduced each hold two structs. CAP_SYS_NICE is below 32, so its bit is in word 0.
        fHeader.version = _LINUX_CAPABILITY_VERSION_3;
        // If capget fails, the guard changes nothing and fChanged stays false.
        if (syscall(SYS_capget, &fHeader, fSaved) != 0) return;
        __user_cap_data_struct reduced[2] = {fSaved[0], fSaved[1]};
        // Only the effective bit is cleared. The permitted set keeps the capability, which is what
        // lets the destructor's capset restore it.
        reduced[0].effective &= ~(1u << CAP_SYS_NICE);
        // Records whether the reduction took effect, so the destructor restores the saved sets
        // only if it actually changed them.
        fChanged = syscall(SYS_capset, &fHeader, reduced) == 0;
    }
    ~TWithoutNicePrivilege()
    {
        if (fChanged) syscall(SYS_capset, &fHeader, fSaved);
    }

private:
    __user_cap_header_struct fHeader{};
    __user_cap_data_struct fSaved[2]{};
    bool fChanged = false;
};

} // namespace

// The scope destroys the application before the file is read, so anything written at teardown is
// on disk. ExpectCreationDefaults and ExpectOptionsDefaults check every key against its default,
// and LangID must equal the language in use.
TEST(Options, AFirstStartAndOneShowingLeaveEveryKeyWithItsDefault)
{
    TTempDataHome home;
    {
        TOptionsApp app;
        app.ShowAndClose();
    }
    const TIniFile ini = SettingsFile();
    ExpectCreationDefaults(ini);
    ExpectOptionsDefaults(ini);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Language"), QStringLiteral("LangID")), QString::number(TLanguageManager::Instance().CurrentLanguage()));
}

TEST(Options, TheTreeListsThePagesInOrderAndShowsTheGeneralPageFirst)
{
    TTempDataHome home;
    TOptionsApp app;
    TOptionsForm& options = app.Options();
    EXPECT_EQ(options.CurrentPage(), TOptionsForm::pgGeneral);
    EXPECT_EQ(options.lbTitle->text(), QStringLiteral("General"));
    QStringList entries;
    // QTreeWidgetItemIterator visits items depth first, so the expected list is the order the tree
    // is built in.
    for (QTreeWidgetItemIterator it(options.TreeView1); *it; ++it) entries << (*it)->text(0);
    EXPECT_EQ(entries, (QStringList{"Player", "General", "Playback", "Filters", "Plugins", "MIDI", "Capture", "Internet Radio", "Preferences",
                                    "Diagnostics", "Main Info", "Hardware Decoding", "Media Filters", "Keyboard Shortcuts"}));
    // Selecting a page by id sets the title label to that page's name.
    options.ShowPage(TOptionsForm::pgNetwork);
    EXPECT_EQ(options.lbTitle->text(), QStringLiteral("Internet Radio"));
    // The window has a fixed size.
    EXPECT_EQ(options.size(), QSize(774, 471));
    QStringList skins;
    for (int i = 0; i < options.cbSkin->count(); ++i) skins << options.cbSkin->itemText(i);
    EXPECT_EQ(skins, (QStringList{"Air", "AlterMetro", "Android OS", "Cold", "DarkMetro", "Flatline", "FM", "iOS dark", "iOS4", "Lucky", "MetroUI",
                                  "Subway", "Toxic", "TV-b", "WEB2", "Windows 8", "WMP 2008"}));
    // A first start selects WMP 2008 out of the 17 skins listed.
    EXPECT_EQ(options.cbSkin->currentText(), QStringLiteral("WMP 2008"));
    EXPECT_EQ(options.chbExtAudio->toolTip(), QStringLiteral("The files must have the same name"));
}

TEST(Options, StoredValuesOutsideTheirRangeAreReplacedAtCreation)
{
    // TimeOut values that are out of range or not numeric are replaced by 5000 and written back
    // when the windows are created, before any showing. 2500, abc and 11000 become 5000, while
    // 7000 is kept.
    const struct {
        const char* key;
        const char* stored;
        const char* after;
    } cases[] = {{"TimeOut", "2500", "5000"}, {"TimeOut", "abc", "5000"}, {"TimeOut", "7000", "7000"}, {"TimeOut", "11000", "5000"}};
    for (const auto& c : cases) {
        TTempDataHome home;
        // Each case has its own TTempDataHome, so the value stored by the previous case cannot
        // leak into this one.
        WriteSetting(kGlobal, QLatin1String(c.key), QLatin1String(c.stored));
        TOptionsApp app;
        EXPECT_EQ(Stored(c.key), QLatin1String(c.after)) << c.stored;
        EXPECT_EQ(app.Options().cbTimeOut->currentText(), QLatin1String(c.after)) << c.stored;
    }
}

TEST(Options, TheSkinListChangesTheMainWindowsColoursAndIsStored)
{
    TTempDataHome home;
    TOptionsApp app;
    // The window is shown and events processed so the palette read below is the one in effect.
    app.Main().show();
    QCoreApplication::processEvents();
    const QColor before = app.Main().palette().color(QPalette::Window);
    ASSERT_EQ(app.Main().SkinName(), QStringLiteral("WMP 2008"));
    // Setting the combo box text applies the skin and stores it at once; no showing or closing of
    // the options window is involved.
    app.Options().cbSkin->setCurrentText(QStringLiteral("DarkMetro"));
    EXPECT_EQ(app.Main().SkinName(), QStringLiteral("DarkMetro"));
    EXPECT_NE(app.Main().palette().color(QPalette::Window), before);
    EXPECT_EQ(Stored("Skin"), QStringLiteral("DarkMetro"));
}

TEST(Options, ALanguageSwitchRetranslatesAndKeepsTheListSelections)
{
    TTempDataHome home;
    WriteSetting(QStringLiteral("Language"), QStringLiteral("LangID"), QString::number(kLangEnglish));
    TOptionsApp app;
    TOptionsForm& options = app.Options();
    // Selections are made before the language switch. Each one is stored at once, and all of them
    // must survive the retranslation that refills the lists' texts.
    options.cbRecFileType->setCurrentIndex(4);
    options.cbFileType->setCurrentIndex(2);
    options.cbTimeOut->setCurrentText(QStringLiteral("3000"));
    options.cbRecInetFileType->setCurrentIndex(6);
    options.cbLavAudioDecoder->setCurrentIndex(1);
    options.cbSkin->setCurrentText(QStringLiteral("Cold"));
    EXPECT_EQ(Stored("RecFileType"), QStringLiteral("4"));
    EXPECT_EQ(Stored("ImageFileType"), QStringLiteral("2"));
    EXPECT_EQ(Stored("TimeOut"), QStringLiteral("3000"));
    EXPECT_EQ(Stored("RecInetFileType"), QStringLiteral("6"));
    // The decoder lists store the inverse of the index: index 1 stores "0" here, and index 0
    // stores "1" in the decoder test below.
    EXPECT_EQ(Stored("LAVAudioDecoder"), QStringLiteral("0"));

    const int russian = options.cbLang->findData(kLangRussian);
    ASSERT_GE(russian, 0);
    options.cbLang->setCurrentIndex(russian);
    // Lets queued work from the switch run before the checks.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(TLanguageManager::Instance().CurrentLanguage(), kLangRussian);
    EXPECT_EQ(ReadSetting(QStringLiteral("Language"), QStringLiteral("LangID")), QString::number(kLangRussian));
    EXPECT_EQ(options.windowTitle(), QStringLiteral("Настройки"));
    EXPECT_EQ(app.Main().Commands().Action(TCommandId::miaOptions)->text(), QStringLiteral("Настройки\tO")) << "the main window's menu";
    // The boost button's tooltip depends on its state and must also be retranslated.
    EXPECT_EQ(app.Main().ControlPanel().sbpBoost->toolTip(), NamedText("SBoostOff")) << "hints by state, in Russian";
    EXPECT_EQ(NamedText("SBoostOff"), QStringLiteral("Усиление выкл."));
    EXPECT_EQ(options.lbTitle->text(), NamedText("SPageGeneral"));
    // Each list keeps its index after retranslation; the skin keeps its text.
    EXPECT_EQ(options.cbRecFileType->currentIndex(), 4);
    EXPECT_EQ(options.cbFileType->currentIndex(), 2);
    EXPECT_EQ(options.cbTimeOut->currentText(), QStringLiteral("3000"));
    EXPECT_EQ(options.cbRecInetFileType->currentIndex(), 6);
    EXPECT_EQ(options.cbLavAudioDecoder->currentIndex(), 1);
    // With index 1 chosen, the LAV audio defaults button stays disabled after the switch too.
    EXPECT_FALSE(options.sbLavAudioDecoderDef->isEnabled());
    EXPECT_EQ(options.cbSkin->currentText(), QStringLiteral("Cold"));
    EXPECT_EQ(options.cbLavAudioDecoder->itemText(1), QStringLiteral("Системный по умолчанию"));
    EXPECT_TRUE(options.mmHotkeys->toPlainText().contains(QStringLiteral("Действие\tКлавиша")));

    // Switching back to English restores the English window title.
    options.cbLang->setCurrentIndex(options.cbLang->findData(kLangEnglish));
    QTest::qWait(0);
    EXPECT_EQ(TLanguageManager::Instance().CurrentLanguage(), kLangEnglish);
    EXPECT_EQ(options.windowTitle(), QStringLiteral("Options"));
}

TEST(Options, TheJumpFieldTakesFiveSecondsWhenEmptyAndDropsASignAndIsStoredOnClose)
{
    // An empty field becomes 5000, "-300" loses its sign and becomes 300, and 1200 is kept. The
    // value is stored when the window closes.
    const struct {
        const char* typed;
        const char* after;
    } cases[] = {{"", "5000"}, {"-300", "300"}, {"1200", "1200"}};
    for (const auto& c : cases) {
        TTempDataHome home;
        TOptionsApp app;
        TOptionsForm& options = app.Options();
        options.show();
        options.edJump->setText(QLatin1String(c.typed));
        // Emitted by hand because no focus change happens in the test to end the editing.
        emit options.edJump->editingFinished();
        EXPECT_EQ(options.edJump->text(), QLatin1String(c.after)) << c.typed;
        options.close();
        EXPECT_EQ(Stored("Jump"), QLatin1String(c.after)) << c.typed;
    }
    TTempDataHome home;
    TOptionsApp app;
    app.Options().edJump->setText(QStringLiteral("77"));
    // The defaults button resets the field to 5000 whatever was typed.
    app.Options().bJumpDef->click();
    EXPECT_EQ(app.Options().edJump->text(), QStringLiteral("5000"));
}

// Plays a short H.264 and AAC clip built with ffmpeg. It checks that the LAV decoders are in the
// graph by default and leave it when the system decoder choice is picked for the next file.
TEST(Options, TheSystemDecoderChoiceIsUsedByTheNextFile)
{
    TTempDataHome home;
    const QString clip = TMediaFixtures::Instance().Make("options_clip.mp4", {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:d=2", "-f",
                                                                              "lavfi", "-i", "sine=f=440:d=2", "-c:v", "libx264", "-preset",
                                                                              "ultrafast", "-c:a", "aac"});
    ASSERT_FALSE(clip.isEmpty());
    TRunningPlayer app;
    auto& options = app.ondarix.OptionsForm();
    app.Open({clip}, 0);
    ASSERT_TRUE(app.Player().MediaLoaded());
    EXPECT_NE(app.Player().Graph().FindFilter(QStringLiteral("LAV Video Decoder")), nullptr);
    EXPECT_NE(app.Player().Graph().FindFilter(QStringLiteral("LAV Audio Decoder")), nullptr);

    // Index 1 chooses the system decoders and stores "0"; the LAV video properties and defaults
    // buttons become disabled.
    options.cbLavVideoDecoder->setCurrentIndex(1);
    options.cbLavAudioDecoder->setCurrentIndex(1);
    EXPECT_EQ(Stored("LAVVideoDecoder"), QStringLiteral("0"));
    EXPECT_FALSE(options.sbLavVideoDecoderProp->isEnabled());
    EXPECT_FALSE(options.sbLavVideoDecoderDef->isEnabled());
    // The clip is opened again, because the choice applies only to the next file and not to the
    // one already loaded.
    app.Open({clip}, 0);
    ASSERT_TRUE(app.Player().MediaLoaded());
    EXPECT_EQ(app.Player().Graph().FindFilter(QStringLiteral("LAV Video Decoder")), nullptr) << "the system's decoder by rank";
    EXPECT_EQ(app.Player().Graph().FindFilter(QStringLiteral("LAV Audio Decoder")), nullptr);
    // The video must still reach the renderer through whichever decoder the system picked.
    EXPECT_TRUE(app.Player().Graph().VideoRenderer().HasConnectedInput());

    // Index 0 goes back to LAV, stores "1" and enables the defaults button again.
    options.cbLavVideoDecoder->setCurrentIndex(0);
    EXPECT_EQ(Stored("LAVVideoDecoder"), QStringLiteral("1"));
    EXPECT_TRUE(options.sbLavVideoDecoderDef->isEnabled());
}

TEST(Options, AMissingFolderGoesBackToItsDefaultAtTheNextShowing)
{
    TTempDataHome home;
    QTemporaryDir records, pictures;
    TOptionsApp app;
    TOptionsForm& options = app.Options();
    // SetFolder stores the path with a trailing slash and shows it in the field.
    options.SetFolder(TOptionsForm::TFolder::Recording, records.path());
    options.SetFolder(TOptionsForm::TFolder::Snapshots, pictures.path());
    EXPECT_EQ(Stored("RecPath"), records.path() + u'/');
    EXPECT_EQ(options.edRecPath->text(), records.path() + u'/');
    app.ShowAndClose();
    EXPECT_EQ(Stored("RecPath"), records.path() + u'/') << "an existing folder stays";

    // Removing the folder makes the next showing reset RecPath and its field to the music folder.
    // The snapshot folder still exists, so it is kept.
    ASSERT_TRUE(records.remove());
    app.ShowAndClose();
    EXPECT_EQ(Stored("RecPath"), MusicFolder());
    EXPECT_EQ(options.edRecPath->text(), MusicFolder());
    EXPECT_TRUE(Stored("RecPath").endsWith(u'/'));
    EXPECT_EQ(Stored("SaveImagePath"), pictures.path() + u'/');
}

TEST(Options, TheSoundFontShowsItsInfoFieldsAndAnythingElseClearsThem)
{
    TTempDataHome home;
    const QString font = QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2");
    // Needs the FluidR3 SoundFont installed at this system path; the test fails here, rather than
    // skipping, when it is missing.
    ASSERT_TRUE(QFileInfo::exists(font));
    TOptionsApp app;
    TOptionsForm& options = app.Options();
    options.SetSoundFont(font);
    EXPECT_EQ(options.edSoundFontPath->text(), font);
    EXPECT_EQ(options.lbSFName->text(), QStringLiteral("Fluid R3 GM"));
    EXPECT_EQ(options.lbSFCopyright->text(), QStringLiteral("Frank Wen 2000-2002, 2008; Toby Smithe 2008"));
    EXPECT_EQ(options.lbSFComment->text(), QStringLiteral("Licensed under the MIT License."));
    EXPECT_EQ(Stored("SoundFontPath"), font);
    EXPECT_EQ(Stored("SoundFontName"), QStringLiteral("Fluid R3 GM"));
    EXPECT_EQ(Stored("SoundFontComment"), QStringLiteral("Licensed under the MIT License."));

    // A WAV file is given where a SoundFont is expected.
    const QString notAFont = TMediaFixtures::Instance().Tone("options_not_a_font.wav", 440, 0.2);
    TDialogAnswer answer;
    // Arm records the next message box, so the test can check its title without a user answering
    // it.
    answer.Arm();
    options.SetSoundFont(notAFont);
    EXPECT_EQ(answer.title, NamedText("SSoundFontNotFound"));
    // A rejected file clears all four stored keys and the fields, and does not keep the previous
    // font.
    for (const char* key : {"SoundFontPath", "SoundFontName", "SoundFontCopyright", "SoundFontComment"}) EXPECT_TRUE(Stored(key).isEmpty()) << key;
    EXPECT_TRUE(options.edSoundFontPath->text().isEmpty());
    EXPECT_TRUE(options.lbSFName->text().isEmpty());

    // A font that disappears between two showings is forgotten at the next one.
    QTemporaryDir dir;
    // A copy that is removed after loading checks that a font vanishing between two showings is
    // forgotten at the next one.
    const QString copy = dir.filePath(QStringLiteral("copy.sf2"));
    ASSERT_TRUE(QFile::copy(font, copy));
    options.SetSoundFont(copy);
    ASSERT_EQ(Stored("SoundFontName"), QStringLiteral("Fluid R3 GM"));
    ASSERT_TRUE(QFile::remove(copy));
    app.ShowAndClose();
    for (const char* key : {"SoundFontPath", "SoundFontName", "SoundFontCopyright", "SoundFontComment"}) EXPECT_TRUE(Stored(key).isEmpty()) << key;
}

// Each check box and radio button acts on the main window the moment it is clicked, without
// waiting for the options window to close.
TEST(Options, ChecksAndRadioButtonsActOnTheMainWindowAtOnce)
{
    TTempDataHome home;
    TOptionsApp app;
    TOptionsForm& options = app.Options();
    TOndarixMainForm& main = app.Main();

    // rbDub gives the peak meter a width of 55 and rbRec a width of 111.
    options.rbDub->click();
    EXPECT_EQ(main.ControlPanel().pbPeakMeter->width(), 55);
    options.rbRec->click();
    EXPECT_EQ(main.ControlPanel().pbPeakMeter->width(), 111);
    // The recording choice is only checked after a show and close. It is stored as True and False
    // words, while most other keys here use 1 and 0.
    options.rbRecOnly->click();
    app.ShowAndClose();
    EXPECT_EQ(Stored("RecOnly"), QStringLiteral("True"));
    EXPECT_EQ(Stored("Rec"), QStringLiteral("False"));

    // Checking "disable" disables the Open Disc submenu and stores "1"; clicking again enables it
    // and stores "0".
    options.chbDisableOpenDisc->click();
    EXPECT_FALSE(main.MainMenu().Submenu(QStringLiteral("mipOpenDisc"))->menuAction()->isEnabled());
    EXPECT_EQ(Stored("OpenDisc"), QStringLiteral("1"));
    options.chbDisableOpenDisc->click();
    EXPECT_TRUE(main.MainMenu().Submenu(QStringLiteral("mipOpenDisc"))->menuAction()->isEnabled());
    EXPECT_EQ(Stored("OpenDisc"), QStringLiteral("0"));

    // The marquee is made active first, so the check below shows that the box turns it off; a
    // stored "1" means the marquee is disabled.
    TMarquee& marquee = *main.ControlPanel().sPanel4->mMarquee;
    marquee.SetActive(true); // as while an audio file plays
    options.chbMarquee->click();
    EXPECT_FALSE(marquee.Active());
    EXPECT_EQ(Stored("Marquee"), QStringLiteral("1"));
    options.chbMarquee->click();
    EXPECT_TRUE(marquee.Active());

    options.chbPlayFolder->click();
    EXPECT_EQ(Stored("PlayFolder"), QStringLiteral("True")) << "Previous and Next read it at once";

    // Gapless starts checked, and each click stores the new value at once.
    EXPECT_TRUE(options.chbGapless->isChecked()) << "on by default";
    options.chbGapless->click();
    EXPECT_EQ(Stored("Gapless"), QStringLiteral("0")) << "the player reads it near the end of every file";
    options.chbGapless->click();
    EXPECT_EQ(Stored("Gapless"), QStringLiteral("1"));

    // Turning history off clears the recent list and its stored entries, disables the submenu and
    // stores "0".
    main.RecentFiles().Add(QStringLiteral("/music/a.mp3"));
    ASSERT_EQ(main.RecentFiles().Paths().size(), 1);
    options.chbHistory->click();
    EXPECT_TRUE(main.RecentFiles().Paths().isEmpty());
    EXPECT_FALSE(main.MainMenu().Submenu(QStringLiteral("mipRecentFiles"))->isEnabled());
    EXPECT_EQ(Stored("RecentFiles"), QStringLiteral("0"));
    // Reads the stored recent entry under key "2", which the clearing removed.
    EXPECT_TRUE(ReadSetting(QStringLiteral("RecentFiles"), QStringLiteral("2")).isEmpty());
    options.chbHistory->click();
    // Checking history again leaves "0" stored for now; the new value is written only when the
    // window ends.
    EXPECT_EQ(Stored("RecentFiles"), QStringLiteral("0")) << "checking it again waits for the window's end";
}

// Under the guard, raising the priority is refused: the box stays unchecked, the reason appears
// once in the window, the nice value stays normal and "0" is stored. Outside the guard, the raise
// and the lowering are checked only when running as root.
TEST(Options, RaisingThePriorityIsSetOrRefusedOnceWithNothingStored)
{
    TTempDataHome home;
    TOptionsApp app;
    TOptionsForm& options = app.Options();
    {
        TWithoutNicePrivilege unprivileged;
        options.chbPriority->click();
        EXPECT_FALSE(options.chbPriority->isChecked()) << "the box shows what is in effect";
        EXPECT_FALSE(options.PriorityRefusal().isEmpty());
        EXPECT_FALSE(options.lbPriorityRefused->isHidden()) << "said in the window";
        EXPECT_EQ(ProcessNiceValue(), kNormalNice);
        const QString said = options.lbPriorityRefused->text();
        // A second refused click must leave the label's text as it was, not add the reason again.
        options.chbPriority->click();
        EXPECT_EQ(options.lbPriorityRefused->text(), said) << "said once";
        EXPECT_EQ(Stored("Priority"), QStringLiteral("0"));
    }
    // The guard is gone by now, but raising still needs root's CAP_SYS_NICE, so non-root runs stop
    // here.
    if (geteuid() != 0) GTEST_SKIP() << "raising the priority needs CAP_SYS_NICE";
    options.chbPriority->click();
    EXPECT_TRUE(options.chbPriority->isChecked());
    EXPECT_EQ(ProcessNiceValue(), kAboveNormalNice);
    EXPECT_EQ(Stored("Priority"), QStringLiteral("1"));
    EXPECT_TRUE(options.lbPriorityRefused->isHidden());
    options.chbPriority->click();
    // Unchecking lowers the priority back to normal at once.
    EXPECT_EQ(ProcessNiceValue(), kNormalNice);
    EXPECT_EQ(Stored("Priority"), QStringLiteral("0"));
}

// A stored raise is applied when the application starts, before the options window exists.
TEST(Options, AStoredRaiseHoldsFromTheStartBeforeTheWindowIsMade)
{
    TTempDataHome home;
    WriteSetting(kGlobal, QStringLiteral("Priority"), QStringLiteral("1"));
    {
        TOndarixApplication ondarix;
        ondarix.CreateWindows();
        // CreateWindows has not built the options window, so the raise cannot come from it.
        EXPECT_EQ(TopLevel("TOptionsForm"), nullptr) << "the options window waits for its first use";
        EXPECT_EQ(ProcessNiceValue(), kAboveNormalNice);
    }
    // The raise outlives the application object, so it is lowered by hand to keep later tests at
    // normal priority.
    SetProcessPriorityAboveNormal(false);
    EXPECT_EQ(ProcessNiceValue(), kNormalNice);
}

// When the system refuses a stored raise, the refusal is reported but "1" stays stored, even after
// a show and close.
TEST(Options, AStoredRaiseTheSystemRefusesStaysStored)
{
    TTempDataHome home;
    WriteSetting(kGlobal, QStringLiteral("Priority"), QStringLiteral("1"));
    TWithoutNicePrivilege unprivileged;
    TOptionsApp app;
    EXPECT_FALSE(app.Options().PriorityRefusal().isEmpty());
    app.ShowAndClose();
    EXPECT_EQ(Stored("Priority"), QStringLiteral("1"));
    EXPECT_EQ(ProcessNiceValue(), kNormalNice);
}

TEST(Options, TheKeyboardPageListsExactlyTheKeysOfTheKeyboardTable)
{
    TTempDataHome home;
    WriteSetting(QStringLiteral("Language"), QStringLiteral("LangID"), QString::number(kLangEnglish));
    TOptionsApp app;
    // The page is an empty line, the header, a line of 66 dashes, then one line per shortcut.
    // Blank lines among the shortcuts are dropped.
    const QStringList lines = app.Options().mmHotkeys->toPlainText().split(u'\n');
    ASSERT_GE(lines.size(), 4);
    EXPECT_TRUE(lines[0].isEmpty());
    EXPECT_EQ(lines[1], QStringLiteral("Action\tKey"));
    EXPECT_EQ(lines[2], QString(66, u'-'));
    QStringList shortcuts = lines.mid(3);
    shortcuts.removeAll(QString());
    // The page as it has always read, which the table must still handle.
    const QStringList expected = {
        "Open File(s)...\tCtrl + O", "Open DVD...\tCtrl + D", "Open URL\tCtrl + U", "Internet Radio Catalog\tCtrl + R",
        "Close File\tCtrl + C", "Play/Pause\tSpace", "Stop\tCtrl + BackSpace", "Previous\tPage Up", "Next\tPage Down",
        "Decrease Rate\tCtrl + Down Arrow", "Increase Rate\tCtrl + Up Arrow", "Reset Rate\tCtrl + Home", "Framestep\tCtrl + Right Arrow",
        "Framestep Back\tCtrl + Left Arrow", "Jump Forward\tRight Arrow", "Jump Backward\tLeft Arrow", "Repeat File/Playlist/Off\tR",
        "Full Screen\tCtrl + Enter", "Frameless Mode\tCtrl + F1", "Options\tO", "File Information\tI", "File Location\tCtrl + F",
        "Playlist\tL", "Keep Aspect Ratio\tAlt + A", "Disable Auto-Scaling\tAlt + S", "Window Size 50%\tAlt + 1",
        "Window Size 100%\tAlt + 2", "Window Size 200%\tAlt + 3", "Pan&Scan: Increase Size\tNumpad 9", "Pan&Scan: Decrease Size\tNumpad 1",
        "Pan&Scan: Move Right\tNumpad 6", "Pan&Scan: Move Left\tNumpad 4", "Pan&Scan: Move Up\tNumpad 8", "Pan&Scan: Move Down\tNumpad 2",
        "Pan&Scan: Reset\tNumpad 5", "Volume Up\tUp Arrow", "Volume Down\tDown Arrow", "Volume Mute\tM", "Equalizer\tE",
        "Volume Boost\tV", "Boss Key\tB", "Snapshot\tF5", "DVD: Title Menu\tAlt + T", "DVD: Root Menu\tAlt + R", "Color Control\tC",
        "Add Bookmark\tP", "Edit Bookmarks...\tCtrl + P", "OSD: Quality Control\tCtrl + Tab", "OSD: Short Info\tTab",
        "File Metadata\tCtrl + T"};
    EXPECT_EQ(shortcuts, expected);
    // Every key the table handles is on the page once, and every key on the page is in the table.
    QStringList keys;
    // Takes the text after the tab from each line, which is the key.
    for (const QString& line : shortcuts) keys << line.section(u'\t', 1);
    // The number of keys on the page equals the number of bindings, and each binding's key appears
    // exactly once, so nothing is missing, duplicated or extra.
    ASSERT_EQ(keys.size(), qsizetype(KeyBindings().size()));
    for (const TKeyBinding& binding : KeyBindings()) EXPECT_EQ(keys.count(KeyText(binding)), 1) << KeyText(binding).toStdString();
}

// Playing a.wav, Next is enabled only when folder playback is on, because b.wav then follows in
// the same folder; the change applies at once.
TEST(Options, PlayFilesInTheFolderEnablesNextAtOnceWhileAFilePlays)
{
    TTempDataHome home;
    QTemporaryDir folder;
    const QString tone = TMediaFixtures::Instance().Tone("options_folder_tone.wav", 440, 1.0);
    ASSERT_FALSE(tone.isEmpty());
    const QString first = folder.filePath(QStringLiteral("a.wav"));
    ASSERT_TRUE(QFile::copy(tone, first));
    ASSERT_TRUE(QFile::copy(tone, folder.filePath(QStringLiteral("b.wav"))));
    TRunningPlayer app;
    auto& options = app.ondarix.OptionsForm();
    QAction* next = app.ondarix.MainForm().Commands().Action(TCommandId::miaNext);
    app.Open({first}, 0);
    ASSERT_TRUE(app.Player().MediaLoaded());
    EXPECT_FALSE(next->isEnabled()) << "one row, the folder not asked";
    options.chbPlayFolder->click();
    EXPECT_TRUE(next->isEnabled()) << "b.wav follows in the folder";
    options.chbPlayFolder->click();
    EXPECT_FALSE(next->isEnabled());
}

TEST(Options, SplittingStreamRecordingsReachesThePlayingStreamAtOnce)
{
    TTempDataHome home;
    const QString mp3 = TMediaFixtures::Instance().Make("options_station.mp3", {"-f", "lavfi", "-i", "sine=f=440:d=30:sample_rate=44100", "-ac",
                                                                                "2", "-c:a", "libmp3lame", "-b:a", "128k"});
    QFile body(mp3);
    ASSERT_TRUE(body.open(QIODevice::ReadOnly));
    // The server streams the encoded MP3 body, so the player receives a live stream to split.
    TIcyTestServer server(body.readAll());
    TRunningPlayer app;
    auto& options = app.ondarix.OptionsForm();
    // Without a stream, StreamSplit reports false.
    EXPECT_FALSE(app.Player().StreamSplit()) << "no stream yet";
    app.Player().PlayURL(server.Url());
    // Waits up to 8 s for the stream to play before checking the split.
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.Player().StreamPlaying(); }, 8000));
    EXPECT_EQ(app.Player().StreamSplit(), true) << "SplitRecInet is on by default";
    // Each click reaches the playing stream at once, with no reconnect.
    options.chbSplitRecInet->click();
    EXPECT_EQ(app.Player().StreamSplit(), false);
    options.chbSplitRecInet->click();
    EXPECT_EQ(app.Player().StreamSplit(), true);
    // Closes the stream before the test ends.
    app.Player().CloseClearNotCenter();
}

TEST(Options, TheRestoreButtonAsksAndWritesTheDecodersDefaults)
{
    TTempDataHome home;
    TOptionsApp app;
    // A value is planted first, so the restore can be seen to replace the whole Formats key.
    ASSERT_TRUE(WriteRegistryValue(QStringLiteral("Software\\LAV\\Video\\Formats"), QStringLiteral("h264"), 0));
    QString asked;
    // The zero-delay timer fires inside the message box's own event loop once it is modal; it
    // records the question and presses Ok.
    QTimer::singleShot(0, [&asked] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            asked = box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    app.Options().sbLavVideoDecoderDef->click();
    EXPECT_EQ(asked, NamedText("SRestoreLAVVideo"));
    // After the restore, Formats holds exactly these five values, so the planted h264 value is
    // gone, and DVDVideo is 1.
    EXPECT_EQ(RegistryValueNames(QStringLiteral("Software\\LAV\\Video\\Formats")),
              (QStringList{"cinepak", "msrle", "qpeg", "rv12", "v210/v410"}));
    EXPECT_EQ(ReadRegistryValue(QStringLiteral("Software\\LAV\\Video"), QStringLiteral("DVDVideo")), 1u);
}

TEST(Options, AnExportThatCannotBeWrittenSaysSo)
{
    TTempDataHome home;
    TOptionsApp app;
    // Fills the Main Info table first, so there is something to save.
    app.Options().mipGetMainInfoClick();
    QTemporaryDir dir;
    // A regular file named "file" takes the place of the folder in the target path, so
    // file/MainInfo.html cannot be created.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TDialogAnswer answer;
    answer.Arm();
    // The save returns false and shows a message box with the title checked below.
    EXPECT_FALSE(app.Options().SaveReportHtml(TOptionsForm::pgMainInfo, dir.filePath(QStringLiteral("file/MainInfo.html"))));
    EXPECT_EQ(answer.title, QStringLiteral("The table cannot be saved"));
}
