/*
 * Runs the checks the program needs before any window exists. The GStreamer runtime must
 * initialise, be recent enough and provide every needed element, and the loaded LAME library must
 * match the one the program was built against. The first failure shows an error dialog with no
 * parent and stops the checks. The file also sets the tooltip text colour for the whole
 * application.
 */
#include "app/startup_checks.h"

#include "platform/encoder/lame_version.h"
#include "platform/graph/gst_runtime.h"
#include "platform/ui/task_dialog.h"

#include <QPalette>
#include <QToolTip>

namespace {

void Fail(const QString& title, const QString& text = {})
{
    ShowOndarixTaskDialog(nullptr, QMessageBox::Ok, text, title, TTaskDialogIcon::Error);
}

} // namespace

bool RunStartupChecks()
{
    // The checks short-circuit in order, so MissingElements is only asked after initialisation
    // succeeded.
    if (!gst_runtime::Initialise() || !gst_runtime::VersionSufficient()) {
        Fail(QStringLiteral("GStreamer 1.22 or higher is required"));
        return false;
    }
    if (const QStringList missing = gst_runtime::MissingElements(); !missing.isEmpty()) {
        Fail(QStringLiteral("GStreamer 1.22 or higher is required"),
             QStringLiteral("Missing elements: ") + missing.join(QStringLiteral(", ")));
        return false;
    }
    // Requires exact equality; any other loaded version fails.
    if (LameRuntimeVersion() != LameBuildVersion()) {
        Fail(QStringLiteral("An incorrect version of libmp3lame was loaded. Reinstall the program"));
        return false;
    }
    return true;
}

void ApplyHintFontColour()
{
    // Starts from the current tooltip palette, so only ToolTipText changes.
    QPalette palette = QToolTip::palette();
    palette.setColor(QPalette::ToolTipText, QColor(87, 87, 87));
    QToolTip::setPalette(palette);
}
