#include "windows/proc_amp_form.h"

TProcAmpForm::TProcAmpForm(QWidget* parent) : TOndarixForm(QStringLiteral("ProcAmpForm"), parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("TProcAmpForm"));
    setFixedSize(360, 220);
    setWindowModality(Qt::ApplicationModal);
    FinishCreate();
}

void TProcAmpForm::RetranslateUi() { setWindowTitle(tr("Color Control")); }
