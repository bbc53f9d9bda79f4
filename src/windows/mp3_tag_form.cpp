#include "windows/mp3_tag_form.h"

TMP3TagForm::TMP3TagForm(QWidget* parent) : TOndarixForm(QStringLiteral("MP3TagForm"), parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("TMP3TagForm"));
    resize(560, 480);
    setWindowModality(Qt::ApplicationModal);
    FinishCreate();
}

void TMP3TagForm::RetranslateUi() { setWindowTitle(tr("Metadata")); }
