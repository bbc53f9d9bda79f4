#pragma once

#include "platform/ui/ondarix_form.h"

// The "Playlist" window. Created once at start and only shown and hidden afterwards.
class TPlaylistForm : public TOndarixForm {
    Q_OBJECT
public:
    explicit TPlaylistForm(QWidget* parent = nullptr);

protected:
    void RetranslateUi() override;
};
