#pragma once

#include "platform/ui/ondarix_form.h"

// The "Bookmarks" window. Created once at start and only shown and hidden afterwards.
class TBookForm : public TOndarixForm {
    Q_OBJECT
public:
    explicit TBookForm(QWidget* parent = nullptr);

protected:
    void RetranslateUi() override;
};
