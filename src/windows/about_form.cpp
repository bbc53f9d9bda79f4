#include "windows/about_form.h"

TAboutForm::TAboutForm(QWidget* parent) : TOndarixForm(QString(), parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("TAboutForm"));
    setFixedSize(400, 300);
    setWindowModality(Qt::ApplicationModal);
    FinishCreate();
}

void TAboutForm::RetranslateUi() { setWindowTitle(tr("About")); }
