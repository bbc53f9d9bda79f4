#include "lists/open_url_form.h"

TOpenUrlForm::TOpenUrlForm(QWidget* parent) : TOndarixForm(QStringLiteral("OpenUrlForm"), parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("TOpenUrlForm"));
    setFixedSize(460, 120);
    setWindowModality(Qt::ApplicationModal);
    FinishCreate();
}

void TOpenUrlForm::RetranslateUi() { setWindowTitle(tr("Open URL")); }
