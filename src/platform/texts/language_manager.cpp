/*
 * Maps language identifiers to codes and translation files, and installs the matching translators.
 * One fixed table is used in both directions, and a translation file is found by its code in the
 * languages folder. The manager owns the program's translator and Qt's own, and replaces both as a
 * pair on every switch. English has no file, so while it is active no program translator is
 * installed.
 */
#include "platform/texts/language_manager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>

namespace {

struct TLangCode {
    int langId;
    const char* code;
};

// The identifiers the settings file uses, for the languages a translation may come in.
constexpr TLangCode kLangCodes[] = {
    {1031, "de"}, {1033, "en"}, {1034, "es"}, {1036, "fr"}, {1040, "it"}, {1045, "pl"},
    {1046, "pt"}, {1049, "ru"}, {1058, "uk"}, {1055, "tr"}, {2052, "zh"}, {1041, "ja"},
};

// Gives an empty string for an identifier not in the table; callers check for this before building
// a file name from it.
QString CodeOf(int langId)
{
    for (const TLangCode& c : kLangCodes)
        if (c.langId == langId) return QString::fromLatin1(c.code);
    return {};
}

QString FileOf(int langId) { return TLanguageManager::LanguagesFolder() + QStringLiteral("/ondarix_") + CodeOf(langId) + QStringLiteral(".qm"); }

} // namespace

// Codes compare exactly, so "RU" or "ru_RU" give 0. The value 0 never appears in the table, which
// keeps it free to mean unknown.
int LangIdFromCode(const QString& code)
{
    for (const TLangCode& c : kLangCodes)
        if (code == QLatin1String(c.code)) return c.langId;
    return 0;
}

// Created on the first call and kept until the program exits.
TLanguageManager& TLanguageManager::Instance()
{
    static TLanguageManager manager;
    return manager;
}

// Beside the built program; an installed one keeps them in its data folder.
QString TLanguageManager::LanguagesFolder()
{
    const QString program = QCoreApplication::applicationDirPath();
    const QString beside = program + QStringLiteral("/languages");
    if (QFileInfo(beside).isDir()) return beside;
    return QDir::cleanPath(program + QStringLiteral("/../share/ondarix/languages"));
}

QList<TLanguageInfo> TLanguageManager::AvailableLanguages() const
{
    QList<TLanguageInfo> languages{{kLangEnglish, QStringLiteral("English"), {}}};
    // The files come back sorted by name, so after English the list follows the file codes.
    const QStringList files = QDir(LanguagesFolder()).entryList({QStringLiteral("ondarix_*.qm")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        // Strips the eight-character prefix and the three-character ".qm" suffix: a 13-character
        // file name gives mid(8, 2), which is its two-letter code.
        const QString code = file.mid(8, file.size() - 8 - 3);
        const int langId = LangIdFromCode(code);
        // Files whose codes are not in the table are skipped, and an English file never adds a
        // second English entry.
        if (langId == 0 || langId == kLangEnglish) continue;
        QString name = QLocale(code).nativeLanguageName();
        // Capitalises the first letter so that every listed name starts with a capital.
        if (!name.isEmpty()) name[0] = name[0].toUpper();
        languages.push_back({langId, name, LanguagesFolder() + u'/' + file});
    }
    return languages;
}

int TLanguageManager::SystemLanguage() const
{
    // A system locale name such as "de_AT" is cut to "de" before the lookup; a known language
    // whose file is missing falls back to English.
    const int langId = LangIdFromCode(QLocale::system().name().section(u'_', 0, 0));
    return langId != 0 && (langId == kLangEnglish || QFileInfo::exists(FileOf(langId))) ? langId : kLangEnglish;
}

bool TLanguageManager::SwitchLanguage(int langId)
{
    // Switching to the language already active reports success without reloading anything.
    if (langId == fCurrent) return true;
    std::unique_ptr<QTranslator> next;
    bool loaded = true;
    if (langId != kLangEnglish) {
        next = std::make_unique<QTranslator>();
        // On a failed load, English becomes active: the new translator is dropped and the
        // identifier becomes English, so the code below removes the installed translators and
        // installs none.
        loaded = !CodeOf(langId).isEmpty() && next->load(FileOf(langId));
        if (!loaded) {
            next.reset();
            langId = kLangEnglish;
        }
    }
    // Qt's own texts (standard dialogs and buttons) in the same language, where Qt has them.
    std::unique_ptr<QTranslator> nextQt;
    // Only a loaded program translation gets Qt's own texts as well; a missing Qt catalogue is
    // dropped without failing the switch.
    if (next) {
        nextQt = std::make_unique<QTranslator>();
        if (!nextQt->load(QStringLiteral("qtbase_") + CodeOf(langId), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) nextQt.reset();
    }
    // The old pair is taken out before the new pair replaces it.
    if (fTranslator) QCoreApplication::removeTranslator(fTranslator.get());
    if (fQtTranslator) QCoreApplication::removeTranslator(fQtTranslator.get());
    fTranslator = std::move(next);
    fQtTranslator = std::move(nextQt);
    // Because the program's translator is installed last, it is searched first, so its wording
    // wins where both translators have a text.
    if (fQtTranslator) QCoreApplication::installTranslator(fQtTranslator.get());
    if (fTranslator) QCoreApplication::installTranslator(fTranslator.get());
    fCurrent = langId;
    return loaded;
}
