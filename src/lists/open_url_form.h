#pragma once

#include "platform/ui/ondarix_form.h"

// The "Open URL" window. Created once at start and only shown and hidden afterwards.
class TOpenUrlForm : public TOndarixForm {
    Q_OBJECT
public:
    explicit TOpenUrlForm(QWidget* parent = nullptr);

protected:
    void RetranslateUi() override;
};
