#pragma once

#include "platform/ui/ondarix_form.h"

// The "About" window. Created once at start and only shown and hidden afterwards.
class TAboutForm : public TOndarixForm {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent = nullptr);

protected:
    void RetranslateUi() override;
};
