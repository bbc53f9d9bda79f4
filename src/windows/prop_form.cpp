#include "windows/prop_form.h"

TPropForm::TPropForm(QWidget* parent) : TOndarixForm(QStringLiteral("MIForm"), parent, Qt::Tool)
{
    setObjectName(QStringLiteral("TPropForm"));
    resize(420, 480);
    setMinimumSize(280, 300);
    FinishCreate();
}

void TPropForm::RetranslateUi() { setWindowTitle(tr("File Information")); }
