#pragma once

#include <QList>
#include <QString>
#include <QTranslator>
#include <memory>

// Language identifiers as stored in the `LangID` setting.
inline constexpr int kLangEnglish = 1033;
inline constexpr int kLangRussian = 1049;

struct TLanguageInfo {
    int langId = kLangEnglish;
    QString name;     // in the language itself, as the options window lists it
    QString fileName; // empty for the built-in English
};

// The localisation facility: English is built in, other languages are the translation files
// "ondarix_<code>.qm" in the program's "languages" folder. Switching installs the new
// translation at once; Qt then sends every open window a LanguageChange event so it
// retranslates its captions, and the next named-text lookup returns the new wording.
class TLanguageManager {
public:
    static TLanguageManager& Instance();

    QList<TLanguageInfo> AvailableLanguages() const;
    int CurrentLanguage() const { return fCurrent; }
    // The language the desktop runs in, when the program has it; English otherwise.
    int SystemLanguage() const;
    // False, with English left active, when the language has no readable file.
    bool SwitchLanguage(int langId);

    static QString LanguagesFolder();  // beside the program, or bin/../share/ondarix/languages installed

private:
    TLanguageManager() = default;
    std::unique_ptr<QTranslator> fTranslator;
    std::unique_ptr<QTranslator> fQtTranslator;
    int fCurrent = kLangEnglish;
};

// The identifier of a language given by its code ("ru"), or 0 when unknown.
int LangIdFromCode(const QString& code);
