#include "windows/eq_form.h"

TEqForm::TEqForm(QWidget* parent) : TOndarixForm(QStringLiteral("EQForm"), parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TEqForm"));
    resize(400, 220);
    FinishCreate();
}

void TEqForm::RetranslateUi() { setWindowTitle(tr("Equalizer")); }
