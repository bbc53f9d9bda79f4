#pragma once

#include "platform/ui/ondarix_form.h"

// The "Color Control" window. Created once at start and only shown and hidden afterwards.
class TProcAmpForm : public TOndarixForm {
    Q_OBJECT
public:
    explicit TProcAmpForm(QWidget* parent = nullptr);

protected:
    void RetranslateUi() override;
};
