#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Making the program the default for the media types it opens, through `xdg-mime default`.
struct TAssociationPlan {
    std::optional<QString> tool; // xdg-mime's path; nothing when xdg-utils is not installed
    QString desktopFile;         // "ondarix.desktop"
    QStringList mimeTypes;       // the types of the media extensions, each once, sorted
};
struct TAssociationResult {
    QStringList changed;
    QStringList failed;
};

TAssociationPlan PlanFileAssociations();
// Runs the tool once for all types (bounded to 30 s); each type is reported as changed or failed.
TAssociationResult ApplyFileAssociations(const TAssociationPlan& plan);
