#include "windows/book_form.h"

TBookForm::TBookForm(QWidget* parent) : TOndarixForm(QStringLiteral("BookForm"), parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("TBookForm"));
    resize(420, 360);
    setWindowModality(Qt::ApplicationModal);
    FinishCreate();
}

void TBookForm::RetranslateUi() { setWindowTitle(tr("Bookmarks")); }
