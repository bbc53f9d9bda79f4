#include "windows/update_form.h"

TUpdateForm::TUpdateForm(QWidget* parent) : TOndarixForm(QString(), parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("TUpdateForm"));
    setFixedSize(400, 160);
    setWindowModality(Qt::ApplicationModal);
    FinishCreate();
}

void TUpdateForm::RetranslateUi() { setWindowTitle(tr("Update Checker")); }
