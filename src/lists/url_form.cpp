#include "lists/url_form.h"

TUrlForm::TUrlForm(QWidget* parent) : TOndarixForm(QStringLiteral("UrlForm"), parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("TUrlForm"));
    resize(480, 420);
    setWindowModality(Qt::ApplicationModal);
    FinishCreate();
}

void TUrlForm::RetranslateUi() { setWindowTitle(tr("Internet Radio Catalog")); }
