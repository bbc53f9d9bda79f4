/*
 * Checks the table of named interface texts and the lookups over it. NamedText and FindNamedText
 * find names in any letter case, and every entry of kNamedTexts resolves to its own English value.
 * Switching language through the TLanguageManager singleton changes what the next lookup returns,
 * and it changes Qt's own dialog texts too. The manager is state shared by the whole process, so
 * the Russian test switches back to English before it ends, because the last test expects English
 * as the current language.
 */
#include "platform/texts/named_texts.h"

#include "platform/texts/language_manager.h"

#include <QCoreApplication>
#include <QTranslator>
#include <gtest/gtest.h>

TEST(NamedTexts, LookupIgnoresLetterCase)
{
    EXPECT_EQ(NamedText("SRenderFailed"), QStringLiteral("Cannot render the file"));
    EXPECT_EQ(NamedText("SRENDERFAILED"), QStringLiteral("Cannot render the file"));
    EXPECT_EQ(FindNamedText(u"sdvdvolunknown"), QStringLiteral("No DVD volume is specified or isn't found"));
    // An unknown name and an empty name both give an empty optional, not an empty string.
    EXPECT_EQ(FindNamedText(u"SNoSuchText"), std::nullopt);
    EXPECT_EQ(FindNamedText(u""), std::nullopt);
}

TEST(NamedTexts, EveryNameOfTheTableResolves)
{
    // The count fixes the table size, so adding or removing a name means changing this number as
    // well.
    EXPECT_EQ(kNamedTexts.size(), 89u);
    for (const TNamedTextEntry& entry : kNamedTexts) {
        // The entry's name is converted with its explicit size, so no terminating zero is needed.
        const auto value = FindNamedText(QString::fromLatin1(entry.name.data(), qsizetype(entry.name.size())));
        ASSERT_TRUE(value.has_value()) << entry.name;
        EXPECT_EQ(value->toStdString(), std::string(entry.value));
    }
}

TEST(NamedTexts, LanguageSwitchChangesTheNextLookup)
{
    auto& languages = TLanguageManager::Instance();
    // ASSERT stops the test if the Russian file cannot be loaded, so the checks below never run
    // against English.
    ASSERT_TRUE(languages.SwitchLanguage(kLangRussian));
    EXPECT_EQ(languages.CurrentLanguage(), kLangRussian);
    EXPECT_EQ(NamedText("SRenderFailed"), QStringLiteral("Не удалось воспроизвести файл"));
    // Two names with the same English wording are translated separately.
    EXPECT_NE(NamedText("SPathRec"), NamedText("SPathInetRec"));

    // Every name has its Russian text.
    for (const TNamedTextEntry& entry : kNamedTexts) {
        const QString name = QString::fromLatin1(entry.name.data(), qsizetype(entry.name.size()));
        if (name == u"SUrlName") continue; // "URL" reads the same in Russian
        // A missing name falls back to English, as the partial-translation test shows, so an
        // English result here means the Russian file lacks that name.
        EXPECT_NE(FindNamedText(name)->toStdString(), std::string(entry.value)) << entry.name;
    }

    // Qt's own texts follow: the buttons of standard dialogs.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));

    // The manager is process-wide, so English is restored for the tests that follow in the same
    // process.
    ASSERT_TRUE(languages.SwitchLanguage(kLangEnglish));
    EXPECT_EQ(NamedText("SRenderFailed"), QStringLiteral("Cannot render the file"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

TEST(NamedTexts, LanguageLackingANameKeepsTheEnglishValue)
{
    QTranslator partial;
    ASSERT_TRUE(partial.load(QStringLiteral(PARTIAL_TRANSLATION)));
    // This translator is installed straight on the application, not through the manager, and
    // lookups still use it.
    QCoreApplication::installTranslator(&partial);
    EXPECT_EQ(NamedText("SFileNotFound"), QStringLiteral("Datei nicht gefunden"));
    // The partial file has no entry for this name, so its English text stays.
    EXPECT_EQ(NamedText("SRenderFailed"), QStringLiteral("Cannot render the file"));
    // The translator is removed so that no later test sees the German text.
    QCoreApplication::removeTranslator(&partial);
}

TEST(NamedTexts, LanguagesListTheBuiltInEnglishAndTheShippedFiles)
{
    auto& languages = TLanguageManager::Instance();
    const QList<TLanguageInfo> available = languages.AvailableLanguages();
    ASSERT_GE(available.size(), 2);
    // English comes first in the list because it is built in rather than loaded from a shipped
    // file.
    EXPECT_EQ(available[0].langId, kLangEnglish);
    EXPECT_TRUE(std::any_of(available.begin(), available.end(), [](const TLanguageInfo& l) { return l.langId == kLangRussian; }));
    EXPECT_FALSE(languages.SwitchLanguage(1036)) << "no French file is shipped";
    EXPECT_EQ(languages.CurrentLanguage(), kLangEnglish);
}
