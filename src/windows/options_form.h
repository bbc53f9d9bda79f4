#pragma once

#include "platform/ui/ondarix_form.h"

// The "Options" window. Created once at start and only shown and hidden afterwards.
class TOptionsForm : public TOndarixForm {
    Q_OBJECT
public:
    explicit TOptionsForm(QWidget* parent = nullptr);

protected:
    void RetranslateUi() override;
};
