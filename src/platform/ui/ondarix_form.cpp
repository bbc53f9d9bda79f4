/*
 * Implements the shared window base: placement is restored in FinishCreate and saved in the
 * destructor, and captions are refreshed on each language change.
 */
#include "platform/ui/ondarix_form.h"

#include "platform/store/window_placement.h"

#include <QEvent>

TOndarixForm::TOndarixForm(const QString& placementSection, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), fPlacementSection(placementSection)
{
}

TOndarixForm::~TOndarixForm()
{
    if (fShown && !fPlacementSection.isEmpty()) SaveWindowPlacement(*this, fPlacementSection);
}

void TOndarixForm::FinishCreate()
{
    // Called here rather than from the base constructor, where the subclass's override would not
    // yet run.
    RetranslateUi();
    if (!fPlacementSection.isEmpty()) RestoreWindowPlacement(*this, fPlacementSection);
}

void TOndarixForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) RetranslateUi();
    QWidget::changeEvent(event);
}

void TOndarixForm::showEvent(QShowEvent* event)
{
    fShown = true;
    QWidget::showEvent(event);
}
