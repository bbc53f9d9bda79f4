#pragma once

#include "platform/store/ini_file.h"

#include <QStandardPaths>
#include <gtest/gtest.h>

// What a first start leaves in Options.ini: every default the main window's creation writes,
// the language, and the twenty empty Recent Files keys.
inline void ExpectCreationDefaults(const TIniFile& ini)
{
    const struct {
        const char* key;
        const char* value;
    } defaults[] = {
        {"RecentFiles", "1"}, {"Skin", "WMP 2008"},  {"Visual", "None"},      {"VolumeLevel", "60"}, {"Repeat", "RDisable"}, {"Boost", "0"},
        {"FreeScale", "False"}, {"OpenDisc", "0"}, {"RememberItems", "True"}, {"EQ", "(Default)"},  {"EQEnabled", "0"},
    };
    for (const auto& d : defaults) EXPECT_EQ(ini.ReadString(QStringLiteral("Global"), QLatin1String(d.key)), QLatin1String(d.value)) << d.key;
    EXPECT_FALSE(ini.ReadString(QStringLiteral("Language"), QStringLiteral("LangID")).isEmpty());
    for (int key = 2; key <= 21; ++key)
        EXPECT_TRUE(ini.KeyExists(QStringLiteral("RecentFiles"), QString::number(key))) << "recent file key " << key;
}

// What the options window adds at its creation and its first close: every key it owns with its
// default, the folders as the user's music or pictures folder with a trailing delimiter.
inline void ExpectOptionsDefaults(const TIniFile& ini)
{
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation) + u'/';
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) + u'/';
    const struct {
        const char* key;
        QString value;
    } defaults[] = {
        {"Marquee", "0"},          {"Priority", "0"},         {"Rec", "True"},          {"Dub", "False"},           {"RecOnly", "False"},
        {"RecPath", music},        {"RecFileType", "0"},      {"RecInetPath", music},   {"RecInetFileType", "3"},   {"SplitRecInet", "1"},
        {"SaveImagePath", pictures}, {"ImageFileType", "0"},  {"MouseLeft", "1"},       {"MouseDouble", "0"},       {"DirectVobSub", "1"},
        {"ExtSubtitles", "0"},     {"ExtAudio", "1"},         {"PlayFolder", "False"},  {"DragMain", "True"},       {"TimeOut", "5000"},
        {"Jump", "5000"},          {"LAVVideoDecoder", "1"},  {"LAVAudioDecoder", "1"}, {"RecentFiles", "1"},       {"OpenDisc", "0"},
        {"Gapless", "1"},
    };
    for (const auto& d : defaults) EXPECT_EQ(ini.ReadString(QStringLiteral("Global"), QLatin1String(d.key)), d.value) << d.key;
    // Set only when the user sets them.
    for (const char* absent : {"AlwaysOnTop", "OpenFilePath", "OpenFolderPath", "OpenDVDPath", "RecentFile", "SoundFontPath"})
        EXPECT_TRUE(ini.ReadString(QStringLiteral("Global"), QLatin1String(absent)).isEmpty()) << absent;
}
