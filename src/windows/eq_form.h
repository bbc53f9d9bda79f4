#pragma once

#include "platform/ui/ondarix_form.h"

// The "Equalizer" window. Created once at start and only shown and hidden afterwards.
class TEqForm : public TOndarixForm {
    Q_OBJECT
public:
    explicit TEqForm(QWidget* parent = nullptr);

protected:
    void RetranslateUi() override;
};
