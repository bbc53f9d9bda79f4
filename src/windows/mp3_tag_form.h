#pragma once

#include "platform/ui/ondarix_form.h"

// The "Metadata" window. Created once at start and only shown and hidden afterwards.
class TMP3TagForm : public TOndarixForm {
    Q_OBJECT
public:
    explicit TMP3TagForm(QWidget* parent = nullptr);

protected:
    void RetranslateUi() override;
};
