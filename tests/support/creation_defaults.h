#pragma once

#include "platform/store/ini_file.h"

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
