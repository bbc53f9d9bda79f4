/*
 * Checks the DVD bookmark state format. Saving and loading a file returns every field unchanged,
 * parsing accepts unknown keys under a later version number and fills defaults for absent ones,
 * and damaged, foreign, out-of-range or oversized input gives no state.
 */
#include "engine/dvd_bookmark_state.h"

#include "support/temp_env.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(DvdBookmarkState, EveryFieldGoesThroughItsFileAndBack)
{
    QTemporaryDir dir;
    TDvdBookmarkState state;
    state.title = 2;
    state.chapter = 3;
    state.timeMs = 3040;
    state.audio = 1;
    state.subpicture = 1;
    state.subpicturesOn = false;
    state.angle = 2;
    const QString path = dir.filePath(QStringLiteral("00!00!03-2026.12.13_12.00.00"));
    QString error;
    ASSERT_TRUE(SaveDvdStateFile(path, state, &error)) << error.toStdString();
    // The comparison uses the state type's equality, so every field must survive the round trip.
    EXPECT_EQ(LoadDvdStateFile(path), state);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The saved file begins with the header line carrying version 1.
    EXPECT_TRUE(file.readLine().startsWith("OndarixDvdState 1"));
}

TEST(DvdBookmarkState, ALaterVersionWithMoreKeysStaysReadable)
{
    // Version 7 with the unknown keys domain and menu-language still parses.
    const auto state = ParseDvdState("OndarixDvdState 7\ntitle=2\ndomain=title\ntime=3000\nmenu-language=fr\naudio=1\n");
    ASSERT_TRUE(state);
    EXPECT_EQ(state->title, 2);
    EXPECT_EQ(state->timeMs, 3000);
    EXPECT_EQ(state->audio, 1);
    // Keys that are not given take defaults: chapter 1 and subpictures on.
    EXPECT_EQ(state->chapter, 1);
    EXPECT_TRUE(state->subpicturesOn);
}

TEST(DvdBookmarkState, DamagedOrForeignFilesAreNoState)
{
    // Each case breaks one rule: an empty input, non-text bytes, a header with no version or a
    // non-numeric one, another header, a missing title or time, title 0, a negative time, audio 9,
    // a non-numeric title and subpictures=2.
    const char* const cases[] = {
        "",
        "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", // a compound file of another program
        "OndarixDvdState\ntitle=2\ntime=3000\n",
        "OndarixDvdState x\ntitle=2\ntime=3000\n",
        "OtherState 1\ntitle=2\ntime=3000\n",
        "OndarixDvdState 1\ntime=3000\n",
        "OndarixDvdState 1\ntitle=2\n",
        "OndarixDvdState 1\ntitle=0\ntime=3000\n",
        "OndarixDvdState 1\ntitle=2\ntime=-5\n",
        "OndarixDvdState 1\ntitle=2\ntime=3000\naudio=9\n",
        "OndarixDvdState 1\ntitle=two\ntime=3000\n",
        "OndarixDvdState 1\ntitle=2\ntime=3000\nsubpictures=2\n",
    };
    for (const char* bytes : cases) EXPECT_FALSE(ParseDvdState(QByteArray(bytes))) << bytes;

    QTemporaryDir dir;
    EXPECT_FALSE(LoadDvdStateFile(dir.filePath(QStringLiteral("missing"))));
    QFile huge(dir.filePath(QStringLiteral("huge")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    huge.write("OndarixDvdState 1\ntitle=2\ntime=3000\n");
    // A valid beginning followed by a megabyte of newlines is rejected for its size alone.
    huge.write(QByteArray(1 << 20, '\n'));
    huge.close();
    EXPECT_FALSE(LoadDvdStateFile(huge.fileName())) << "no state file is that large";
}
