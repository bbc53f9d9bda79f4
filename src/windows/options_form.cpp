#include "windows/options_form.h"

TOptionsForm::TOptionsForm(QWidget* parent) : TOndarixForm(QString(), parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("TOptionsForm"));
    setFixedSize(774, 471);
    setWindowModality(Qt::ApplicationModal);
    FinishCreate();
}

void TOptionsForm::RetranslateUi() { setWindowTitle(tr("Options")); }
