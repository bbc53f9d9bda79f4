#pragma once

#include "platform/ui/ondarix_form.h"

// The "Update Checker" window. Created once at start and only shown and hidden afterwards.
class TUpdateForm : public TOndarixForm {
    Q_OBJECT
public:
    explicit TUpdateForm(QWidget* parent = nullptr);

protected:
    void RetranslateUi() override;
};
