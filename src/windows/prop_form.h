#pragma once

#include "platform/ui/ondarix_form.h"

// The "File Information" window. Created once at start and only shown and hidden afterwards.
class TPropForm : public TOndarixForm {
    Q_OBJECT
public:
    explicit TPropForm(QWidget* parent = nullptr);

protected:
    void RetranslateUi() override;
};
