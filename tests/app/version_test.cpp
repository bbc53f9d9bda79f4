/*
 * Runs the built program with --version in an environment without DISPLAY or QT_QPA_PLATFORM, so
 * it must answer without a display, and expects exit code 0 and exactly one line: "Ondarix " and
 * the version text.
 */
#include "platform/desktop/program_version.h"

#include <QProcess>
#include <gtest/gtest.h>

TEST(Version, TheProgramAnswersVersionWithoutADisplay)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ONDARIX_EXE), {QStringLiteral("--version")});
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(program.readAllStandardOutput()), QStringLiteral("Ondarix ") + ProgramVersion().Text() + u'\n');
}
