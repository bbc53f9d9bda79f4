/*
 * Checks the program's twelve top-level windows, all found by class name. It checks which exist
 * right after CreateWindows and which the first action needing them creates. It then checks their
 * English captions and their Russian captions after a language switch. Placement is read from
 * settings when a window is created and written back when the program ends. The application lives
 * in an inner scope, so by the final settings reads every window has already been destroyed and
 * has saved what it saves.
 */
#include "app/batch_target.h"
#include "app/main_commands.h"
#include "app/main_menu.h"
#include "app/ondarix_application.h"
#include "app/ondarix_main_form.h"
#include "lists/playlist_form.h"
#include "platform/store/settings_store.h"
#include "platform/texts/language_manager.h"
#include "platform/texts/named_texts.h"
#include "support/media_fixtures.h"
#include "support/temp_env.h"
#include "support/top_level.h"

#include <QAction>
#include <QTest>
#include <gtest/gtest.h>

TEST(Windows, TwelveWindowsWithCaptionsLanguageSwitchAndPlacement)
{
    TTempDataHome home;
    const struct {
        const char* className;
        const char* english;
        const char* russian;
        // A null section means the window keeps no placement; the final loop then looks under its
        // class name and expects no Show key there.
        const char* placementSection;
        bool onFirstUse;   // made when first needed, not at start
    } windows[] = {
        {"TOndarixMainForm", "Ondarix", "Ondarix", nullptr, false},
        {"TOptionsForm", "Options", "Настройки", nullptr, true},
        {"TPlaylistForm", "Playlist", "Плейлист", "PlaylistForm", false},
        {"TBookForm", "Bookmarks", "Закладки", "BookForm", true},
        {"TUrlForm", "Internet Radio Catalog", "Каталог интернет-радио", "UrlForm", false},
        {"TPropForm", "File Information", "Информация о файле", "MIForm", false},
        {"TProcAmpForm", "Color Control", "Настройка цвета", "ProcAmpForm", false},
        {"TOpenUrlForm", "Open URL", "Открыть URL", "OpenUrlForm", false},
        {"TEqForm", "Equalizer", "Эквалайзер", "EQForm", false},
        {"TAboutForm", "About", "О программе", nullptr, true},
        {"TUpdateForm", "Update Checker", "Проверка обновлений", nullptr, false},
        {"TMP3TagForm", "Metadata", "Метаданные", "MP3TagForm", true},
    };
    // A one-second 440 Hz MP3 tone, needed so the playlist has a row whose tags can be edited.
    const QString mp3 = TMediaFixtures::Instance().Tone(QStringLiteral("windows.mp3"), 440, 1.0, {"-c:a", "libmp3lame"});
    ASSERT_FALSE(mp3.isEmpty());
    // English is set as the start language, so the first caption check compares against the
    // English column.
    WriteSetting(QStringLiteral("Language"), QStringLiteral("LangID"), QString::number(kLangEnglish));
    // Left 40, Top 50, Right 440 and Bottom 250 must come back as a geometry of 40,50 with a size
    // of 400x200.
    WriteSetting(QStringLiteral("EQForm"), QStringLiteral("Left"), QStringLiteral("40"));
    WriteSetting(QStringLiteral("EQForm"), QStringLiteral("Top"), QStringLiteral("50"));
    WriteSetting(QStringLiteral("EQForm"), QStringLiteral("Right"), QStringLiteral("440"));
    WriteSetting(QStringLiteral("EQForm"), QStringLiteral("Bottom"), QStringLiteral("250"));
    {
        TOndarixApplication ondarix;
        ondarix.CreateWindows();
        // A window made on first use must not exist yet, so TopLevel returns null for exactly
        // those windows.
        for (const auto& w : windows) EXPECT_EQ(TopLevel(w.className) == nullptr, w.onFirstUse) << w.className << " at start";
        // Each of the others is made by what first needs it.
        TOndarixMainForm& main = ondarix.MainForm();
        main.Commands().Action(TCommandId::miaOptions)->trigger();
        main.Commands().Action(TCommandId::miaOrgBook)->trigger();
        main.MainMenu().Entry(QStringLiteral("mipAbout"))->trigger();
        // Adds the tone as playlist row 0, so the row can be selected and the tag editor opened on
        // it.
        main.BatchTarget().AppendPlaylistFile(mp3);
        auto& playlist = *static_cast<TPlaylistForm*>(TopLevel("TPlaylistForm"));
        playlist.SelectRow(0);
        // The playlist's tag editor action is what creates TMP3TagForm.
        playlist.findChild<QAction*>(QStringLiteral("mipTagEditor"))->trigger();
        for (const auto& w : windows) {
            QWidget* window = TopLevel(w.className);
            ASSERT_NE(window, nullptr) << w.className;
            EXPECT_EQ(window->windowTitle(), QString::fromUtf8(w.english)) << w.className;
        }
        EXPECT_EQ(TopLevel("TEqForm")->geometry(), QRect(40, 50, 400, 200)) << "placement restored at creation";

        QWidget* options = TopLevel("TOptionsForm");
        options->show();
        ASSERT_TRUE(TLanguageManager::Instance().SwitchLanguage(kLangRussian));
        QTest::qWait(0); // the language change reaches the windows as posted events
        QCoreApplication::processEvents();
        EXPECT_EQ(options->windowTitle(), QStringLiteral("Настройки")) << "a shown window retranslates at once";
        for (const auto& w : windows) EXPECT_EQ(TopLevel(w.className)->windowTitle(), QString::fromUtf8(w.russian)) << w.className;
        EXPECT_EQ(NamedText("SFileNotFound"), QStringLiteral("Файл не найден"));
        options->hide();
        // English is restored before the show-and-hide loop and the teardown.
        ASSERT_TRUE(TLanguageManager::Instance().SwitchLanguage(kLangEnglish));

        // Shown and hidden again, every window is destroyed with the program.
        for (const auto& w : windows) {
            TopLevel(w.className)->show();
            TopLevel(w.className)->hide();
        }
        // Bottom is saved as 20 + 400 = 420, which the last check expects.
        TopLevel("TPlaylistForm")->setGeometry(10, 20, 300, 400);
    }
    for (const auto& w : windows) {
        // Windows without a placement section are looked up under their class name.
        const QString section = QString::fromLatin1(w.placementSection ? w.placementSection : w.className);
        EXPECT_EQ(!ReadSetting(section, QStringLiteral("Show")).isEmpty(), w.placementSection != nullptr) << w.className;
    }
    // The equalizer was never moved, so its saved Right is still 440.
    EXPECT_EQ(ReadSetting(QStringLiteral("EQForm"), QStringLiteral("Right")), QStringLiteral("440"));
    EXPECT_EQ(ReadSetting(QStringLiteral("PlaylistForm"), QStringLiteral("Bottom")), QStringLiteral("420"));
}
