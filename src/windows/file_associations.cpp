/*
 * Finds the MIME types of the media extensions the program opens and makes a desktop file their
 * default handler with one xdg-mime call. PlanFileAssociations only gathers the tool path and the
 * type list; ApplyFileAssociations runs the tool and reports all types together as changed or
 * failed.
 */
#include "windows/file_associations.h"

#include "engine/media_extensions.h"

#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

TAssociationPlan PlanFileAssociations()
{
    TAssociationPlan plan;
    if (const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime")); !tool.isEmpty()) plan.tool = tool;
    plan.desktopFile = QStringLiteral("ondarix.desktop");
    const QMimeDatabase mime;
    for (std::u16string_view extension : DropExtensions) {
        const QString name = QStringLiteral("x") + QString::fromStdU16String(std::u16string(extension));
        const QMimeType type = mime.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
        // An extension with no known type yields the default type and is dropped; several
        // extensions sharing a type add it once.
        if (type.isDefault() || plan.mimeTypes.contains(type.name())) continue;
        plan.mimeTypes << type.name();
    }
    plan.mimeTypes.sort();
    return plan;
}

TAssociationResult ApplyFileAssociations(const TAssociationPlan& plan)
{
    TAssociationResult result;
    if (!plan.tool || plan.mimeTypes.isEmpty()) {
        result.failed = plan.mimeTypes;
        return result;
    }
    QProcess process;
    process.start(*plan.tool, QStringList{QStringLiteral("default"), plan.desktopFile} + plan.mimeTypes);
    const bool ok = process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    // Killing the process here stops a tool that outlived the timeout before the QProcess is
    // destroyed.
    if (process.state() != QProcess::NotRunning) process.kill();
    (ok ? result.changed : result.failed) = plan.mimeTypes;
    return result;
}
