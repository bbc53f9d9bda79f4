// The media fixtures are kept for the whole run, whichever test first asks for them: a test that
// gives the program a temporary folder of its own for a while does not take them with it.
#include "support/media_fixtures.h"
#include "support/temp_env.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(MediaFixtures, AFileMadeWhileATestHasATemporaryFolderOfItsOwnOutlivesThatFolder)
{
    QString made;
    {
        QTemporaryDir own;
        ASSERT_TRUE(own.isValid());
        const TScopedEnv temporary("TMPDIR", own.path().toLocal8Bit());
        made = TMediaFixtures::Instance().Tone(QStringLiteral("outlives-tmpdir.wav"), 440, 0.2);
        ASSERT_FALSE(made.isEmpty());
        EXPECT_FALSE(made.startsWith(own.path())) << made.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(made)) << made.toStdString();
    const QString later = TMediaFixtures::Instance().Tone(QStringLiteral("after-tmpdir.wav"), 440, 0.2);
    EXPECT_FALSE(later.isEmpty()) << "the fixtures' folder is still there for the next test";
}
