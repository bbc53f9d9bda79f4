#pragma once

#include "platform/ui/ondarix_form.h"

// The "Internet Radio Catalog" window. Created once at start and only shown and hidden afterwards.
class TUrlForm : public TOndarixForm {
    Q_OBJECT
public:
    explicit TUrlForm(QWidget* parent = nullptr);

protected:
    void RetranslateUi() override;
};
