// The associations button's plan and its run of xdg-mime (a stand-in script on PATH).
#include "support/temp_env.h"
#include "windows/file_associations.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An executable "xdg-mime" that logs its arguments and ends with `status`.
QString FakeXdgMime(const QTemporaryDir& bin, int status)
{
    // The script writes its whole argument list to an "args" file beside it, overwriting it on
    // each run, and exits with the given status.
    const QString script = bin.filePath(QStringLiteral("xdg-mime"));
    QFile file(script);
    file.open(QIODevice::WriteOnly);
    file.write(QStringLiteral("#!/bin/sh\necho \"$*\" > '%1'\nexit %2\n").arg(bin.filePath(QStringLiteral("args"))).arg(status).toUtf8());
    // Owner execute permission is what lets a PATH search find the script as a runnable tool.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return script;
}

} // namespace

TEST(FileAssociations, TheMediaTypesGoToXdgMimeOnceAndTheResultIsReported)
{
    // Status 0 checks the all-changed report and status 1 the all-failed one.
    for (const int status : {0, 1}) {
        QTemporaryDir bin;
        const QString script = FakeXdgMime(bin, status);
        // PATH holds only the temporary directory, so the only xdg-mime the plan can find is this
        // script.
        TScopedEnv path("PATH", bin.path().toLocal8Bit());
        const TAssociationPlan plan = PlanFileAssociations();
        ASSERT_EQ(plan.tool, script);
        EXPECT_EQ(plan.desktopFile, QStringLiteral("ondarix.desktop"));
        for (const char* type : {"audio/mpeg", "video/x-matroska", "audio/flac", "video/mp4", "audio/x-wav"})
            EXPECT_TRUE(plan.mimeTypes.contains(QLatin1String(type))) << type;
        QStringList unique = plan.mimeTypes;
        // removeDuplicates returns how many entries it dropped, so 0 means each media type is
        // listed once.
        EXPECT_EQ(unique.removeDuplicates(), 0);
        EXPECT_FALSE(plan.mimeTypes.contains(QStringLiteral("application/octet-stream")));

        const TAssociationResult result = ApplyFileAssociations(plan);
        EXPECT_EQ(result.changed.size(), status == 0 ? plan.mimeTypes.size() : 0);
        EXPECT_EQ(result.failed.size(), status == 0 ? 0 : plan.mimeTypes.size());
        QFile args(bin.filePath(QStringLiteral("args")));
        ASSERT_TRUE(args.open(QIODevice::ReadOnly));
        // The args file is overwritten per run, so a last call naming every type shows they all
        // went in one "default" call.
        EXPECT_EQ(QString::fromUtf8(args.readAll().trimmed()), QStringLiteral("default ondarix.desktop ") + plan.mimeTypes.join(u' '));
    }
    QTemporaryDir empty;
    TScopedEnv path("PATH", empty.path().toLocal8Bit());
    const TAssociationPlan none = PlanFileAssociations();
    // With an empty PATH no tool is found, and applying that plan reports every planned type as
    // failed.
    EXPECT_FALSE(none.tool);
    EXPECT_EQ(ApplyFileAssociations(none).failed, none.mimeTypes);
}
